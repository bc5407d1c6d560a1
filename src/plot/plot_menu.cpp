/*
 * Runs the plot dialogue from the option question to the finished picture, and computes the
 * response and bound curves it draws. The menu loop resets the frequency range and records the
 * option, then a picture routine fills a 501-point curve, and xy_plot draws it and leaves the y
 * range it chose in session.plot. The bound curves read that y range back, so they can only be
 * drawn after the response itself. Follow-up questions loop over the same picture state, and an
 * exploded view replaces the range and draws again. Console input can end at any question, so the
 * loops test end_of_input after their reads and unwind to the menu's EndOfInput result.
 */
#include "plot/plot_menu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/console.h"
#include "design/response.h"
#include "design/single_math.h"
#include "design/numbers.h"
#include "plot/axes.h"
#include "plot/hard_copy.h"
#include "plot/plot_text.h"
#include "plot/raster.h"
#include "formats/fields.h"

namespace pmfir {

namespace {

constexpr const char* KEY_OPTION = "plot_menu.option";
constexpr const char* KEY_LOWER_EDGE = "plot_menu.lower_edge";
constexpr const char* KEY_UPPER_EDGE = "plot_menu.upper_edge";
constexpr const char* KEY_FREQUENCY = "plot_menu.frequency";

// A double stored in single precision; beyond the single range it becomes an
// infinity of its sign instead of an unrepresentable conversion (console
// input, which never goes beyond the range, stops at the largest single
// instead: to_single_within_range).
float to_single_or_infinity(double v) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (v > largest) return std::numeric_limits<float>::infinity();
    if (v < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);  // NaN stays NaN
}

// A magnitude of 1 gives 0 dB, 0.1 gives -20 dB and PLOT_FLOOR gives 20 * -5 = -100 dB.
float decibels(float magnitude) { return 20.0f * single_log10(magnitude); }

// The clamp keeps b and b + 1 inside the level and index arrays of a Staircase, whatever count the
// specification carries.
std::int32_t band_count_of(const FilterSpec& spec) { return std::clamp<std::int32_t>(spec.band_count, 0, MAX_BANDS); }
std::int32_t edge_count_of(const FilterSpec& spec) { return std::clamp<std::int32_t>(spec.edge_count, 0, MAX_EDGES); }

// Places the text cursor on the top row through the pen, as every question
// over a picture does.
void cursor_to_top(Session& session, std::int32_t Y) {
    plot_pen(session, 1, Y, PEN_MOVE);
    cursor_to_pen(session);
}


void show_menu(Console& c) {
    write_record(c, " ** PLOT MENU **");
    write_empty_line(c);
    write_record(c, "  1. MAGNITUDE");
    write_record(c, "  2. LOG MAGNITUDE");
    write_record(c, "  3. UNIT SAMPLE RESPONSE");
    write_record(c, "  4. TERMINATE PLOTTING");
    write_empty_line(c, 2);
}

// The bound at one point for the types whose bounds are not a staircase:
// the Hilbert transformer's band, the differentiator's slope lines through
// the origin, or the multiband's bands.
float point_bound(const FilterSpec& spec, std::int32_t option, float f, float fallback, bool upper) {
    // The fallback doubles as the mark for "no band here": a point that keeps it skips the floor
    // and the decibel conversion below. In a log picture y_max is already in decibels, and
    // converting it again would turn 10 dB into 20.
    float u = fallback;
    switch (spec.response_kind) {
    case RESPONSE_HILBERT:
        if (spec.edges[1] <= f && f <= spec.edges[2]) {
            u = upper ? spec.values[1] + spec.ripples[1] : spec.values[1] - spec.ripples[1];
        }
        break;
    case RESPONSE_DIFFERENTIATOR:
        if (spec.edges[1] <= f && f <= spec.edges[2]) {
            // The bounds are proportional to f, with the ripple taken as a fraction of the slope.
            // With slope 2, ripple 0.1 and f = 3 they are 1.1 * 2 * 3 = 6.6 and 0.9 * 2 * 3 = 5.4.
            u = upper ? (spec.ripples[1] + 1.0f) * spec.values[1] * f : (1.0f - spec.ripples[1]) * spec.values[1] * f;
        }
        break;
    case RESPONSE_PIECEWISE_CONSTANT: {
        const BandLookup band = find_band(spec, f);
        if (band.found) u = upper ? band.value + band.ripple : band.value - band.ripple;
        break;
    }
    default: break;
    }
    // Outside the bands the curve runs along the frame edge, already in the
    // picture's units.
    if (u == fallback) return u;
    // A lower bound can be zero or negative, as with value 0 and ripple 0.01, and has no
    // logarithm; the floor must therefore come before the conversion.
    if (u < PLOT_FLOOR) u = PLOT_FLOOR;
    if (option == PLOT_LOG_MAGNITUDE) u = decibels(u);
    return u;
}

}  // namespace

