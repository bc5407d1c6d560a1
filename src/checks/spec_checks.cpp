/*
 * Judges filter specifications without a console and without changing them. A check of one value
 * returns nothing when it passes, or else a problem with the field, its index and the dialogue's
 * message. The check of everything first makes sure that type and band count fit, because the
 * loops after it index the arrays by those counts. It then runs the single checks in the order of
 * the prompts and adds the final check's problems for values that have none yet.
 */
#include "checks/spec_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "design/grid.h"
#include "design/quantize.h"

namespace pmfir {

namespace {

// The part of the ripple the differentiator's percent stands for.
constexpr float PERCENT = 0.01f;

// The problem keeps only a view of the message, so the text must outlive it; the message constants
// do.
SpecProblem problem(SpecField field, std::int32_t index, std::string_view message) {
    return SpecProblem{field, index, message};
}

// The value `steps` single-precision numbers below x.
float step_below(float x, std::int32_t steps) {
    // Each step goes towards zero, so x must be positive for the result to lie below it. At 0
    // further steps change nothing.
    for (std::int32_t k = 0; k < steps; ++k) x = std::nextafter(x, 0.0f);
    return x;
}

// A range test: the numbers from LOWPASS to BANDSTOP must belong to the classical types alone.
bool classical(std::int32_t type) { return type >= LOWPASS && type <= BANDSTOP; }

// The response kind and the band counts of a filter type.
struct TypeLayout {
    std::int32_t response_kind = RESPONSE_PIECEWISE_CONSTANT;
    std::int32_t fewest_bands = 0;
    std::int32_t most_bands = 0;
};

TypeLayout layout_of(std::int32_t type) {
    switch (type) {
    case LOWPASS:
    case HIGHPASS: return {RESPONSE_PIECEWISE_CONSTANT, 2, 2};
    case BANDPASS:
    case BANDSTOP: return {RESPONSE_PIECEWISE_CONSTANT, 3, 3};
    case MULTIBAND: return {RESPONSE_PIECEWISE_CONSTANT, 2, MAX_BANDS};
    case DIFFERENTIATOR: return {RESPONSE_DIFFERENTIATOR, 1, 1};
    default: return {RESPONSE_HILBERT, 1, 1};
    }
}

// The type, its response kind and its band count; false when the rest of the
// specification cannot be read by them.
bool check_layout(const FilterSpec& spec, std::vector<SpecProblem>& problems) {
    // The range is tested first because layout_of answers an unknown type as if it were a Hilbert
    // transformer.
    if (spec.type < LOWPASS || spec.type > HILBERT_TRANSFORMER ||
        spec.response_kind != layout_of(spec.type).response_kind) {
        problems.push_back(problem(SpecField::FILTER_TYPE, 0, MESSAGE_INVALID_INPUT));
        return false;
    }
    const TypeLayout layout = layout_of(spec.type);
    // check_bands loops over these counts without clamping them, so a count that does not fit must
    // stop here. Four multiband bands, for example, need an edge_count of 8.
    if (spec.band_count < layout.fewest_bands || spec.band_count > layout.most_bands ||
        spec.edge_count != 2 * spec.band_count) {
        problems.push_back(problem(SpecField::BAND_COUNT, 0, MESSAGE_INVALID_INPUT));
        return false;
    }
    return true;
}

// Messages are not compared: the same field and index mean the same value. A ripple of 0 refused
// by check_ripple is therefore not listed again when the final check finds it not positive.
bool has_problem(const std::vector<SpecProblem>& problems, const SpecProblem& p) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const SpecProblem& q) { return q.field == p.field && q.index == p.index; });
}

// Adds a problem unless its value already has one: a value the dialogue
// refuses is asked again before any later check sees it.
void add(std::vector<SpecProblem>& problems, const SpecCheck& p) {
    if (p && !has_problem(problems, *p)) problems.push_back(*p);
}

void check_edge_of(const FilterSpec& spec, std::int32_t i, std::vector<SpecProblem>& problems) {
    // The bounds come from the stored previous edge, even when that edge was itself refused.
    add(problems, check_edge(spec.edges[i], edge_bounds(spec, i), i));
}

