/*
 * Checks the step that turns filter coefficients into integers of b bits with a common exponent K,
 * at the scale 2^(b+K-1). Small hand-computed sets come first and pin down the choice of K, the
 * rounding and the saturation at the top of the word. The tests of apply_quantization then follow
 * the same numbers into a DesignResult, which keeps the unquantized set as the source and receives
 * the integers and the rounded values. Coefficient arrays count from 1, while the expected lists
 * count from 0.
 */
#include "design/quantize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/support.h"

namespace pmfir {
namespace {

using Coefficients = std::array<float, LENGTH_MAX + 1>;

// Shifts the list to start at entry 1 and leaves the rest zero. Values are narrowed to single
// precision here, so the code under test sees the float nearest to the number written in a case.
// The list must not exceed LENGTH_MAX values.
Coefficients coefficients(const std::vector<double>& x) {
    Coefficients out{};
    for (std::size_t i = 0; i < x.size(); ++i) out[i + 1] = static_cast<float>(x[i]);
    return out;
}

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct QuantizeCase {
    const char* name;
    std::vector<double> x;
    std::int32_t bits;
    std::int32_t exponent;
    std::vector<std::int32_t> q;
};

TEST(QuantizeCoefficients, ExponentAndRounding) {
    // K brings the largest magnitude into the range from 0.5 up to but not including 1. For 3.0
    // that is K = -2, since 3 / 4 = 0.75; at 8 bits the scale is then 2^5 = 32 and 3.0 becomes 96.
    // An exact 1 needs K = -1 and becomes 64.
    const std::vector<QuantizeCase> cases = {
        // S = 256: 0.44 * 256 = 112.64, +0.5 truncated is 113.
        {"0.44 at 8 bits", {0.44, -0.44, 0.1}, 8, 1, {113, -113, 26}},
        // 0.99 * 8 + 0.5 = 8.42 reaches 2^3 and is truncated instead.
        {"0.99 at 4 bits", {0.99, -0.99, 0.5}, 4, 0, {7, -7, 4}},
        {"largest 0.5", {0.5, 0.25}, 8, 0, {64, 32}},
        {"largest 1", {-1.0, 0.25}, 8, -1, {-64, 16}},
        {"largest 3", {3.0, 1.0}, 8, -2, {96, 32}},
        {"small set", {0.001, 0.0003}, 8, 9, {66, 20}},
        // Halves go away from zero: 2.5 and -2.5 steps become 3 and -3.
        {"halves", {0.75, 2.5 / 128, -2.5 / 128, 0.0, -0.0}, 8, 0, {96, 3, -3, 0, 0}},
        // The largest value that rounds up to 2^15 keeps 32767.
        {"16 bits at the top", {65535.5 / 65536, -65535.5 / 65536}, 16, 0, {32767, -32767}},
        {"all zero", {0.0, 0.0, 0.0}, 12, 0, {0, 0, 0}},
    };
    for (const QuantizeCase& c : cases) {
        const Coefficients x = coefficients(c.x);
        const auto n = static_cast<std::int32_t>(c.x.size());
        const Quantization q = quantize_coefficients(x, n, c.bits);
        EXPECT_EQ(q.exponent, c.exponent) << c.name;
        for (std::int32_t i = 1; i <= n; ++i) EXPECT_EQ(q.values[i], c.q[i - 1]) << c.name << " n=" << i;
    }
}

TEST(QuantizeCoefficients, NonFiniteCoefficientsGiveExponentZeroAndSaturate) {
    // With K = 0 the scale is 2^(b-1): 0.25 at 8 bits is 32, 1e30 saturates.
    struct Case {
        const char* name;
        float bad;
        std::int32_t expected_bad;
    };
    // NaN has no direction to saturate in and becomes 0; the infinities stop at the same limits as
    // large finite values.
    const std::vector<Case> cases = {{"NaN", NaN, 0}, {"+inf", INF, 127}, {"-inf", -INF, -127}};
    for (const Case& c : cases) {
        for (int where : {1, 3}) {  // first entry, or behind the largest finite one
            // On its own, -1e30 would call for K = -100, so an exponent of 0 shows that a single
            // non-finite entry decides the outcome.
            Coefficients x = coefficients({0.25, -1e30, 0.25});
            x[where] = c.bad;
            const Quantization q = quantize_coefficients(x, 3, 8);
            EXPECT_EQ(q.exponent, 0) << c.name << " at " << where;
            EXPECT_EQ(q.values[where], c.expected_bad) << c.name << " at " << where;
            EXPECT_EQ(q.values[2], -127) << c.name << " at " << where;
            // Entry 4 - where is the remaining 0.25: 3 when the bad value is at 1, and 1 when it
            // is at 3.
            EXPECT_EQ(q.values[4 - where], 32) << c.name << " at " << where;
        }
    }
}

TEST(QuantizeCoefficients, TinyCoefficientsKeepTheirShape) {
    // Largest magnitude far below the smallest normal number: the scale
    // 2^(b+K-1) itself is beyond single precision, the products are not.
    const Coefficients x = coefficients({1e-40, -5e-41, 2.5e-41});
    const Quantization q = quantize_coefficients(x, 3, 16);
    EXPECT_GE(q.values[1], 16384);
    EXPECT_LE(q.values[1], 32767);
    // Ratios are checked because they show whether the set kept its proportions. One rounding step
    // in at least 16384 is well inside the tolerance.
    EXPECT_NEAR(static_cast<double>(q.values[2]) / q.values[1], -0.5, 1e-3);
    EXPECT_NEAR(static_cast<double>(q.values[3]) / q.values[1], 0.25, 1e-3);
}

TEST(IntegerPower, PowersOfTwo) {
    EXPECT_EQ(integer_power(2.0f, 0), 1.0f);
    EXPECT_EQ(integer_power(2.0f, 10), 1024.0f);
    EXPECT_EQ(integer_power(2.0f, -8), 1.0f / 256.0f);
    EXPECT_EQ(integer_power(2.0f, 127), std::ldexp(1.0f, 127));
    // 2^-127 is below the smallest normal float but still exactly representable, so the result
    // must not be flushed to zero.
    EXPECT_EQ(integer_power(2.0f, -127), std::ldexp(1.0f, -127));
    EXPECT_EQ(integer_power(2.0f, 128), INF);
    EXPECT_EQ(integer_power(2.0f, -128), 0.0f);  // the reciprocal of an overflow
    // The magnitude of this exponent, 2^31, does not fit in an int32_t, so it cannot be negated in
    // that type.
    EXPECT_EQ(integer_power(2.0f, std::numeric_limits<std::int32_t>::min()), 0.0f);
}

// --- the whole step on a design result ---

DesignResult design_of(const test::ReferenceDesign& d) {
    // Fills both sets with the same values, the state of a design before quantization.
    DesignResult r;
    for (std::size_t i = 0; i < d.coefficients.size(); ++i) {
        r.unquantized_coefficients[i + 1] = static_cast<float>(d.coefficients[i]);
        r.coefficients[i + 1] = static_cast<float>(d.coefficients[i]);
    }
    return r;
}

TEST(ApplyQuantization, StoresIntegersAndTheValuesTheyStandFor) {
    DesignResult r;
    // Only the unquantized set is filled, so the values expected in coefficients below can come
    // from nowhere else.
    r.unquantized_coefficients = coefficients({0.1, 0.44, -0.44, 0.1});
    r.coefficients[5] = 7.0f;  // beyond the filter: untouched
    apply_quantization(r, 4, 8);
    EXPECT_EQ(r.is_quantized, 1);
    EXPECT_EQ(r.quantization_bits, 8);
    EXPECT_EQ(r.quantization_exponent, 1);
    EXPECT_EQ(r.quantized_values[2], 113);
    EXPECT_EQ(r.quantized_values[3], -113);
    // K = 1 at 8 bits gives the scale 256, and 113 / 256 = 0.44140625 exactly.
    EXPECT_EQ(r.coefficients[2], 0.44140625f);
    EXPECT_EQ(r.coefficients[3], -0.44140625f);
    EXPECT_EQ(r.coefficients[1], 26.0f / 256.0f);
    EXPECT_EQ(r.coefficients[5], 7.0f);
    EXPECT_EQ(r.unquantized_coefficients[2], 0.44f);
}

TEST(ApplyQuantization, StaysWithinTheWordAndHalfAStepOfEveryReferenceDesign) {
    for (const std::string& name : test::reference_names()) {
        const test::ReferenceDesign d = test::load_reference(name);
        const auto n = static_cast<std::int32_t>(d.coefficients.size());
        for (std::int32_t bits = QUANTIZATION_BITS_MIN; bits <= QUANTIZATION_BITS_MAX; ++bits) {
            DesignResult r = design_of(d);
            apply_quantization(r, n, bits);
            const std::int32_t limit = (1 << (bits - 1)) - 1;
            // One step is the reciprocal of the scale 2^(b+K-1): with 8 bits and K = 1 it is 2^-8.
            const double step = std::ldexp(1.0, 1 - bits - r.quantization_exponent);
            std::int32_t largest = 0;
            for (std::int32_t i = 1; i <= n; ++i) {
                const std::int32_t q = r.quantized_values[i];
                ASSERT_LE(std::abs(q), limit) << name << " bits " << bits;
                largest = std::max(largest, std::abs(q));
                ASSERT_EQ(r.coefficients[i], static_cast<float>(q * step)) << name << " bits " << bits;
                // Half a step, or a whole one where the top is truncated.
                const double error = std::fabs(r.coefficients[i] - r.unquantized_coefficients[i]);
                // 0.99 at 4 bits is 7.92 steps but is held at 7, an error of 0.92 of a step; hence
                // the wider bound at the limit. The factor 1 + 1e-6 leaves room for rounding.
                ASSERT_LE(error, (std::abs(q) == limit ? 1.0 : 0.5) * step * (1 + 1e-6))
                    << name << " bits " << bits << " n=" << i;
            }
            // The largest coefficient uses the upper half of the word.
            EXPECT_GE(largest, 1 << (bits - 2)) << name << " bits " << bits;
        }
    }
}

TEST(ApplyQuantization, RequantizingStartsFromTheUnquantizedCoefficients) {
    const test::ReferenceDesign d = test::load_reference("bandpass_51");
    const auto n = static_cast<std::int32_t>(d.coefficients.size());
    DesignResult twice = design_of(d);
    apply_quantization(twice, n, 8);
    // If this second call started from the 8-bit values left in coefficients, the 12-bit result
    // would inherit their error and differ from the single pass below.
    apply_quantization(twice, n, 12);
    DesignResult once = design_of(d);
    apply_quantization(once, n, 12);
    EXPECT_EQ(twice.quantization_bits, 12);
    EXPECT_EQ(twice.quantization_exponent, once.quantization_exponent);
    EXPECT_EQ(twice.quantized_values, once.quantized_values);
    EXPECT_EQ(twice.coefficients, once.coefficients);
    EXPECT_EQ(twice.unquantized_coefficients, design_of(d).unquantized_coefficients);
}

TEST(ApplyQuantization, ZeroAndNonFiniteSetsGiveFiniteCoefficients) {
    DesignResult zero;
    // These values are stale on purpose: the unquantized set is still zero, and quantizing must
    // overwrite them with zeros.
    zero.coefficients = coefficients({1.0, 2.0, 3.0});
    apply_quantization(zero, 3, 16);
    EXPECT_EQ(zero.quantization_exponent, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(zero.coefficients[i], 0.0f);

    DesignResult bad;
    bad.unquantized_coefficients = coefficients({0.25, NaN, INF});
    apply_quantization(bad, 3, 8);
    EXPECT_EQ(bad.quantization_exponent, 0);
    EXPECT_EQ(bad.coefficients[1], 0.25f);
    EXPECT_EQ(bad.coefficients[2], 0.0f);
    // Infinity is stored as 127, and with K = 0 at 8 bits that stands for 127 / 128, a finite
    // value.
    EXPECT_EQ(bad.coefficients[3], 127.0f / 128.0f);
}

}  // namespace
}  // namespace pmfir
