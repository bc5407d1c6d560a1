#include "report/design_report.h"

#include "console/console.h"
#include "design/response.h"
#include "formats/report_text.h"
#include "report/band_table.h"
#include "report/convergence_warning.h"
#include "report/report_output.h"

namespace pmfir {

namespace {

constexpr int FIRST_PAGE_LINES = 6;
constexpr int PAGE_LINES = 22;

}  // namespace

bool is_page_line(int i) { return i == PAGE_LINES * ((i - FIRST_PAGE_LINES) / PAGE_LINES) + FIRST_PAGE_LINES; }

Outcome evaluate_design(Session& session) {
    session.unit = ReportUnit::CONSOLE;
    evaluate_response_table(session.spec, session.result, session.pi);
    measure_band_deviation(session.spec, session.result, session.pi);
    show_convergence_warning(session);
    if (session.console.end_of_input) return Outcome::EndOfInput;
    return Outcome::Done;
}

Outcome report_designed_filter(Session& session) {
    Console& c = session.console;
    set_screen_mode(c, TEXT_SCREEN);
    move_cursor(c, 1, 0);
    write_report_lines(session, designed_filter_title());
    print_band_table(session, BandTableMode::DESIGNED, session.result.band_deviation);
    return Outcome::Done;
}

Outcome show_full_report(Session& session) {
    Console& c = session.console;
    const FilterSpec& spec = session.spec;
    const DesignResult& result = session.result;
    const bool on_screen = session.unit == ReportUnit::CONSOLE;

    if (on_screen) {
        set_screen_mode(c, TEXT_SCREEN);
    } else {
        write_page_eject(session);
    }
    write_report_lines(session, full_report_head(spec, result));

    // On the screen the listing stops after line 6 and then after every 22
    // lines, and once more after its last line.
    const int last = impulse_response_line_count(result);
    for (int i = 1; i <= last; ++i) {
        write_report_record(session, " " + impulse_response_line(spec, result, i));
        if (on_screen && i != last && is_page_line(i)) {
            wait_for_return(c);
            if (c.end_of_input) return Outcome::EndOfInput;
            set_screen_mode(c, TEXT_SCREEN);
            // The pause leaves its line owed, so the next line would start on
            // row 2 and a full page's last line would fall on the pause row,
            // where the next pause blanks it. Start the page on row 1 so that
            // all 22 lines stay readable.
            move_cursor(c, 0, 0);
        }
    }
    if (on_screen) {
        wait_for_return(c);
        if (c.end_of_input) return Outcome::EndOfInput;
        set_screen_mode(c, TEXT_SCREEN);
        move_cursor(c, 1, 0);
    }
    write_report_lines(session, designed_filter_title());
    print_band_table(session, BandTableMode::DESIGNED, result.band_deviation);
    return Outcome::Done;
}

Outcome test_specifications(Session& session) {
    Console& c = session.console;
    if (!satisfies_specifications(session.spec, session.result)) {
        // The blinking paint and the spacing are the screen's; only the text
        // goes to the ReportUnit (on paper its first blank is the control
        // character).
        write_empty_line(c);
        write_record(c, " ", RecordEnd::LEAVE_OPEN);
        paint_line(c, STYLE_ON_MAGENTA_BLINK);
        write_report_record(session, " " + specification_failure_line());
        paint_line(c, STYLE_NORMAL);
        write_empty_line(c, 2);
    }
    if (session.unit == ReportUnit::PRINTER) {
        write_empty_record(session);
        write_closing_rule(session);
        const FileResult closed = end_printer_copy(session);
        if (!closed.ok) report_printer_failure(session, closed.error);
        if (c.end_of_input) return Outcome::EndOfInput;
        return Outcome::CopyEnded;
    }
    return Outcome::Done;
}

Outcome offer_printer_copy(Session& session) {
    Console& c = session.console;
    write_empty_line(c);
    write_record(c, " DO YOU WANT RESULTS SENT TO LINE PRINTER ? (Y OR N) ", RecordEnd::LEAVE_OPEN);
    show_default_answer(c, 'N');
    const char answer = read_answer(c);
    if (c.end_of_input) return Outcome::EndOfInput;
    if (answer != 'Y') return Outcome::NoCopy;

    const FileResult opened = start_printer_copy(session);
    if (!opened.ok) {
        report_printer_failure(session, opened.error);
        if (c.end_of_input) return Outcome::EndOfInput;
        return Outcome::NoCopy;
    }
    set_screen_mode(c, TEXT_SCREEN);
    return Outcome::CopyAsked;
}

}  // namespace pmfir
