/*
 * Tests a complete specification for consistency and picks the next stage from the result.
 * spec_flags collects the faults as bits without changing the specification, and final_spec_check
 * either goes on when no bit is set or prints one message per set bit and sends the user back to
 * the entry.
 */
#include "entry/final_check.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "entry/layout.h"

namespace pmfir {

unsigned spec_flags(const FilterSpec& spec) {
    unsigned flags = 0;
    // Clamping the counts keeps the loops within MAX_BANDS and MAX_EDGES whatever the record
    // holds; a count of zero or less skips its loop.
    const std::int32_t bands = std::clamp<std::int32_t>(spec.band_count, 0, MAX_BANDS);
    const std::int32_t edges = std::clamp<std::int32_t>(spec.edge_count, 0, MAX_EDGES);
    for (std::int32_t b = 1; b <= bands; ++b) {
        if (spec.ripples[b] <= 0.0f) flags |= SPEC_RIPPLE_NOT_POSITIVE;
        if (spec.ripples[b] > RIPPLE_LIMIT) flags |= SPEC_RIPPLE_TOO_LARGE;
        if (spec.values[b] < 0.0f) flags |= SPEC_GAIN_NEGATIVE;
    }
    for (std::int32_t i = 2; i <= edges; ++i) {
        // Equal neighbours are a fault too: edges 0, 1, 1, 4 set the flag at i = 3.
        if (spec.edges[i - 1] >= spec.edges[i]) flags |= SPEC_EDGES_NOT_INCREASING;
    }
    if (edges >= 1) {
        if (spec.edges[1] < 0.0f) flags |= SPEC_EDGE_NEGATIVE;
        // Equality passes, because the classical types place their last edge exactly on the
        // Nyquist frequency.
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
