#include "entry/opening.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "entry/classical.h"
#include "entry/layout.h"
#include "entry/special.h"

namespace pmfir {

Stage spec_opening(Session& session) {
    Console& c = session.console;
    FilterSpec& spec = session.spec;

    set_screen_mode(c, 0);
    write_line(c, "ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ");
    write_empty_line(c);
    for (;;) {
        spec.sampling_khz = read_real(c, "ENTER SAMPLING FREQUENCY (KHZ) = \\", "opening.sampling_frequency");
        if (c.end_of_input) return Stage::Exit;
        spec.nyquist_khz = spec.sampling_khz / 2.0f;
        if (spec.sampling_khz > 0.0f) break;
        show_invalid_input(c);
    }
    return Stage::EntryStart;
}

Stage entry_start(Session& session) {
    session.spec.grid_density = GRID_DENSITY;
    switch (session.spec.type) {
    case LOWPASS:
    case HIGHPASS: return enter_two_band_spec(session);
    case BANDPASS:
    case BANDSTOP: return enter_three_band_spec(session);
    case MULTIBAND: return enter_multiband_spec(session);
    case DIFFERENTIATOR: return enter_differentiator_spec(session);
    case HILBERT_TRANSFORMER: return enter_hilbert_spec(session);
    default: return Stage::MainMenu;
    }
}

float read_edge(Console& console, std::string_view prompt, std::string_view memory_key, float lower, float upper) {
    for (;;) {
        const float value = read_real(console, prompt, memory_key);
        if (console.end_of_input || (lower < value && value < upper)) return value;
        write_line(console, MESSAGE_INCONSISTENT_FREQUENCY);
    }
}

float read_ripple(Console& console, std::string_view prompt, std::string_view memory_key) {
    for (;;) {
        const float value = read_real(console, prompt, memory_key);
        if (console.end_of_input || (0.0f < value && value < RIPPLE_LIMIT)) return value;
        write_line(console, MESSAGE_UNREASONABLE_RIPPLE);
    }
}

unsigned spec_flags(const FilterSpec& spec) {
    unsigned flags = 0;
    const std::int32_t bands = std::clamp<std::int32_t>(spec.band_count, 0, MAX_BANDS);
    const std::int32_t edges = std::clamp<std::int32_t>(spec.edge_count, 0, MAX_EDGES);
    for (std::int32_t b = 1; b <= bands; ++b) {
        if (spec.ripples[b] <= 0.0f) flags |= SPEC_RIPPLE_NOT_POSITIVE;
        if (spec.ripples[b] > RIPPLE_LIMIT) flags |= SPEC_RIPPLE_TOO_LARGE;
        if (spec.values[b] < 0.0f) flags |= SPEC_GAIN_NEGATIVE;
    }
    for (std::int32_t i = 2; i <= edges; ++i) {
        if (spec.edges[i - 1] >= spec.edges[i]) flags |= SPEC_EDGES_NOT_INCREASING;
    }
    if (edges >= 1) {
        if (spec.edges[1] < 0.0f) flags |= SPEC_EDGE_NEGATIVE;
        if (spec.edges[edges] > spec.nyquist_khz) flags |= SPEC_UPPER_EDGE_TOO_LARGE;
    }
    return flags;
}

Stage final_spec_check(Session& session) {
    static constexpr std::array<std::pair<unsigned, std::string_view>, 6> MESSAGES{{
        {SPEC_EDGES_NOT_INCREASING, "BAND EDGES NOT ENTERED PROPERLY, RE-ENTER\\"},
        {SPEC_RIPPLE_NOT_POSITIVE, "RIPPLE MUST BE POSITIVE, RE-ENTER\\"},
        {SPEC_GAIN_NEGATIVE, "GAINS SHOULD BE POSITIVE, RE-ENTER\\"},
        {SPEC_EDGE_NEGATIVE, "BAND EDGES MUST BE POSITIVE,RE-ENTER\\"},
        {SPEC_UPPER_EDGE_TOO_LARGE, "UPPER EDGE TOO LARGE, RE-ENTER\\"},
        {SPEC_RIPPLE_TOO_LARGE, "RIPPLE MUST BE LESS THEN .5,RE-ENTER\\"},
    }};
    const unsigned flags = spec_flags(session.spec);
    if (flags == 0) return Stage::EstimateLength;
    // The messages share one open line; the restarted entry continues or
    // ends it with its first output.
    for (const auto& [flag, message] : MESSAGES) {
        if ((flags & flag) != 0) print_prompt(session.console, message);
    }
    return Stage::EntryStart;
}

}  // namespace pmfir