// The values of the bands as their prompts check them, in the order asked.
void check_bands(const FilterSpec& spec, std::vector<SpecProblem>& problems) {
    if (spec.type == MULTIBAND) {
        // Band by band: the edges, the gain (any), the ripple.
        for (std::int32_t b = 1; b <= spec.band_count; ++b) {
            // Bands and edges count from 1, so band 3 owns edges 5 and 6.
            check_edge_of(spec, 2 * b - 1, problems);
            check_edge_of(spec, 2 * b, problems);
            add(problems, check_ripple(spec.ripples[b], b));
        }
        // This problem has index 0, the gains as a whole, so a negative gain of a single band is
        // still listed beside it.
        add(problems, check_gains_differ(spec));
        return;
    }
    // The classical types ask for the inner edges only.
    const bool fixed_outer_edges = classical(spec.type);
    // A bandpass with its six edges checks edges 2 to 5; a differentiator checks edges 1 and 2.
    const std::int32_t last_edge = fixed_outer_edges ? spec.edge_count - 1 : spec.edge_count;
    for (std::int32_t i = fixed_outer_edges ? 2 : 1; i <= last_edge; ++i) {
        check_edge_of(spec, i, problems);
        // The ordinary bounds admit 0 for the first edge, so this rule has to refuse it. A
        // negative edge keeps the message it already has, because add drops a second problem for
        // the same edge.
        if (i == 1 && spec.type == HILBERT_TRANSFORMER) add(problems, check_hilbert_lower_edge(spec.edges[1]));
    }
    if (spec.type == DIFFERENTIATOR) add(problems, check_slope(spec.values[1]));
    for (std::int32_t b = 1; b <= spec.band_count; ++b) add(problems, check_ripple(spec.ripples[b], b));
}

}  // namespace

SpecCheck check_sampling_frequency(float khz) {
    // Below the smallest normal number the Nyquist frequency leaves no room
    // for the band edges still to be asked.
    if (khz > 0.0f && khz / 2.0f >= std::numeric_limits<float>::min()) return std::nullopt;
    return problem(SpecField::SAMPLING_FREQUENCY, 0, MESSAGE_INVALID_INPUT);
}

SpecCheck check_band_count(std::int32_t count) {
    if (count >= 2 && count <= MAX_BANDS) return std::nullopt;
    return problem(SpecField::BAND_COUNT, 0, MESSAGE_INVALID_INPUT);
}

EdgeBounds edge_bounds(const FilterSpec& spec, std::int32_t edge) {
    const float nyquist = spec.nyquist_khz;
    // The first edge has no predecessor, and a number outside the edges must not reach the array;
    // both take 0.
    const float previous = edge >= 2 && edge <= MAX_EDGES ? spec.edges[edge - 1] : 0.0f;
    if (classical(spec.type)) {
        // Each inner edge leaves room below the Nyquist frequency for the
        // inner edges still to come.
        const std::int32_t still_to_come = std::max(spec.edge_count - 1 - edge, 0);
        // For a bandpass with a Nyquist frequency of 5, edge 2 has 6 - 1 - 2 = 3 inner edges after
        // it and must lie below the third single-precision number under 5. Edge 5 has none after
        // it and only needs to be below 5.
        return {previous, step_below(nyquist, still_to_come), false, false};
    }
    // The first edge may be 0 but not the Nyquist frequency, since the second must lie above it
    // and may go no higher than that.
    if (edge <= 1) return {0.0f, nyquist, true, false};
    return {previous, nyquist, false, true};
}

SpecCheck check_edge(float value, const EdgeBounds& bounds, std::int32_t edge) {
    // With bounds 0 closed and 5 open, 0 passes and 5 fails; with 2 open and 5 closed, 2 fails and
    // 5 passes.
    const bool above = bounds.lower_closed ? bounds.lower <= value : bounds.lower < value;
    const bool below = bounds.upper_closed ? value <= bounds.upper : value < bounds.upper;
    if (above && below) return std::nullopt;
    return problem(SpecField::EDGE, edge, MESSAGE_INCONSISTENT_FREQUENCY);
}

SpecCheck check_ripple(float ripple, std::int32_t band) {
    // A ripple equal to the limit is refused here but not by final_check_problems, which objects
    // only to larger ones.
    if (0.0f < ripple && ripple < RIPPLE_LIMIT) return std::nullopt;
    return problem(SpecField::RIPPLE, band, MESSAGE_UNREASONABLE_RIPPLE);
}

float ripple_from_percent(float percent) { return percent * PERCENT; }

SpecCheck check_slope(float slope) {
    if (slope > 0.0f) return std::nullopt;
    return problem(SpecField::GAIN, 1, MESSAGE_SLOPE_NOT_POSITIVE);
}

SpecCheck check_hilbert_lower_edge(float edge) {
    if (edge > 0.0f) return std::nullopt;
    return problem(SpecField::EDGE, 1, MESSAGE_NO_TRANSITION_AT_DC);
}

bool all_gains_equal(const FilterSpec& spec) {
    // Without bands the sentinels stay as they are and differ, so the answer is false. Gains 1, 0,
    // 1 leave 0 and 1, also false; gains 1, 1 leave 1 and 1, which is true.
    float smallest = GAIN_SENTINEL;
    float largest = -GAIN_SENTINEL;
    for (std::int32_t b = 1; b <= spec.band_count && b <= MAX_BANDS; ++b) {
        if (spec.values[b] < smallest) smallest = spec.values[b];
        if (spec.values[b] > largest) largest = spec.values[b];
    }
    return largest == smallest;
}

SpecCheck check_gains_differ(const FilterSpec& spec) {
    if (!all_gains_equal(spec)) return std::nullopt;
    return problem(SpecField::GAIN, 0, MESSAGE_EQUAL_GAINS);
}

