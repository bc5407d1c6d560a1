#include "entry/length.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "design/design.h"
#include "design/numbers.h"
#include "report/band_table.h"
#include "formats/fields.h"
#include "entry/layout.h"

namespace pmfir {

namespace {

constexpr const char* ODD_LENGTH_NOTE = "NOTE:FILTER LENGTH SHOULD BE ODD TO AVOID A ZERO AT HALF THE SAMPLING FREQUENCY";
constexpr const char* EVEN_LENGTH_NOTE = "     *NOTE: FILTER LENGTH MUST BE EVEN     ";

// The note on the length the current record calls for, or none.
const char* length_note(const FilterSpec& spec) {
    const std::int32_t bands = std::clamp<std::int32_t>(spec.band_count, 1, MAX_BANDS);
    if (spec.response_kind == RESPONSE_PIECEWISE_CONSTANT) return spec.values[bands] != 0.0f ? ODD_LENGTH_NOTE : nullptr;
    return spec.edges[2] == spec.nyquist_khz ? EVEN_LENGTH_NOTE : nullptr;
}

// An empty line, then a brown line holding the note, or an empty line.
void show_length_note(Console& c, const FilterSpec& spec) {
    write_empty_line(c);
    write_record(c, " ", RecordEnd::LEAVE_OPEN);
    paint_line(c, STYLE_ON_BROWN);
    if (const char* note = length_note(spec)) write_record(c, note);
    paint_line(c, STYLE_NORMAL);
    write_empty_line(c);
}

// A question left open on its line with the highlighted default N; returns
// the answer.
char ask_yes_no(Console& c, std::string_view question) {
    write_record(c, std::string(" ") + std::string(question), RecordEnd::LEAVE_OPEN);
    show_default_answer(c, 'N');
    return read_answer(c);
}

void show_desired_filter(Session& session) {
    Console& c = session.console;
    set_screen_mode(c, TEXT_SCREEN);
    write_line(c, std::string(12, ' ') + "*** CHARACTERISTICS OF DESIRED FILTER ***");
    write_empty_line(c);
    write_empty_line(c);
    // Until a design measures them, the band deviations are the nominal
    // ripples.
    session.result.band_deviation = nominal_deviations(session.spec);
    print_band_table(session, BandTableMode::DESIRED, session.result.band_deviation);
}

}  // namespace

Outcome estimate_length(Session& session) {
    const LengthEstimate estimate = compute_length_estimate(session.spec);
    session.spec.estimated_length = estimate.length;
    const char* text = estimate.odd_form ? "THE ESTIMATED (ODD) FILTER LENGTH REQUIRED = "
                                         : "THE ESTIMATED FILTER LENGTH REQUIRED = ";
    write_line(session.console, text + format_integer(estimate.length, 5));
    write_empty_line(session.console);
    return Outcome::Done;
}

Outcome enter_length(Session& session, LengthMode mode) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;

    if (mode == LengthMode::CHANGE_LENGTH) {
        write_line(c, "PRESENT FILTER LENGTH = " + format_integer(spec.length, 3));
    }
    show_length_note(c, spec);
    for (;;) {
        spec.length = to_int32(read_real(c, "LENGTH OF FILTER (2< LENGTH <131) = \\", "length.filter_length"));
        if (c.end_of_input) return Outcome::EndOfInput;
        if (!check_length(spec.length)) break;
        show_invalid_input(c);
    }

    if (mode == LengthMode::FIRST_PASS) {
        show_desired_filter(session);
        write_empty_line(c);
        const char answer = ask_yes_no(c, "DO YOU WISH TO CHANGE SPECS? (Y OR N) ");
        if (c.end_of_input) return Outcome::EndOfInput;
        if (answer == 'Y') return Outcome::SpecsToChange;
    }

    const char answer = ask_yes_no(c, "DO YOU WANT TO QUANTIZE COEFFICIENTS? (Y OR N)");
    if (c.end_of_input) return Outcome::EndOfInput;
    write_empty_line(c);
    write_empty_line(c);
    show_working(c);
    spec.quantize_requested = answer == 'Y';
    return Outcome::Done;
}

Outcome run_design(Session& session) {
    take_design(design_filter(session.spec), session.spec, session.result, session.pi);
    // The quantization dialogue comes first when it was asked for.
    if (session.spec.quantize_requested) return Outcome::QuantizationAsked;
    // Then the response table, the band measurement and the report.
    return Outcome::Done;
}

}  // namespace pmfir
