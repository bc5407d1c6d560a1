/*
 * Shows the numbered menu that follows a finished design and turns the typed number into the next
 * stage of the dialogue. The choice is kept in the session, and a switch without console or state
 * maps it to a stage.
 */
#include "app/post_design.h"

#include <algorithm>

#include "console/console.h"
#include "design/numbers.h"

namespace pmfir {

Stage post_design_menu(Session& session) {
    Console& c = session.console;
    set_screen_mode(c, TEXT_SCREEN);
    // The plots read the edges through the edge count.
    session.spec.edge_count = 2 * std::clamp<std::int32_t>(session.spec.band_count, 0, MAX_BANDS);
    session.unit = ReportUnit::CONSOLE;

    write_empty_line(c);
    write_record(c, " ENTER CORRESPONDING NUMBER FOR");
    write_record(c, " INSTRUCTION DESIRED");
    write_empty_line(c);
    write_record(c, "  1. CHANGE FILTER LENGTH");
    write_record(c, "  2. PLOT RESPONSES");
    write_record(c, "  3. DISPLAY FILTER COEFFICIENTS");
    write_record(c, "  4. OUTPUT FILTER COEFFICIENTS");
    write_record(c, "  5. QUANTIZE COEFFICIENTS");
    write_empty_line(c);
    write_record(c, "  6. RETURN TO PARKS-McCLELLAN MAIN MENU");
    write_record(c, "  7. RETURN TO PROGRAM SELECTION MENU");
    write_record(c, "  8. QUIT (RETURN TO DOS)");
    write_empty_line(c, 2);

    // An empty item repeats the value remembered under this key; with none remembered it counts as
    // 0, which shows the menu again.
    const float choice = read_real(c, " OPTION DESIRED = \\", "post_design.option");
    // At end of input read_real returns 0, which the switch would take as a wish to see this menu
    // again.
    if (c.end_of_input) return Stage::Exit;
    session.post_design_choice = to_int32(choice);
    return post_design_stage(session.post_design_choice);
}

Stage post_design_stage(std::int32_t choice) {
    switch (choice) {
    case 1: return Stage::ChangeLength;
    case 2: return Stage::PlotMenu;
    case 3: return Stage::FullReport;
    case 4: return Stage::WriteFile;
    case 5: return Stage::Quantize;
    case 6: return Stage::MainMenu;
    case 7: return Stage::LeaveToSelection;
    case 8: return Stage::Quit;
    default: return Stage::PostDesignMenu;
    }
}

}  // namespace pmfir
