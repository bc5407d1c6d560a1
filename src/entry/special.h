// Specification entry of the multiband filter, the differentiator and the
// Hilbert transformer: every band edge is entered, the multiband gains and
// the differentiator's slope too.
#pragma once

#include "checks/spec_checks.h"
#include "session/session.h"
#include "session/stage.h"

namespace pmfir {

// The value that, typed at a multiband prompt, leads back to the main menu.
constexpr float RESTART_VALUE = -1.0f;

// Band count (2 to 10), then per band the edges, the gain and the ripple.
// Leads to the final check, back to the entry start when all gains are
// equal, or to the main menu when -1 is typed.
Stage enter_multiband_spec(Session& session);

// One band: edges, a positive slope and the ripple in percent. Leads to the
// final check.
Stage enter_differentiator_spec(Session& session);

// One band that must leave a transition band at zero frequency. Leads to the
// final check, or back to the entry start after a lower edge of 0.
Stage enter_hilbert_spec(Session& session);

}  // namespace pmfir