void fill_staircase(std::span<float> Z, std::span<const std::int32_t> idx, std::span<const float> v,
                    std::int32_t B) {
    if (Z.size() < 2) return;
    const std::int64_t last_point = static_cast<std::int64_t>(Z.size()) - 1;
    for (std::int32_t b = 1; b <= B; ++b) {
        const auto ub = static_cast<std::size_t>(b);
        // Band b needs both idx(b + 1) and v(b), so the fill stops at the first band for which
        // either span is too short.
        if (ub + 1 >= idx.size() || ub >= v.size()) break;
        // Limiting both ends keeps the unused entry 0 and anything past the end untouched. With
        // idx = 1, 201, 501 the first band writes 1..201 and the second 201..501, so point 201
        // ends with the second level.
        const std::int64_t from = std::max<std::int64_t>(idx[ub], 1);
        const std::int64_t to = std::min<std::int64_t>(idx[ub + 1], last_point);
        for (std::int64_t i = from; i <= to; ++i) Z[static_cast<std::size_t>(i)] = v[ub];
    }
}

BandLookup find_band(const FilterSpec& spec, float f) {
    const std::int32_t bands = band_count_of(spec);
    for (std::int32_t b = 1; b <= bands; ++b) {
        // Band b runs from edges(2b - 1) to edges(2b), and stopping here relies on ascending
        // edges. With bands 0..1 and 2..5, f = 1.5 is above the first band and below the second,
        // so the scan ends with nothing found.
        if (spec.edges[2 * b - 1] > f) break;
        if (f <= spec.edges[2 * b]) return {true, spec.values[b], spec.ripples[b]};
    }
    return {};
}

Staircase staircase_bound(const FilterSpec& spec, std::int32_t option, float left, float right, bool upper) {
    Staircase out;
    const std::int32_t bands = band_count_of(spec);
    const std::int32_t edges = edge_count_of(spec);
    out.bands = bands;
    out.idx[1] = 1;
    // f is the frequency at which the latest step inside the picture was placed, starting at the
    // left end; each new step is measured from it.
    float f = left;
    for (std::int32_t b = 1; b <= bands; ++b) {
        // The step to the next band sits at this band's upper edge, or at the
        // next band's lower edge where that keeps the higher level (upper
        // bound) or the lower level (lower bound) across the transition band.
        std::int32_t k = 2 * b;
        if (2 * b + 1 <= edges) {
            // For a lowpass with bands 0..1 at level 1 and 1.5..5 at level 0, the upper bound
            // steps down at 1.5 and the lower bound at 1, so neither cuts into the transition
            // band. Equal levels step at the band's own upper edge.
            const bool falls = spec.values[b] > spec.values[b + 1];
            const bool rises = spec.values[b + 1] > spec.values[b];
            if ((upper && falls) || (!upper && rises)) k = 2 * b + 1;
        }
        const float edge = spec.edges[k];
        std::int32_t next;
        if (edge <= f) {
            // The band ends at or before the current position. If an earlier step already lies
            // further right, the index range runs backwards and fill_staircase writes nothing for
            // this band.
            next = 1;
        } else if (right <= edge) {
            next = RESPONSE_POINTS;
        } else {
            // 500 intervals span the picture. For 0..5 kHz an edge at 2 gives 1 + 2 * 500 / 5 =
            // 201, and a following edge at 3 gives 201 + 1 * 500 / 5 = 301. f moves on only in
            // this branch, keeping it paired with the index just stored.
            const float at = static_cast<float>(out.idx[b]) + (edge - f) * 500.0f / (right - left);
            next = std::clamp<std::int32_t>(to_int32(at), 1, RESPONSE_POINTS);
            f = edge;
        }
        out.idx[b + 1] = next;

        float level = upper ? spec.values[b] + spec.ripples[b] : spec.values[b] - spec.ripples[b];
        if (!upper && level < PLOT_FLOOR) level = PLOT_FLOOR;
        if (option == PLOT_LOG_MAGNITUDE) level = decibels(level);
        out.v[b] = level;
    }
    return out;
}

