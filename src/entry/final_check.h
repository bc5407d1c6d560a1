// The final check over a whole specification, after its entry and before the
// length estimate.
#pragma once

#include "checks/spec_checks.h"
#include "session/session.h"
#include "session/stage.h"

namespace pmfir {

// Passes to the length estimate, or shows the messages of the final check's
// problems (final_check_problems), each rule's once, on one open line and
// restarts the entry of the same type.
Stage final_spec_check(Session& session);

}  // namespace pmfir
