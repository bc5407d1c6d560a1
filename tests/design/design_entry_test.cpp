// The engine's entry point: a specification in kilohertz in, the design out,
// with the edges as the design's round trip through fractions of the
// sampling frequency leaves them; and what a run keeps of a design.
#include <gtest/gtest.h>

#include <numbers>

#include "design/design.h"
#include "support/spec_builder.h"

namespace pmfir {
namespace {

using test::make_spec;

TEST(DesignEntry, EdgesComeBackAsTheRoundTripLeavesThem) {
    // At 10 kHz, 0.1 and 3.3 kHz divided by 10 and multiplied by 10 again in
    // single precision come back a unit in the last place lower (values a C
    // compiler gives for (e / 10.0f) * 10.0f); 0 and 5 come back as they were.
    const FilterSpec spec = make_spec(LOWPASS, 10, {0, 0.1f, 3.3f, 5}, {1, 0}, {.01f, .01f}, 31);
    const Design design = design_filter(spec);
    EXPECT_EQ(design.edges[1], 0.0f);
    EXPECT_EQ(design.edges[2], 0.099999994f);
    EXPECT_EQ(design.edges[3], 3.29999971f);
    EXPECT_EQ(design.edges[4], 5.0f);
    EXPECT_EQ(design.pi, std::numbers::pi);
    EXPECT_EQ(design.result.half_length, 16);
    EXPECT_EQ(design.result.function_count, 16);
}

TEST(DesignEntry, TakeDesignKeepsWhatTheDesignDoesNotOwn) {
    const FilterSpec entered = make_spec(LOWPASS, 10, {0, 0.1f, 3.3f, 5}, {1, 0}, {.01f, .01f}, 31);
    const Design design = design_filter(entered);

    // A run's records after an earlier design that was quantized, from a
    // file with a reserved value.
    FilterSpec spec = entered;
    DesignResult result;
    result.coefficients.fill(7.0f);
    result.is_quantized = 1;
    result.quantization_bits = 8;
    result.quantization_exponent = 3;
    result.quantized_values.fill(-5);
    result.magnitude.fill(0.25f);
    result.band_deviation.fill(0.125);
    result.reserved = 2.5f;
    result.warning = 1 - design.result.warning;
    double pi = 3.0;

    take_design(design, spec, result, pi);
    EXPECT_EQ(spec.edges, design.edges);
    EXPECT_EQ(spec.sampling_khz, 10.0f);
    EXPECT_EQ(result.coefficients, design.result.coefficients);
    EXPECT_EQ(result.unquantized_coefficients, design.result.unquantized_coefficients);
    EXPECT_EQ(result.deviation, design.result.deviation);
    EXPECT_EQ(result.warning, design.result.warning);
    EXPECT_EQ(result.is_quantized, 0);
    EXPECT_EQ(result.quantization_bits, 0);
    EXPECT_EQ(pi, std::numbers::pi);
    // The coefficient file writes these whether or not the design is
    // quantized: they stay as the earlier quantization left them.
    EXPECT_EQ(result.quantization_exponent, 3);
    EXPECT_EQ(result.quantized_values[1], -5);
    EXPECT_EQ(result.reserved, 2.5f);
    // The response tables and the band deviations are the evaluation's.
    EXPECT_EQ(result.magnitude[1], 0.25f);
    EXPECT_EQ(result.band_deviation[1], 0.125);
}

}  // namespace
}  // namespace pmfir