ResponseCurve bound_curve(const FilterSpec& spec, std::int32_t option, float left, float right, float y_max,
                          float y_min, bool upper) {
    ResponseCurve Z{};
    const float fallback = upper ? y_max : y_min;
    if (spec.type >= LOWPASS && spec.type <= BANDSTOP) {
        // The frame-edge value goes in first, so points the staircase doesn't reach keep it; with
        // no bands at all the whole curve does.
        std::fill(Z.begin() + 1, Z.end(), fallback);
        const Staircase stairs = staircase_bound(spec, option, left, right, upper);
        fill_staircase(Z, stairs.idx, stairs.v, stairs.bands);
        return Z;
    }
    // 501 points enclose 500 steps. f is built up by repeated addition, so the last point meets
    // the right end only to within single precision rounding.
    const float step = (right - left) / 500.0f;
    float f = left;
    for (std::int32_t i = 1; i <= RESPONSE_POINTS; ++i) {
        Z[static_cast<std::size_t>(i)] = point_bound(spec, option, f, fallback, upper);
        f += step;
    }
    return Z;
}

ResponseCurve response_curve(const FilterSpec& spec, const DesignResult& result, double pi, std::int32_t option,
                             float left, float right) {
    ResponseCurve Z{};
    const double nyquist = spec.nyquist_khz;
    // Frequency maps to an angle with 0 at 0 kHz and pi at the Nyquist frequency, so a quarter of
    // the sampling rate becomes pi / 2.
    float omega = to_single_or_infinity(quotient(pi * left, nyquist));
    const float width = right - left;
    const float step = to_single_or_infinity(quotient(pi * width, nyquist) / 500.0);
    for (std::int32_t i = 1; i <= RESPONSE_POINTS; ++i) {
        float z = amplitude_response(omega, result.coefficients, spec.length, spec.response_kind);
        // The floor precedes the logarithm because the response can reach zero, where decibels
        // would have no finite value.
        if (z < PLOT_FLOOR) z = PLOT_FLOOR;
        if (option == PLOT_LOG_MAGNITUDE) z = decibels(z);
        Z[static_cast<std::size_t>(i)] = z;
        omega += step;
    }
    return Z;
}

bool is_full_band(const FilterSpec& spec, float left, float right) {
    // The exact comparison works for the menu's range, which is copied straight from nyquist_khz.
    // An exploded view has rounded edges: a Nyquist frequency of 0.0625 becomes 0.063, so that
    // view is computed instead of taken from the tables.
    return left == 0.0f && right == spec.nyquist_khz;
}

float round_to_khz_step(float x) {
    const float scaled = 1000.0f * x + 0.5f;
    // 1.2346 gives 1234.6 + 0.5 = 1235.1, cut to 1235 and returned as 1.235. Cutting toward zero
    // rounds correctly only for values that are not negative.
    const float whole = std::trunc(scaled);
    return whole / 1000.0f;
}

