// The program's spine: start-up, the stage loop and its dispatch.
#pragma once

#include "app/session.h"

namespace pmfir {

// Start-up: package link, banner; returns the first stage of the loop.
Stage start_up(Session& session);

// Runs one stage and returns the next.
Stage run(Session& session, Stage stage);

// Runs the whole program on the session: start-up, then stages until Exit.
// Returns the exit status (Session::exit_status).
int main_loop(Session& session);

}  // namespace pmfir
