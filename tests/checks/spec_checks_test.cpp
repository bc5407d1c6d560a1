// The specification checks against the dialogue's rules and messages: each
// value at its bounds, the final check's conditions, and the whole
// specification's list of problems. The messages are typed here as the
// dialogue's text gives them, not taken from the program's constants.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "checks/spec_checks.h"
#include "support/spec_builder.h"

namespace pmfir {
namespace {

using test::make_spec;

const std::string INVALID = "INVALID INPUT: RE-ENTER";
const std::string INCONSISTENT = "INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER";
const std::string UNREASONABLE = "THIS IS A UNREASONABLE RIPPLE VALUE, PLEASE RE-ENTER";

// The message of a single value's check, or "" when it passes.
std::string message_of(const SpecCheck& p) { return p ? std::string(p->message) : std::string(); }

struct ValueCase {
    const char* name;
    SpecCheck problem;
    std::string expected;
};

void expect_messages(const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) EXPECT_EQ(message_of(c.problem), c.expected) << c.name;
}

TEST(ValueChecks, SingleValuesAtTheirBounds) {
    const float tiny = std::numeric_limits<float>::min();
    expect_messages({
        {"sampling 0", check_sampling_frequency(0.0f), INVALID},
        {"sampling -8", check_sampling_frequency(-8.0f), INVALID},
        {"sampling 8", check_sampling_frequency(8.0f), ""},
        {"sampling NaN", check_sampling_frequency(std::nanf("")), INVALID},
        // Half of it must still be a normal number, room for the edges.
        {"sampling 2 x smallest normal", check_sampling_frequency(2.0f * tiny), ""},
        {"sampling smallest normal", check_sampling_frequency(tiny), INVALID},
        {"ripple 0.5", check_ripple(0.5f, 1), UNREASONABLE},
        {"ripple 0", check_ripple(0.0f, 1), UNREASONABLE},
        {"ripple -0.1", check_ripple(-0.1f, 1), UNREASONABLE},
        {"ripple 0.49", check_ripple(0.49f, 1), ""},
        {"ripple 0.001", check_ripple(0.001f, 1), ""},
        {"percent 50", check_ripple(ripple_from_percent(50.0f), 1), UNREASONABLE},
        {"percent 49.9", check_ripple(ripple_from_percent(49.9f), 1), ""},
        {"percent 0", check_ripple(ripple_from_percent(0.0f), 1), UNREASONABLE},
        {"band count 1", check_band_count(1), INVALID},
        {"band count 2", check_band_count(2), ""},
        {"band count 10", check_band_count(10), ""},
        {"band count 11", check_band_count(11), INVALID},
        {"slope 0", check_slope(0.0f), "SLOPE MUST BE POSITIVE, RE-ENTER"},
        {"slope -1", check_slope(-1.0f), "SLOPE MUST BE POSITIVE, RE-ENTER"},
        {"slope 0.5", check_slope(0.5f), ""},
        {"Hilbert lower edge 0", check_hilbert_lower_edge(0.0f), "NOTE: YOU MUST ALLOW A TRANSITION BAND AT DC"},
        {"Hilbert lower edge 0.1", check_hilbert_lower_edge(0.1f), ""},
        {"length 2", check_length(2), INVALID},
        {"length 3", check_length(3), ""},
        {"length 130", check_length(130), ""},
        {"length 131", check_length(131), INVALID},
        {"bits 3", check_quantization_bits(3), "NUMBER OUT OF RANGE, RE-ENTER"},
        {"bits 4", check_quantization_bits(4), ""},
        {"bits 16", check_quantization_bits(16), ""},
        {"bits 17", check_quantization_bits(17), "NUMBER OUT OF RANGE, RE-ENTER"},
        {"density 0", check_grid_density(0), "GRID DENSITY OUT OF RANGE"},
        {"density 1", check_grid_density(1), ""},
        {"density 64", check_grid_density(64), ""},
        {"density 65", check_grid_density(65), "GRID DENSITY OUT OF RANGE"},
    });
    // 49.9 percent is kept as about 0.499.
    EXPECT_NEAR(ripple_from_percent(49.9f), 0.499f, 1e-6f);
}

// Edge i of `spec` checked within the bounds its prompt gives it.
std::string edge_message(const FilterSpec& spec, std::int32_t i) {
    return message_of(check_edge(spec.edges[i], edge_bounds(spec, i), i));
}

TEST(ValueChecks, EdgeBoundsOfEachType) {
    // LOWPASS at 8 kHz: the passband cutoff 4 (the Nyquist frequency) is
    // refused, 1 accepted; the stopband cutoff 1 (the previous edge) is
    // refused, 1.5 accepted.
    FilterSpec lowpass = make_spec(LOWPASS, 8, {0, 4, 0, 4}, {1, 0}, {.01f, .001f});
    EXPECT_EQ(edge_message(lowpass, 2), INCONSISTENT);
    lowpass.edges[2] = 1;
    EXPECT_EQ(edge_message(lowpass, 2), "");
    lowpass.edges[3] = 1;
    EXPECT_EQ(edge_message(lowpass, 3), INCONSISTENT);
    lowpass.edges[3] = 1.5f;
    EXPECT_EQ(edge_message(lowpass, 3), "");
    lowpass.edges[3] = 4;
    EXPECT_EQ(edge_message(lowpass, 3), INCONSISTENT);
    // An inner edge leaves room for the ones after it: the largest number
    // below the Nyquist frequency is no passband cutoff, as no stopband
    // cutoff would fit above it; it is the largest stopband cutoff.
    lowpass.edges[2] = std::nextafter(4.0f, 0.0f);
    EXPECT_EQ(edge_message(lowpass, 2), INCONSISTENT);
    lowpass.edges[2] = 1;
    lowpass.edges[3] = std::nextafter(4.0f, 0.0f);
    EXPECT_EQ(edge_message(lowpass, 3), "");

    // Multiband at 8 kHz: band 1 from 0 to 1; band 2 from 1 is refused, from
    // 1.2 to 4 (the Nyquist frequency) accepted.
    FilterSpec multiband = make_spec(MULTIBAND, 8, {0, 1, 1, 4}, {1, 0}, {.01f, .01f});
    EXPECT_EQ(edge_message(multiband, 1), "");
    EXPECT_EQ(edge_message(multiband, 2), "");
    EXPECT_EQ(edge_message(multiband, 3), INCONSISTENT);
    multiband.edges[3] = 1.2f;
    EXPECT_EQ(edge_message(multiband, 3), "");
    EXPECT_EQ(edge_message(multiband, 4), "");
    multiband.edges[4] = 4.5f;
    EXPECT_EQ(edge_message(multiband, 4), INCONSISTENT);
    multiband.edges[1] = -0.5f;
    EXPECT_EQ(edge_message(multiband, 1), INCONSISTENT);

    // Differentiator at 10 kHz: lower edge 0 and upper edge 5 (the Nyquist
    // frequency) accepted; a lower edge at the Nyquist frequency refused.
    FilterSpec differentiator = make_spec(DIFFERENTIATOR, 10, {0, 5}, {1}, {.01f});
    EXPECT_EQ(edge_message(differentiator, 1), "");
    EXPECT_EQ(edge_message(differentiator, 2), "");
    differentiator.edges[1] = 5;
    EXPECT_EQ(edge_message(differentiator, 1), INCONSISTENT);
    differentiator.edges[1] = 2;
    differentiator.edges[2] = 2;
    EXPECT_EQ(edge_message(differentiator, 2), INCONSISTENT);

    // Hilbert transformer: 0.1 to the Nyquist frequency accepted.
    const FilterSpec hilbert = make_spec(HILBERT_TRANSFORMER, 10, {0.1f, 5}, {1}, {.01f});
    EXPECT_EQ(edge_message(hilbert, 1), "");
    EXPECT_EQ(edge_message(hilbert, 2), "");
}

TEST(ValueChecks, MultibandGainsMustDiffer) {
    const auto gains = [](std::vector<float> g) {
        return make_spec(MULTIBAND, 8, {0, 1, 2, 3, 3.5f, 4}, g, {.01f, .01f, .01f});
    };
    const std::string equal = "NOT ALL BANDS MAY HAVE THE SAME GAIN, RE-ENTER";
    expect_messages({
        {"1 1 1", check_gains_differ(gains({1, 1, 1})), equal},
        {"0.5 0.25 0.5", check_gains_differ(gains({.5f, .25f, .5f})), ""},
        {"0 0 0", check_gains_differ(gains({0, 0, 0})), equal},
        // The search starts from 100000 and -100000: equal gains beyond them
        // are not seen as equal.
        {"all 200000", check_gains_differ(gains({2e5f, 2e5f, 2e5f})), ""},
        {"all -200000", check_gains_differ(gains({-2e5f, -2e5f, -2e5f})), ""},
        {"all 100000", check_gains_differ(gains({1e5f, 1e5f, 1e5f})), equal},
    });
}

// The messages of a list of problems, in order.
std::vector<std::string> messages(const std::vector<SpecProblem>& problems) {
    std::vector<std::string> out;
    for (const SpecProblem& p : problems) out.emplace_back(p.message);
    return out;
}

const std::string F1 = "BAND EDGES NOT ENTERED PROPERLY, RE-ENTER";
const std::string F2 = "RIPPLE MUST BE POSITIVE, RE-ENTER";
const std::string F3 = "GAINS SHOULD BE POSITIVE, RE-ENTER";
const std::string F4 = "BAND EDGES MUST BE POSITIVE,RE-ENTER";
const std::string F5 = "UPPER EDGE TOO LARGE, RE-ENTER";
const std::string F6 = "RIPPLE MUST BE LESS THEN .5,RE-ENTER";

TEST(FinalCheckProblems, EachConditionItsMessageInTheRulesOrder) {
    struct Case {
        const char* name;
        FilterSpec spec;
        std::vector<std::string> expected;
    };
    const auto multiband = [](std::vector<float> edges, std::vector<float> gains, std::vector<float> ripples) {
        return make_spec(MULTIBAND, 8, edges, gains, ripples);
    };
    const std::vector<Case> cases = {
        {"valid", multiband({0, 1, 2, 4}, {1, 0}, {.01f, .01f}), {}},
        {"equal edges", multiband({0, 1, 1, 4}, {1, 0}, {.01f, .01f}), {F1}},
        {"ripple 0", multiband({0, 1, 2, 4}, {1, 0}, {0, .01f}), {F2}},
        {"gain -2", multiband({0, 1, 2, 4}, {1, -2}, {.01f, .01f}), {F3}},
        {"first edge -0.1", multiband({-.1f, 1, 2, 4}, {1, 0}, {.01f, .01f}), {F4}},
        {"last edge 4.5", multiband({0, 1, 2, 4.5f}, {1, 0}, {.01f, .01f}), {F5}},
        {"ripple 0.5 passes", multiband({0, 1, 2, 4}, {1, 0}, {.5f, .01f}), {}},
        {"ripple 0.6", multiband({0, 1, 2, 4}, {1, 0}, {.6f, .01f}), {F6}},
        // Every condition at once: F1 to F6 in order, a rule's message once
        // for each value it concerns.
        {"all", multiband({-.1f, 1, .5f, 4.5f}, {-1, -2}, {-.1f, .7f}), {F1, F2, F3, F3, F4, F5, F6}},
    };
    for (const Case& c : cases) EXPECT_EQ(messages(final_check_problems(c.spec)), c.expected) << c.name;
}

TEST(FinalCheckProblems, NameTheValueTheyConcern) {
    const FilterSpec spec = make_spec(MULTIBAND, 8, {0, 1, 1, 2, 3, 4}, {1, -1, 0}, {.01f, .01f, .6f});
    const std::vector<SpecProblem> problems = final_check_problems(spec);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].field, SpecField::EDGE);
    EXPECT_EQ(problems[0].index, 3);
    EXPECT_EQ(problems[1].field, SpecField::GAIN);
    EXPECT_EQ(problems[1].index, 2);
    EXPECT_EQ(problems[2].field, SpecField::RIPPLE);
    EXPECT_EQ(problems[2].index, 3);
    EXPECT_EQ(spec_flags(spec), SPEC_EDGES_NOT_INCREASING | SPEC_GAIN_NEGATIVE | SPEC_RIPPLE_TOO_LARGE);
}