ExplodedRange exploded_range(float lower, float upper, float nyquist_khz) {
    ExplodedRange out;
    out.left = lower < 0.0f ? 0.0f : lower;
    out.right = upper > nyquist_khz ? nyquist_khz : upper;
    out.left = round_to_khz_step(out.left);
    out.right = round_to_khz_step(out.right);
    // The test follows the rounding because distinct edges can merge: 1.0001 and 1.0004 both
    // become 1.000. A negative upper edge is not raised to 0, but it fails here since left is at
    // least 0.
    out.consistent = out.right > out.left;  // false for NaN too
    return out;
}

std::string evaluation_line(float h, float f_khz) {
    return "H(F) = " + format_fixed(h, 8, 3) + " AT F= " + format_fixed(f_khz, 8, 3) + " (KH\\)";
}

float response_at(const FilterSpec& spec, const DesignResult& result, double pi, float f_khz) {
    const float twice = 2.0f * f_khz;
    const float omega = to_single_or_infinity(quotient(static_cast<double>(twice) * pi, static_cast<double>(spec.sampling_khz)));
    return amplitude_response(omega, result.coefficients, spec.length, spec.response_kind);
}

float unit_sample_span(std::int32_t half_length, float sampling_khz) {
    // Widening to 64 bits before doubling avoids integer overflow. A half length of 16 at 10 kHz
    // gives 31 / 10 = 3.1 ms.
    const std::int64_t taps = 2 * std::int64_t{half_length} - 1;
    return quotient(static_cast<float>(taps), sampling_khz);
}

void draw_spec_bounds(Session& session, std::int32_t option) {
    PlotState& plot = session.plot;
    for (bool upper : {true, false}) {
        // The curve is rebuilt for each bound because xy_plot clips samples in the array it is
        // given. Points outside the bands take y_max or y_min, so the response must have been
        // drawn first to set them.
        ResponseCurve Z =
            bound_curve(session.spec, option, plot.range_left, plot.range_right, plot.y_max, plot.y_min, upper);
        xy_plot(session, Z, 1, RESPONSE_POINTS, plot.range_left, plot.range_right, plot.y_max, plot.y_min, 0, 1);
    }
}

void plot_response(Session& session, std::int32_t option) {
    Console& c = session.console;
    PlotState& plot = session.plot;
    const bool log_scale = option == PLOT_LOG_MAGNITUDE;

    ResponseCurve Z{};
    if (is_full_band(session.spec, plot.range_left, plot.range_right)) {
        // The stored table is copied, since xy_plot takes a writable span and the design's own
        // data must survive the drawing.
        Z = log_scale ? session.result.magnitude_db : session.result.magnitude;
    } else {
        set_screen_mode(c, TEXT_SCREEN);
        show_working(c);
        Z = response_curve(session.spec, session.result, session.pi, option, plot.range_left, plot.range_right);
        set_screen_mode(c, TEXT_SCREEN);
    }

    // This call starts a new picture and clears the graphics screen, so the bounds and titles have
    // to come after it.
    xy_plot(session, Z, 1, RESPONSE_POINTS, plot.range_left, plot.range_right, plot.y_max, plot.y_min, 1, 0);
    draw_spec_bounds(session, option);

    if (log_scale) {
        plot_title(session, "LOG MAGNITUDE RESPONSE\\", TITLE_TOP);
        plot_title(session, "DECIBELS\\", TITLE_Y_AXIS);
    } else {
        plot_title(session, "MAGNITUDE RESPONSE\\", TITLE_TOP);
    }
    plot_title(session, "FREQUENCY IN KILOHERTZ\\", TITLE_X_AXIS);
}

void plot_unit_sample(Session& session) {
    PlotState& plot = session.plot;
    plot.range_left = 0.0f;
    // These fields now hold milliseconds instead of kilohertz; plot_menu puts the full band back
    // before its next question.
    plot.range_right = unit_sample_span(session.result.half_length, session.spec.sampling_khz);

    // The picture works on a copy: the design stays as it is.
    std::array<float, LENGTH_MAX + 1> h = session.result.coefficients;
    xy_plot(session, h, 1, session.spec.length, plot.range_left, plot.range_right, plot.y_max, plot.y_min, 1, 0);
    plot_title(session, "UNIT SAMPLE RESPONSE\\", TITLE_TOP);
    plot_title(session, "TIME IN MILLISECONDS\\", TITLE_X_AXIS);
    offer_hard_copy(session);
}

