// Specification entry of the multiband filter, the differentiator and the
// Hilbert transformer: every band edge is entered, the multiband gains and
// the differentiator's slope too.
#pragma once

#include "checks/spec_checks.h"
#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

// The value that, typed at a multiband prompt, abandons the entry.
constexpr float RESTART_VALUE = -1.0f;

// Band count (2 to 10), then per band the edges, the gain and the ripple.
// Done; EnterAgain when all gains are equal; Abandoned when -1 is typed.
Outcome enter_multiband_spec(Session& session);

// One band: edges, a positive slope and the ripple in percent. Done.
Outcome enter_differentiator_spec(Session& session);

// One band that must leave a transition band at zero frequency. Done, or
// EnterAgain after a lower edge of 0.
Outcome enter_hilbert_spec(Session& session);

}  // namespace pmfir