SpecCheck check_length(std::int32_t length) {
    if (length >= LENGTH_MIN && length <= LENGTH_MAX) return std::nullopt;
    return problem(SpecField::LENGTH, 0, MESSAGE_INVALID_INPUT);
}

SpecCheck check_quantization_bits(std::int32_t bits) {
    if (bits >= QUANTIZATION_BITS_MIN && bits <= QUANTIZATION_BITS_MAX) return std::nullopt;
    return problem(SpecField::QUANTIZATION_BITS, 0, MESSAGE_BITS_OUT_OF_RANGE);
}

SpecCheck check_grid_density(std::int32_t density) {
    if (density >= GRID_DENSITY_MIN && density <= GRID_DENSITY_MAX) return std::nullopt;
    return problem(SpecField::GRID_DENSITY, 0, MESSAGE_GRID_DENSITY_OUT_OF_RANGE);
}

std::vector<SpecProblem> final_check_problems(const FilterSpec& spec) {
    std::vector<SpecProblem> problems;
    const auto fail_if = [&](bool fails, SpecField field, std::int32_t index, std::string_view message) {
        if (fails) problems.push_back(problem(field, index, message));
    };
    // spec_flags comes here without check_layout, so the counts are clamped before they index the
    // arrays.
    const std::int32_t bands = std::clamp<std::int32_t>(spec.band_count, 0, MAX_BANDS);
    const std::int32_t edges = std::clamp<std::int32_t>(spec.edge_count, 0, MAX_EDGES);
    for (std::int32_t i = 2; i <= edges; ++i) {
        // The later edge of a pair gets the blame: edges 0, 1, 1, 5 give one problem, at index 3.
        fail_if(spec.edges[i - 1] >= spec.edges[i], SpecField::EDGE, i, MESSAGE_EDGES_NOT_INCREASING);
    }
    for (std::int32_t b = 1; b <= bands; ++b) {
        fail_if(spec.ripples[b] <= 0.0f, SpecField::RIPPLE, b, MESSAGE_RIPPLE_NOT_POSITIVE);
    }
    for (std::int32_t b = 1; b <= bands; ++b) {
        fail_if(spec.values[b] < 0.0f, SpecField::GAIN, b, MESSAGE_GAIN_NEGATIVE);
    }
    // With a count of 0 there is neither a first nor a last edge to judge.
    if (edges >= 1) {
        fail_if(spec.edges[1] < 0.0f, SpecField::EDGE, 1, MESSAGE_EDGE_NEGATIVE);
        fail_if(spec.edges[edges] > spec.nyquist_khz, SpecField::EDGE, edges, MESSAGE_UPPER_EDGE_TOO_LARGE);
    }
    // Kept apart from the loop for positive ripples because the problems are listed rule by rule,
    // not band by band.
    for (std::int32_t b = 1; b <= bands; ++b) {
        fail_if(spec.ripples[b] > RIPPLE_LIMIT, SpecField::RIPPLE, b, MESSAGE_RIPPLE_TOO_LARGE);
    }
    return problems;
}

unsigned spec_flags(const FilterSpec& spec) {
    static constexpr std::array<std::pair<unsigned, std::string_view>, 6> FLAGS{{
        {SPEC_EDGES_NOT_INCREASING, MESSAGE_EDGES_NOT_INCREASING},
        {SPEC_RIPPLE_NOT_POSITIVE, MESSAGE_RIPPLE_NOT_POSITIVE},
        {SPEC_GAIN_NEGATIVE, MESSAGE_GAIN_NEGATIVE},
        {SPEC_EDGE_NEGATIVE, MESSAGE_EDGE_NEGATIVE},
        {SPEC_UPPER_EDGE_TOO_LARGE, MESSAGE_UPPER_EDGE_TOO_LARGE},
        {SPEC_RIPPLE_TOO_LARGE, MESSAGE_RIPPLE_TOO_LARGE},
    }};
    unsigned flags = 0;
    for (const SpecProblem& p : final_check_problems(spec)) {
        for (const auto& [flag, message] : FLAGS) {
            // The text alone links a problem to its flag, so the six messages must stay different
            // from one another. Two negative gains set the same bit, and the result does not tell
            // how many values failed.
            if (p.message == message) flags |= flag;
        }
    }
    return flags;
}

std::vector<SpecProblem> specification_problems(const FilterSpec& spec) {
    std::vector<SpecProblem> problems;
    if (!check_layout(spec, problems)) return problems;
    add(problems, check_sampling_frequency(spec.sampling_khz));
    check_bands(spec, problems);
    // A multiband's negative gain first shows up here, since check_bands only asks that the gains
    // differ.
    for (const SpecProblem& p : final_check_problems(spec)) add(problems, p);
    add(problems, check_length(spec.length));
    add(problems, check_grid_density(spec.grid_density));
    return problems;
}

}  // namespace pmfir