void evaluate_at_frequency(Session& session) {
    Console& c = session.console;
    cursor_to_top(session, 820);
    const float f = read_real(c, " FREQUENCY (KILOHERTZ) TO EVALUATE H(F) = \\", KEY_FREQUENCY);
    if (c.end_of_input) return;
    const float h = response_at(session.spec, session.result, session.pi, f);
    write_record(c, " " + evaluation_line(h, f));
    write_empty_line(c);
    // The answer itself is discarded: the read holds the result in view until the user responds.
    read_answer(c);
    if (c.end_of_input) return;
    cursor_to_top(session, 829);
    write_empty_line(c, 4);
}

bool exploded_view(Session& session) {
    Console& c = session.console;
    // Below 0.001 kHz every range rounds to nothing: no edges would do.
    if (!exploded_range(0.0f, session.spec.nyquist_khz, session.spec.nyquist_khz).consistent) {
        write_record(c, " INCONSISTENT FREQUENCY SPECIFICATION: NO EXPLODED VIEW BELOW 0.001 KHZ");
        return true;
    }
    while (!c.end_of_input) {
        const float lower = read_real(c, "LOWER BAND EDGE (KHZ) = \\", KEY_LOWER_EDGE);
        if (c.end_of_input) break;
        const float upper = read_real(c, "UPPER BAND EDGE (KHZ) = \\", KEY_UPPER_EDGE);
        if (c.end_of_input) break;
        const ExplodedRange range = exploded_range(lower, upper, session.spec.nyquist_khz);
        if (!range.consistent) {
            write_record(c, " INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER");
            continue;
        }
        // Only a consistent range reaches the shared state, so rejected edges leave the range of
        // the picture on the screen as it was. Edges are limited by the Nyquist frequency, not by
        // the current view, so a later view may be wider.
        session.plot.range_left = range.left;
        session.plot.range_right = range.right;
        plot_response(session, session.plot.option);
        return true;
    }
    return false;
}

void response_follow_up(Session& session) {
    Console& c = session.console;
    while (!c.end_of_input) {
        offer_hard_copy(session);
        if (c.end_of_input) return;
        cursor_to_top(session, 820);
        write_record(c, " DO YOU WANT AN EXPLODED VIEW ? (Y OR N) ", RecordEnd::LEAVE_OPEN);
        show_default_answer(c, 'N');
        const char answer = read_answer(c);
        if (c.end_of_input) return;
        if (answer == 'E') {
            evaluate_at_frequency(session);
        } else if (answer == 'Y') {
            // False means console input has ended. After a new view or an evaluated frequency the
            // loop starts again with the hard copy offer.
            if (!exploded_view(session)) return;
        } else {
            return;
        }
    }
}

Outcome plot_menu(Session& session) {
    Console& c = session.console;
    PlotState& plot = session.plot;
    while (!c.end_of_input) {
        set_screen_mode(c, TEXT_SCREEN);
        // The reset belongs inside the loop because both exploded views and the unit sample
        // picture overwrite the range.
        plot.range_left = 0.0f;
        plot.range_right = session.spec.nyquist_khz;
        show_menu(c);
        const std::int32_t option = to_int32(read_real(c, " OPTION DESIRED = \\", KEY_OPTION));
        if (c.end_of_input) break;
        if (option < PLOT_MAGNITUDE || option > PLOT_TERMINATE) continue;
        // Stored before drawing because exploded_view later reads it to redraw the same kind of
        // picture.
        plot.option = option;
        if (option == PLOT_TERMINATE) return Outcome::Done;
        if (option == PLOT_UNIT_SAMPLE) {
            plot_unit_sample(session);
        } else {
            plot_response(session, option);
            response_follow_up(session);
        }
    }
    return Outcome::EndOfInput;
}

}  // namespace pmfir