TEST(SpecificationProblems, AcceptableSpecificationsOfEveryType) {
    const std::vector<FilterSpec> specs = {
        make_spec(LOWPASS, 8, {0, 1, 1.5f, 4}, {1, 0}, {.01f, .001f}, 44),
        make_spec(HIGHPASS, 8, {0, 1, 1.5f, 4}, {0, 1}, {.001f, .01f}, 45),
        make_spec(BANDPASS, 10, {0, 1, 2, 3, 4, 5}, {0, 1, 0}, {.01f, .01f, .01f}, 51),
        make_spec(BANDSTOP, 10, {0, 1, 2, 3, 4, 5}, {1, 0, 1}, {.01f, .01f, .01f}, 51),
        make_spec(MULTIBAND, 8, {0, 1, 1.2f, 4}, {.5f, .25f}, {.01f, .01f}, 61),
        make_spec(DIFFERENTIATOR, 10, {0, 5}, {.5f}, {.01f}, 20),
        make_spec(HILBERT_TRANSFORMER, 10, {.1f, 5}, {1}, {.01f}, 31),
    };
    for (const FilterSpec& spec : specs) EXPECT_TRUE(specification_problems(spec).empty()) << "type " << spec.type;
}

TEST(SpecificationProblems, EveryProblemInTheDialoguesOrder) {
    struct Case {
        const char* name;
        FilterSpec spec;
        std::vector<SpecProblem> expected;
    };
    FilterSpec no_type = make_spec(LOWPASS, 8, {0, 1, 1.5f, 4}, {1, 0}, {.01f, .001f}, 44);
    no_type.type = 8;
    FilterSpec wrong_kind = make_spec(LOWPASS, 8, {0, 1, 1.5f, 4}, {1, 0}, {.01f, .001f}, 44);
    wrong_kind.response_kind = RESPONSE_HILBERT;
    FilterSpec bad_density = make_spec(LOWPASS, 8, {0, 1, 1.5f, 4}, {1, 0}, {.01f, .001f}, 131);
    bad_density.grid_density = 0;
    FilterSpec eleven_bands = make_spec(MULTIBAND, 8, {0, 1, 2, 4}, {1, 0}, {.01f, .01f}, 31);
    eleven_bands.band_count = 11;
    eleven_bands.edge_count = 22;
    const std::vector<Case> cases = {
        {"no such type", no_type, {{SpecField::FILTER_TYPE, 0, INVALID}}},
        {"a response kind not the type's", wrong_kind, {{SpecField::FILTER_TYPE, 0, INVALID}}},
        {"a lowpass of three bands", make_spec(LOWPASS, 8, {0, 1, 2, 3, 3.5f, 4}, {1, 0, 0}, {.1f, .1f, .1f}, 31),
         {{SpecField::BAND_COUNT, 0, INVALID}}},
        {"a multiband of eleven bands", eleven_bands, {{SpecField::BAND_COUNT, 0, INVALID}}},
        {"sampling frequency 0, then the edges above the Nyquist frequency 0",
         make_spec(LOWPASS, 0, {0, 1, 1.5f, 0}, {1, 0}, {.01f, .001f}, 44),
         {{SpecField::SAMPLING_FREQUENCY, 0, INVALID},
          {SpecField::EDGE, 2, INCONSISTENT},
          {SpecField::EDGE, 3, INCONSISTENT},
          {SpecField::EDGE, 4, F1}}},
        {"length 131 and grid density 0", bad_density,
         {{SpecField::LENGTH, 0, INVALID}, {SpecField::GRID_DENSITY, 0, "GRID DENSITY OUT OF RANGE"}}},
        // Band by band as asked; a value refused by its prompt is not
        // reported again by the final check (ripple 0.6 of band 2).
        {"multiband: an edge, a ripple, a negative gain",
         make_spec(MULTIBAND, 8, {0, 1, .5f, 4}, {1, -2}, {.01f, .6f}, 31),
         {{SpecField::EDGE, 3, INCONSISTENT}, {SpecField::RIPPLE, 2, UNREASONABLE}, {SpecField::GAIN, 2, F3}}},
        {"multiband: equal gains", make_spec(MULTIBAND, 8, {0, 1, 2, 4}, {1, 1}, {.01f, .01f}, 31),
         {{SpecField::GAIN, 0, "NOT ALL BANDS MAY HAVE THE SAME GAIN, RE-ENTER"}}},
        {"differentiator: slope 0 and 50 percent",
         make_spec(DIFFERENTIATOR, 10, {0, 5}, {0}, {ripple_from_percent(50)}, 20),
         {{SpecField::GAIN, 1, "SLOPE MUST BE POSITIVE, RE-ENTER"}, {SpecField::RIPPLE, 1, UNREASONABLE}}},
        {"Hilbert transformer from DC", make_spec(HILBERT_TRANSFORMER, 10, {0, 5}, {1}, {.01f}, 31),
         {{SpecField::EDGE, 1, "NOTE: YOU MUST ALLOW A TRANSITION BAND AT DC"}}},
    };
    for (const Case& c : cases) {
        const std::vector<SpecProblem> got = specification_problems(c.spec);
        EXPECT_EQ(messages(got), messages(c.expected)) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace pmfir
