// The start of every specification entry: the sampling frequency, the grid
// density and the dispatch by filter type.
#pragma once

#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

// Clears the screen and reads the sampling frequency (greater than 0); sets
// the Nyquist frequency. Done.
Outcome spec_opening(Session& session);

// The entry start, also where a failed final check, the multiband restart and
// the Hilbert transformer's DC restart come back to: grid density 15, then
// the entry of session.spec.type, whose outcome it returns; Abandoned for a
// type without an entry.
Outcome entry_start(Session& session);

}  // namespace pmfir
