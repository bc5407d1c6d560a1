/*
 * Fills session.spec for the multiband, differentiator and Hilbert transformer types, whose edges
 * may touch zero or the Nyquist frequency where the classical types keep their inner edges
 * strictly inside. Each entry sets the response kind and counts, reads edges before gain and
 * ripple, and ends in the final check. End of input leads to Exit after any question. Only the
 * multiband entry treats RESTART_VALUE as a way back to the main menu; the other two can return to
 * the entry start or ask again.
 */
#include "entry/special.h"

#include <string_view>

#include "platform/numbers.h"
#include "entry/layout.h"
#include "entry/checked_reads.h"

namespace pmfir {

namespace {

// read_real until `accept` holds; each rejection shows `message` as a line
// and asks again. Stops at end of input.
template <typename Accept>
float read_accepted(Console& c, std::string_view prompt, std::string_view memory_key, Accept accept,
                    std::string_view message) {
    for (;;) {
        const float value = read_real(c, prompt, memory_key);
        // A value returned at end of input has not passed accept, so callers test end_of_input
        // before they rely on it.
        if (c.end_of_input || accept(value)) return value;
        write_line(c, message);
    }
}

// The first lower edge may stand at zero frequency; the upper edge of a band
// may reach the Nyquist frequency.
bool first_lower_edge_ok(float e, float nyquist) { return 0.0f <= e && e < nyquist; }
// The lower comparison is strict, so a band cannot have zero width and two bands cannot touch; the
// upper one lets an edge equal the Nyquist frequency.
bool later_edge_ok(float e, float previous, float nyquist) { return previous < e && e <= nyquist; }
bool ripple_ok(float r) { return 0.0f < r && r < RIPPLE_LIMIT; }

// The two edges of a one-band type, each asked again until it is consistent.
float read_first_lower_edge(Console& c, std::string_view prompt, std::string_view memory_key, float nyquist) {
    return read_accepted(
        c, prompt, memory_key, [&](float e) { return first_lower_edge_ok(e, nyquist); },
        MESSAGE_INCONSISTENT_FREQUENCY);
}
float read_upper_edge(Console& c, std::string_view prompt, std::string_view memory_key, float lower,
                      float nyquist) {
    // The bound is the lower edge already accepted, so that edge has to be read first.
    return read_accepted(
        c, prompt, memory_key, [&](float e) { return later_edge_ok(e, lower, nyquist); },
        MESSAGE_INCONSISTENT_FREQUENCY);
}

// "ENTER -1 TO RESTART" in 19 magenta cells, on a fresh line or after one
// more blank on a line left open.
void show_restart_hint(Console& c) {
    // Leaving the line open lets the hint follow the blank on the same line.
    write_record(c, " ", RecordEnd::LEAVE_OPEN);
    paint_line(c, STYLE_ON_MAGENTA);
    write_record(c, "ENTER -1 TO RESTART");
    paint_line(c, STYLE_NORMAL);
}

}  // namespace

bool all_gains_equal(const FilterSpec& spec) {
    // The two start values are at opposite ends, so the first gain that lies between them replaces
    // both.
    float smallest = GAIN_SENTINEL;
    float largest = -GAIN_SENTINEL;
    for (std::int32_t b = 1; b <= spec.band_count && b <= MAX_BANDS; ++b) {
        if (spec.values[b] < smallest) smallest = spec.values[b];
        if (spec.values[b] > largest) largest = spec.values[b];
    }
    // The comparison is exact. Gains 1, 0, 1 end with largest 1 and smallest 0 and give false;
    // gains 1, 1 give true.
    return largest == smallest;
}

Stage enter_multiband_spec(Session& session) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;
    spec.response_kind = RESPONSE_PIECEWISE_CONSTANT;
    show_restart_hint(c);

    for (;;) {
        show_ripple_separator(c);
        const std::int32_t n = to_int32(read_real(c, "NUMBER OF BANDS = \\", "multiband.band_count"));
        if (c.end_of_input) return Stage::Exit;
        // The restart value is tested before the range, which would otherwise reject it as invalid
        // input.
        if (n == static_cast<std::int32_t>(RESTART_VALUE)) return Stage::MainMenu;
        // At least two bands are needed because a single band has one gain, which all_gains_equal
        // would find equal to itself. Both counts are set together and only for an accepted
        // number, so there are two edges for each band.
        if (n >= 2 && n <= MAX_BANDS) {
            spec.band_count = n;
            spec.edge_count = 2 * n;
            break;
        }
        show_invalid_input(c);
    }

