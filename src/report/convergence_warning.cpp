#include "report/convergence_warning.h"

#include <string>

#include "console/console.h"
#include "formats/report_text.h"

namespace pmfir {

namespace {

// The blanks after the heading that its paint still covers.
constexpr std::size_t HEADING_TRAILING_BLANKS = 17;

}  // namespace

void show_convergence_warning(Session& session) {
    Console& c = session.console;
    set_screen_mode(c, TEXT_SCREEN);
    if (session.result.warning == 0) return;

    // The brown paint covers only the start of the line: it is painted back
    // to normal from the end of the heading's trailing blanks.
    const ReportLines lines = convergence_warning();
    write_record(c, " ", RecordEnd::LEAVE_OPEN);
    paint_line(c, STYLE_ON_BROWN);
    write_record(c, lines.front() + std::string(HEADING_TRAILING_BLANKS, ' '));
    paint_line(c, STYLE_NORMAL);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        if (lines[k].empty()) {
            write_empty_line(c);
        } else {
            write_record(c, " " + lines[k]);
        }
    }
    wait_for_return(c);
    set_screen_mode(c, TEXT_SCREEN);
}

}  // namespace pmfir
