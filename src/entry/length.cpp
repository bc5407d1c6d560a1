#include "entry/length.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "design/design.h"
#include "design/edges.h"
#include "design/single_math.h"
#include "platform/numbers.h"
#include "report/band_table.h"
#include "console/fields.h"
#include "entry/layout.h"

namespace pmfir {

namespace {

// The estimate's constants, all single precision.
constexpr float ATTENUATION_SCALE = 20.0f;
constexpr float ATTENUATION_OFFSET = 13.0f;
constexpr float WIDTH_SCALE = 14.36f;
constexpr float LENGTH_OFFSET = 3.5f;
constexpr float TWO = 2.0f;
constexpr float FULL_BAND_SCALE = 0.187f;

// Raises an even length by 1.
std::int32_t make_odd(std::int32_t length) {
    return length % 2 == 0 ? saturate(std::int64_t{length} + 1) : length;
}

LengthEstimate estimate_piecewise_constant(const FilterSpec& spec) {
    const std::int32_t bands = std::clamp<std::int32_t>(spec.band_count, 1, MAX_BANDS);
    float width = spec.nyquist_khz;
    float log_sum = single_log10(spec.ripples[bands]);
    float largest_gain = spec.values[bands];
    for (std::int32_t b = 1; b <= bands - 1; ++b) {
        log_sum = log_sum + single_log10(spec.ripples[b]);
        if (spec.values[b] > largest_gain) largest_gain = spec.values[b];
        const float gap = spec.edges[2 * b + 1] - spec.edges[2 * b];
        if (gap < width) width = gap;
    }
    const float count = static_cast<float>(bands);
    // -20 log10 of the geometric mean ripple relative to the largest gain.
    const float attenuation = -ATTENUATION_SCALE * (log_sum - count * single_log10(largest_gain)) / count;
    width = width / spec.sampling_khz;

    std::int32_t length = to_int32(
        quotient(double{attenuation} - double{ATTENUATION_OFFSET}, double{WIDTH_SCALE} * double{width}) +
        double{LENGTH_OFFSET});
    if (length <= 0) length = 1;
    // An even length leaves a zero at half the sampling frequency: allowed
    // only when the last band is a stopband that reaches it.
    const bool stop_at_nyquist = spec.values[bands] == 0.0f && spec.edges[2 * bands] == spec.nyquist_khz;
    if (!stop_at_nyquist) length = make_odd(length);
    return {std::max(length, LENGTH_MIN), false};
}

LengthEstimate estimate_differentiator(const FilterSpec& spec) {
    const float width = TWO * (spec.nyquist_khz - spec.edges[2]);
    if (width == 0.0f) {
        // The band reaches the Nyquist frequency: an even length.
        std::int32_t length =
            to_int32(quotient(double{FULL_BAND_SCALE}, double{spec.ripples[1]}) + double{TWO});
        if (length % 2 != 0) length = saturate(std::int64_t{length} + 1);
        length = std::max(length, 4);
        return {std::max(length, LENGTH_MIN), false};
    }
    const float log_ripple = single_log10(spec.ripples[1] / TWO);
    std::int32_t length = to_int32(
        quotient((-double{ATTENUATION_SCALE} * double{log_ripple} - double{ATTENUATION_OFFSET}) *
                     double{spec.sampling_khz},
                 double{WIDTH_SCALE} * double{width}) +
        double{LENGTH_OFFSET});
    // Odd by the remainder's rule (it takes the sign of the length), and not
    // raised to the least length: the estimate is shown as it comes.
    length = saturate(std::int64_t{length} - length % 2 + 1);
    return {length, true};
}

LengthEstimate estimate_hilbert(const FilterSpec& spec) {
    const float log_ripple = single_log10(spec.ripples[1] / TWO);
    const bool to_nyquist = spec.edges[2] == spec.nyquist_khz;
    float width = spec.edges[1];
    if (!to_nyquist) {
        const float gap = spec.nyquist_khz - spec.edges[2];
        if (gap < width) width = gap;
    }
    width = TWO * width;
    std::int32_t length = to_int32(
        quotient((-double{ATTENUATION_SCALE} * double{log_ripple} - double{ATTENUATION_OFFSET}) *
                     double{spec.sampling_khz},
                 double{WIDTH_SCALE} * double{width}) +
        double{LENGTH_OFFSET});
    if (to_nyquist) length = saturate(std::int64_t{length} + length % 2);
    return {std::max(length, LENGTH_MIN), false};
}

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
    write_record(c, "");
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

LengthEstimate compute_length_estimate(const FilterSpec& spec) {
    switch (spec.response_kind) {
    case RESPONSE_DIFFERENTIATOR: return estimate_differentiator(spec);
    case RESPONSE_HILBERT: return estimate_hilbert(spec);
    default: return estimate_piecewise_constant(spec);
    }
}

Stage estimate_length(Session& session) {
    const LengthEstimate estimate = compute_length_estimate(session.spec);
    session.spec.estimated_length = estimate.length;
    const char* text = estimate.odd_form ? "THE ESTIMATED (ODD) FILTER LENGTH REQUIRED = "
                                         : "THE ESTIMATED FILTER LENGTH REQUIRED = ";
    write_line(session.console, text + format_integer(estimate.length, 5));
    write_empty_line(session.console);
    return Stage::EnterLength;
}

Stage enter_length(Session& session, LengthMode mode) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;

    if (mode == LengthMode::CHANGE_LENGTH) {
        write_line(c, "PRESENT FILTER LENGTH = " + format_integer(spec.length, 3));
    }
    show_length_note(c, spec);
    for (;;) {
        spec.length = to_int32(read_real(c, "LENGTH OF FILTER (2< LENGTH <131) = \\", "length.filter_length"));
        if (c.end_of_input) return Stage::Exit;
        if (spec.length >= LENGTH_MIN && spec.length <= LENGTH_MAX) break;
        show_invalid_input(c);
    }

    if (mode == LengthMode::FIRST_PASS) {
        show_desired_filter(session);
        write_empty_line(c);
        const char answer = ask_yes_no(c, "DO YOU WISH TO CHANGE SPECS? (Y OR N) ");
        if (c.end_of_input) return Stage::Exit;
        if (answer == 'Y') return Stage::MainMenu;
    }

    normalise_edges(spec);
    const char answer = ask_yes_no(c, "DO YOU WANT TO QUANTIZE COEFFICIENTS? (Y OR N)");
    if (c.end_of_input) return Stage::Exit;
    write_empty_line(c);
    write_empty_line(c);
    show_working(c);
    spec.quantize_requested = answer == 'Y';
    return Stage::Design;
}

Stage run_design(Session& session) {
    design_filter(session.spec, session.result, session.pi);
    // The quantization dialogue comes first when it was asked for.
    if (session.spec.quantize_requested) return Stage::Quantize;
    // Then the response table, the band measurement and the report.
    return Stage::Evaluate;
}

}  // namespace pmfir