    const float nyquist = spec.nyquist_khz;
    for (std::int32_t b = 1; b <= spec.band_count; ++b) {
        // Band b owns edges 2b - 1 and 2b, so band 3 uses edges[5] and edges[6].
        const std::int32_t j = 2 * b - 1;
        const std::int32_t k = 2 * b;
        print_prompt_and_integer(c, " BAND\\", b);

        for (;;) {
            // Answers go straight into the specification before they are tested, so leaving from
            // here can keep a rejected or restart value in it.
            spec.edges[j] = read_real(c, "     LOWER BAND EDGE (KHZ) = \\", "multiband.lower_edge");
            if (c.end_of_input) return Stage::Exit;
            if (spec.edges[j] == RESTART_VALUE) return Stage::MainMenu;
            // Band 1 has no edge before it and may start at 0; every later band must start above
            // the upper edge of the band before it.
            const bool ok = b == 1 ? first_lower_edge_ok(spec.edges[j], nyquist)
                                   : later_edge_ok(spec.edges[j], spec.edges[j - 1], nyquist);
            if (ok) break;
            write_line(c, MESSAGE_INCONSISTENT_FREQUENCY);
        }

        for (;;) {
            spec.edges[k] = read_real(c, "     UPPER BAND EDGE (KHZ) = \\", "multiband.upper_edge");
            if (c.end_of_input) return Stage::Exit;
            // The range test can come before the restart test here: the accepted lower edge is at
            // least 0, so -1 never passes as an upper edge.
            if (later_edge_ok(spec.edges[k], spec.edges[j], nyquist)) break;
            if (spec.edges[k] == RESTART_VALUE) return Stage::MainMenu;
            write_line(c, MESSAGE_INCONSISTENT_FREQUENCY);
        }

        print_prompt(c, ONE_BLANK_PROMPT);
        // The gain has no range loop. A value such as -2 is accepted here and caught by the final
        // check as a negative gain, while -1 is taken as a restart.
        spec.values[b] = read_real(c, "     GAIN = \\", "multiband.gain");
        if (c.end_of_input) return Stage::Exit;
        print_prompt(c, ONE_BLANK_PROMPT);
        if (spec.values[b] == RESTART_VALUE) return Stage::MainMenu;

        for (;;) {
            spec.ripples[b] = read_real(c, "     DESIRED RIPPLE = \\", "multiband.ripple");
            if (c.end_of_input) return Stage::Exit;
            // A ripple must be above 0, so the restart value fails this test and reaches the next
            // one.
            if (ripple_ok(spec.ripples[b])) break;
            if (spec.ripples[b] == RESTART_VALUE) return Stage::MainMenu;
            write_line(c, MESSAGE_UNREASONABLE_RIPPLE);
        }
    }

    // The gains can be compared only once all bands are in. Returning to the entry start keeps the
    // filter type and sampling frequency but asks for the number of bands and all band values
    // again.
    if (all_gains_equal(spec)) {
        write_line(c, "NOT ALL BANDS MAY HAVE THE SAME GAIN, RE-ENTER");
        return Stage::EntryStart;
    }
    return Stage::FinalCheck;
}

Stage enter_differentiator_spec(Session& session) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;
    const float nyquist = spec.nyquist_khz;
    spec.response_kind = RESPONSE_DIFFERENTIATOR;
    spec.band_count = 1;
    spec.edge_count = 2;

    // A differentiator band may start at exactly 0, unlike the Hilbert transformer band below.
    spec.edges[1] =
        read_first_lower_edge(c, "LOWER BAND EDGE OF DIFFERENTIATOR (KHZ) = \\", "differentiator.lower_edge", nyquist);
    if (c.end_of_input) return Stage::Exit;
    spec.edges[2] = read_upper_edge(c, "UPPER BAND EDGE OF DIFFERENTIATOR (KHZ) = \\", "differentiator.upper_edge",
                                    spec.edges[1], nyquist);
    if (c.end_of_input) return Stage::Exit;

    for (;;) {
        // The slope is kept in the gain slot of the single band.
        spec.values[1] = read_real(c, "DIFFERENTIATOR SLOPE = \\", "differentiator.slope");
        if (c.end_of_input) return Stage::Exit;
        if (spec.values[1] > 0.0f) break;
        // The message, two blanks and the repeated prompt share one line.
        print_prompt(c, "SLOPE MUST BE POSITIVE, RE-ENTER\\");
        print_prompt(c, ONE_BLANK_PROMPT);
    }

    // The ripple is typed in percent and kept as a fraction.
    for (;;) {
        const float percent = read_real(c, "DESIRED PERCENT RIPPLE = \\", "differentiator.percent_ripple");
        if (c.end_of_input) return Stage::Exit;
        // Typing 5 stores 0.05. The limit applies to this fraction, not to the percentage as
        // typed.
        spec.ripples[1] = percent * 0.01f;
        if (ripple_ok(spec.ripples[1])) break;
        write_line(c, MESSAGE_UNREASONABLE_RIPPLE);
    }
    return Stage::FinalCheck;
}

Stage enter_hilbert_spec(Session& session) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;
    const float nyquist = spec.nyquist_khz;
    spec.band_count = 1;
    spec.edge_count = 2;
    spec.response_kind = RESPONSE_HILBERT;
    // The gain is fixed at 1, so this entry has no gain question.
    spec.values[1] = 1.0f;

    show_cutoff_header(c);
    spec.edges[1] = read_first_lower_edge(c, "LOWER BAND EDGE (KHZ) = \\", "hilbert.lower_edge", nyquist);
    if (c.end_of_input) return Stage::Exit;
    // read_first_lower_edge accepts 0, so that case is caught here, before the upper edge is
    // asked; the note is shown and the entry starts over.
    if (!(spec.edges[1] > 0.0f)) {
        write_line(c, "NOTE: YOU MUST ALLOW A TRANSITION BAND AT DC");
        return Stage::EntryStart;
    }
    // This edge may equal the Nyquist frequency; only the lower end must leave a transition band.
    spec.edges[2] = read_upper_edge(c, "UPPER BAND EDGE (KHZ) = \\", "hilbert.upper_edge", spec.edges[1], nyquist);
    if (c.end_of_input) return Stage::Exit;

    show_ripple_separator(c);
    spec.ripples[1] = read_ripple(c, "DESIRED PASSBAND RIPPLE = \\", "hilbert.passband_ripple");
    if (c.end_of_input) return Stage::Exit;
    return Stage::FinalCheck;
}

}  // namespace pmfir
