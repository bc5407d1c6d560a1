// The notice shown before a design result is reported when its exchange did
// not converge.
#pragma once

#include "session/session.h"

namespace pmfir {

// Clears the text screen. When session.result.warning is set, shows the
// attention notice on it, waits for the user and clears the screen again.
void show_convergence_warning(Session& session);

}  // namespace pmfir
