// The program's spine: start-up, the stage loop and its dispatch.
#pragma once

#include <cstdint>
#include <string>

#include "session/session.h"
#include "app/stage.h"

namespace pmfir {

// Start-up: the initial state, then the package link (parameter file, HI.BAT,
// running flag). Returns Stage::Banner, or Stage::Exit when the run cannot go
// on (end of input, a fatal file error).
Stage start_up(Session& session);

// Runs one stage and returns the next.
Stage run(Session& session, Stage stage);

// The line on standard error of a run whose standard output was lost.
std::string output_lost_message(int error);

// Runs the whole program on the session: start-up, then stages until Exit.
// After every stage an end of console input ends the run with
// EXIT_STATUS_END_OF_INPUT, or with EXIT_STATUS_OUTPUT_LOST when the input
// ended because the output was lost.
// Returns the exit status (Session::exit_status).
int main_loop(Session& session);

// The banner with the package title, then the pause; leads to the main menu.
Stage show_banner(Session& session);

// Clears the screen, shows the main menu and reads the choice into
// session.spec.type; returns the stage of the choice.
Stage main_menu(Session& session);

// The stage a main-menu choice leads to: 1-7 the specification entry, 8 the
// saved-file reader, 9 the program selection, 10 quit; anything else shows
// the menu again.
Stage main_menu_stage(std::int32_t choice);

// Leaves through the package link with BATCH_RETURN_TO_SELECTION or
// BATCH_QUIT, resets the text screen and ends the run with
// EXIT_STATUS_MENU_EXIT.
Stage leave(Session& session, int mode);

}  // namespace pmfir
