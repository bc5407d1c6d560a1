#include "report/design_report.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "design/response.h"
#include "report/band_table.h"
#include "report/convergence_warning.h"
#include "formats/fields.h"
#include "report/report_output.h"

namespace pmfir {

namespace {

constexpr int LISTING_MAX = (LENGTH_MAX + 1) / 2;
constexpr int FIRST_PAGE_LINES = 6;
constexpr int PAGE_LINES = 22;

// A report line: a record with a blank control character.
void line(Session& session, const std::string& text) { write_report_record(session, " " + text); }

void empty_line(Session& session) { write_empty_record(session); }

void rule(Session& session) { line(session, std::string(79, '*')); }

// Two empty lines, the title of the designed filter's characteristics, two
// empty lines.
void designed_title(Session& session) {
    empty_line(session);
    empty_line(session);
    line(session, blanks(12) + "*** CHARACTERISTICS OF DESIGNED FILTER ***");
    empty_line(session);
    empty_line(session);
}

// Line i of the impulse response listing: h(i) and the coefficient of the
// other half that equals it (or its negative).
std::string listing_line(const Session& session, int i) {
    // A length read from a file may be anything: the mirror index is kept
    // inside 32 bits (a field too narrow for it shows asterisks).
    const std::int64_t mirror_index =
        std::clamp<std::int64_t>(std::int64_t{session.spec.length} - i + 1, INT32_MIN, INT32_MAX);
    const char* mirror = session.result.antisymmetric != 0 ? " = -H(" : " = H(";
    return blanks(19) + "H(" + format_integer(i, 3) + ") =" +
           format_exponent(session.result.coefficients[static_cast<std::size_t>(i)]) + mirror +
           format_integer(static_cast<std::int32_t>(mirror_index), 4) + ")";
}

}  // namespace

bool is_page_line(int i) { return i == PAGE_LINES * ((i - FIRST_PAGE_LINES) / PAGE_LINES) + FIRST_PAGE_LINES; }

Stage evaluate_design(Session& session) {
    session.unit = ReportUnit::CONSOLE;
    evaluate_response_table(session.spec, session.result, session.pi);
    measure_band_deviation(session.spec, session.result, session.pi);
    show_convergence_warning(session);
    if (session.console.end_of_input) return Stage::Exit;
    return Stage::Report;
}

Stage report_designed_filter(Session& session) {
    Console& c = session.console;
    set_screen_mode(c, TEXT_SCREEN);
    move_cursor(c, 1, 0);
    designed_title(session);
    print_band_table(session, BandTableMode::DESIGNED, session.result.band_deviation);
    return Stage::SpecTest;
}

Stage show_full_report(Session& session) {
    Console& c = session.console;
    const FilterSpec& spec = session.spec;
    const DesignResult& result = session.result;
    const bool on_screen = session.unit == ReportUnit::CONSOLE;

    if (on_screen) {
        set_screen_mode(c, TEXT_SCREEN);
    } else {
        write_page_eject(session);
    }
    rule(session);
    empty_line(session);
    line(session, blanks(24) + "FINITE IMPULSE RESPONSE (FIR)");
    line(session, blanks(24) + "LINEAR-PHASE DIGITAL FILTER DESIGN");
    line(session, blanks(24) + "PARKS-McCLELLAN ALGORITHM");
    empty_line(session);
    write_type_name_line(session, report_name_selector(spec));
    line(session, blanks(14) + "FILTER LENGTH = " + format_integer(spec.length, 3));
    empty_line(session);
    line(session, blanks(14) + "SAMPLING FREQUENCY=" + format_fixed(spec.sampling_khz, 8, 3) + " KILOHERTZ");
    empty_line(session);
    line(session, blanks(22) + "***** IMPULSE RESPONSE *****");
    empty_line(session);
    if (result.is_quantized == 1) {
        line(session, blanks(20) + format_integer(result.quantization_bits, 2) + "-BIT QUANTIZED COEFFICIENTS");
    } else {
        line(session, blanks(22) + "UNQUANTIZED COEFFICIENTS");
    }
    empty_line(session);

    // On the screen the listing stops after line 6 and then after every 22
    // lines, and once more after its last line.
    const int last = std::clamp<int>(result.half_length, 0, LISTING_MAX);
    for (int i = 1; i <= last; ++i) {
        line(session, listing_line(session, i));
        if (on_screen && i != last && is_page_line(i)) {
            wait_for_return(c);
            if (c.end_of_input) return Stage::Exit;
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
        if (c.end_of_input) return Stage::Exit;
        set_screen_mode(c, TEXT_SCREEN);
        move_cursor(c, 1, 0);
    }
    designed_title(session);
    print_band_table(session, BandTableMode::DESIGNED, result.band_deviation);
    return Stage::SpecTest;
}

bool satisfies_specifications(const FilterSpec& spec, const DesignResult& result) {
    const int bands = std::clamp<int>(spec.band_count, 0, MAX_BANDS);
    for (int j = 1; j <= bands; ++j) {
        const auto b = static_cast<std::size_t>(j);
        // Written so that a deviation that is not a number fails.
        if (!(result.band_deviation[b] <= static_cast<double>(spec.ripples[b]))) return false;
    }
    return true;
}

Stage test_specifications(Session& session) {
    Console& c = session.console;
    if (!satisfies_specifications(session.spec, session.result)) {
        // The blinking paint and the spacing are the screen's; only the text
        // goes to the ReportUnit (on paper its first blank is the control
        // character).
        write_record(c, "");
        write_record(c, " ", RecordEnd::LEAVE_OPEN);
        paint_line(c, STYLE_ON_MAGENTA_BLINK);
        write_report_record(session, blanks(5) + "YOUR FILTER DOES NOT SATISFY THE SPECIFICATIONS" + blanks(5));
        paint_line(c, STYLE_NORMAL);
        write_record(c, "");
        write_record(c, "");
    }
    if (session.unit == ReportUnit::PRINTER) {
        empty_line(session);
        write_closing_rule(session);
        const FileResult closed = end_printer_copy(session);
        if (!closed.ok) report_printer_failure(session, closed.error);
        if (c.end_of_input) return Stage::Exit;
        return Stage::PostDesignMenu;
    }
    return Stage::PrinterOffer;
}

Stage offer_printer_copy(Session& session) {
    Console& c = session.console;
    write_record(c, "");
    write_record(c, " DO YOU WANT RESULTS SENT TO LINE PRINTER ? (Y OR N) ", RecordEnd::LEAVE_OPEN);
    show_default_answer(c, 'N');
    const char answer = read_answer(c);
    if (c.end_of_input) return Stage::Exit;
    if (answer != 'Y') return Stage::PostDesignMenu;

    const FileResult opened = start_printer_copy(session);
    if (!opened.ok) {
        report_printer_failure(session, opened.error);
        if (c.end_of_input) return Stage::Exit;
        return Stage::PostDesignMenu;
    }
    set_screen_mode(c, TEXT_SCREEN);
    return Stage::FullReport;
}

}  // namespace pmfir
