// Specification entry of the four classical filter types: lowpass, highpass
// (two bands) and bandpass, bandstop (three bands). The user gives the inner
// band edges and one ripple per band; the outer edges, the gains and the band
// count follow from the type.
#pragma once

#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

// LOWPASS or HIGHPASS. Done.
Outcome enter_two_band_spec(Session& session);

// BANDPASS or BANDSTOP. Done.
Outcome enter_three_band_spec(Session& session);

}  // namespace pmfir
