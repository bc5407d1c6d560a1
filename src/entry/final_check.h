// The final check over a whole specification, after its entry and before the
// length estimate.
#pragma once

#include "checks/spec_checks.h"
#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

// Done when the specification passes; otherwise shows the messages of the
// final check's problems (final_check_problems), each rule's once, on one
// open line: CheckFailed (the entry of the same type is made again).
Outcome final_spec_check(Session& session);

}  // namespace pmfir
