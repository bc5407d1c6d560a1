#include "report/convergence_warning.h"

#include <string>

#include "console/console.h"

namespace pmfir {

void show_convergence_warning(Session& session) {
    Console& c = session.console;
    set_screen_mode(c, TEXT_SCREEN);
    if (session.result.warning == 0) return;

    // The brown paint covers only the start of the line: it is painted back
    // to normal from the end of the heading's trailing blanks.
    write_record(c, " ", RecordEnd::LEAVE_OPEN);
    paint_line(c, STYLE_ON_BROWN);
    write_record(c, std::string(22, ' ') + "*** ATTENTION ***" + std::string(17, ' '));
    paint_line(c, STYLE_NORMAL);
    write_record(c, "");
    write_record(c, "");
    write_record(c, " THE PROGRAM DID NOT CONVERGE IN 25 ITERATIONS.");
    write_record(c, " NOTE THAT THE FILTER MAY STILL SATISFY YOUR SPECIFICATIONS");
    wait_for_return(c);
    set_screen_mode(c, TEXT_SCREEN);
}

}  // namespace pmfir
