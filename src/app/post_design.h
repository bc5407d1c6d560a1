// The post-design menu: the hub of a finished design.
#pragma once

#include <cstdint>

#include "session/session.h"
#include "app/stage.h"

namespace pmfir {

// Clears the screen, sets the edge count from the band count, makes the
// console the ReportUnit, shows the menu and reads the choice into
// session.post_design_choice; returns the stage of the choice.
Stage post_design_menu(Session& session);

// The stage a post-design choice leads to: 1 change length, 2 plot menu,
// 3 full report, 4 coefficient file, 5 quantization, 6 main menu, 7 program
// selection, 8 quit; anything else shows the menu again.
Stage post_design_stage(std::int32_t choice);

}  // namespace pmfir
