// From the exchange's polynomial to the impulse response: every symmetry
// case with and without the abscissa mapping, the short lengths, symmetry,
// the differentiator's scale.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "design/design.h"
#include "design/double_cos.h"
#include "design/edges.h"
#include "design/exchange.h"
#include "design/grid.h"
#include "design/impulse.h"
#include "design/single_math.h"
#include "design_specs.h"

namespace pmfir {
namespace {

using test::make_spec;

// The reference is the double arc cosine of the same float, so rounding of the input plays no part
// in the 3e-6 allowed.
TEST(ArcCosine, AgreesWithTheArcCosineOverTheWholeRange) {
    for (float x : {1.0f, 0.9999f, 0.75f, 0.5f, 0.1f, 1e-4f, -1e-4f, -0.3f, -0.5f, -0.98f, -1.0f}) {
        EXPECT_NEAR(arc_cosine(x), std::acos(static_cast<double>(x)), 3e-6) << x;
    }
    // Zero is held to an exact value: the float written 1.570796, about 3e-7 below pi/2 and not
    // the float nearest to it. A change of that constant fails here although it would pass the
    // tolerance above.
    EXPECT_EQ(arc_cosine(0.0f), 1.570796f);
}

// Keeps the intermediate stages beside the taps, so a test can compare the taps with the
// polynomial they were recovered from.
struct Design {
    FilterSpec spec;  // edges normalised
    DenseGrid grid;
    ExchangeResult exchange;
    DesignResult result;
    // What recover_impulse_response returned: whether the abscissa mapping was used, which under
    // AUTO the caller can't tell from the mode it passed.
    bool mapping = false;
};

// The spec is taken by value, so normalising its edges leaves the caller's copy in kilohertz and
// one spec can be designed twice with different modes.
Design design(FilterSpec spec, AbscissaMapping mode = AbscissaMapping::AUTO) {
    Design d;
    // Must come first: the grid is built from the normalised edges, the exchange from the grid,
    // and the recovery needs both.
    normalise_edges(spec);
    d.spec = spec;
    d.grid = build_dense_grid(spec);
    d.exchange = remez_exchange(d.grid);
    d.mapping = recover_impulse_response(d.grid, d.exchange, spec, d.result, mode);
    return d;
}

// Largest distance between the filter's amplitude and Q times the exchange's
// polynomial over the grid, relative to the largest amplitude there.
double polynomial_mismatch(const Design& d) {
    const DenseGrid& g = d.grid;
    // A differentiator's taps carry the sampling frequency as a factor, while the exchange's
    // polynomial does not; dividing by it puts the two on one scale.
    const float scale = d.spec.response_kind == RESPONSE_DIFFERENTIATOR ? d.spec.sampling_khz : 1.0f;
    double worst = 0;
    double largest = 0;
    // Grid points are numbered from 1 to npoints inclusive.
    for (std::int32_t j = 1; j <= g.npoints; ++j) {
        const double f = g.f[j];
        const double a = test::signed_amplitude(d.result.coefficients, d.spec.length, g.antisymmetric == 1, f) / scale;
        // The polynomial is in x = cos(2 pi f) and is fixed by r+1 reference points; the factor of
        // the symmetry case turns it into the amplitude of the whole filter.
        const double p = test::case_factor(g.symmetry_case, f) *
                         lagrange_interpolate(d.exchange.ref, std::cos(2.0 * std::numbers::pi * f), g.r + 1);
        worst = std::max(worst, std::fabs(a - p));
        largest = std::max(largest, std::fabs(p));
    }
    // One divisor serves the whole grid, so stopband points where the polynomial is near 0 do not
    // inflate the ratio.
    return worst / largest;
}

struct RecoveryRow {
    const char* name;
    FilterSpec spec;
    // 1 and 2 are symmetric responses of odd and even length, 3 and 4 antisymmetric ones of odd
    // and even length.
    std::int32_t symmetry_case;
    bool mapping;
};

TEST(RecoverImpulseResponse, AmplitudeIsTheExchangePolynomialInEveryCase) {
    // In these rows the mapping is expected when the bands stop short of 0 or of half the sampling
    // frequency and r is above 2. Multiband 4 has r = 2 and goes without; multiband 5 has r = (5 -
    // 1)/2 + 1 = 3 and is mapped. Differentiator 20 runs from 0 to 5 of 10 kHz, the full axis, and
    // stays unmapped at r = 10.
    const RecoveryRow rows[] = {
        {"lowpass 3", make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.3f, 0.5f}, {1, 0}, {0.1f, 0.1f}, 3), 1, false},
        {"lowpass 4", make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.3f, 0.5f}, {1, 0}, {0.1f, 0.1f}, 4), 2, false},
        {"lowpass 31", make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 31), 1, false},
        {"highpass 44", make_spec(HIGHPASS, 8.0f, {0, 1, 1.5f, 4}, {0, 1}, {0.001f, 0.01f}, 44), 2, false},
        {"multiband 3", make_spec(MULTIBAND, 10.0f, {0.25f, 1.5f, 2, 4.75f}, {1, 0}, {0.1f, 0.1f}, 3), 1, false},
        {"multiband 4", make_spec(MULTIBAND, 10.0f, {0.25f, 1.5f, 2, 4.75f}, {1, 0}, {0.1f, 0.1f}, 4), 2, false},
        {"multiband 5", make_spec(MULTIBAND, 10.0f, {0.25f, 1.5f, 2, 4.75f}, {1, 0}, {0.1f, 0.1f}, 5), 1, true},
        {"multiband 25", make_spec(MULTIBAND, 10.0f, {0.25f, 1.5f, 2, 4.75f}, {1, 0}, {0.01f, 0.001f}, 25), 1, true},
        {"multiband 26", make_spec(MULTIBAND, 10.0f, {0.25f, 1.5f, 2, 4.75f}, {1, 0}, {0.01f, 0.001f}, 26), 2, true},
        {"differentiator 3", make_spec(DIFFERENTIATOR, 10.0f, {0, 4}, {1}, {0.01f}, 3), 3, false},
        {"differentiator 4", make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {1}, {0.01f}, 4), 4, false},
        {"differentiator 21", make_spec(DIFFERENTIATOR, 10.0f, {0, 4}, {2}, {0.01f}, 21), 3, true},
        {"differentiator 20", make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {1}, {0.01f}, 20), 4, false},
        {"hilbert 5", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}, 5), 3, false},
        {"hilbert 7", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}, 7), 3, true},
        {"hilbert 31", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}, 31), 3, true},
        {"hilbert 4", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 5}, {1}, {0.01f}, 4), 4, false},
        {"hilbert 30", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 5}, {1}, {0.01f}, 30), 4, true},
    };
    for (const RecoveryRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Design d = design(row.spec);
        EXPECT_EQ(d.grid.symmetry_case, row.symmetry_case);
        // Short series (r <= 2) are sampled without the mapping even where
        // the edges would call for it.
        EXPECT_EQ(d.mapping, row.mapping);
        EXPECT_LT(polynomial_mismatch(d), 2e-6);
    }
}

// The transform's cosines are taken together, once per distinct angle and
// from earlier rows where the angle is a doubled one; each must still be the
// cosine of its own angle, as double_cos gives it one at a time.
TEST(TransformCosines, EachIsTheCosineOfItsOwnAngleBitForBit) {
    // At r = 1 the inner loop has no k to visit, so that length only exercises the constructor.
    for (std::int32_t r : {1, 2, 3, 4, 16, 33, 65, 66}) {
        // The step is a full turn over 2r - 1 points: r = 3 gives 72 degrees, and rows j = 1, 2, 3
        // start from 0, 72 and 144.
        const double omega0 = TWO_PI / static_cast<double>(2 * r - 1);
        const TransformCosines cosines(r, omega0);
        const auto row = static_cast<std::size_t>(r);
        for (std::int32_t j = 1; j <= r; ++j) {
            for (std::int32_t k = 1; k <= r - 1; ++k) {
                // The grouping matters: (j - 1) omega0 is rounded first and then multiplied by k.
                // Multiplying k by j - 1 first could round differently and break the comparison of
                // bits.
                const double angle = static_cast<double>(k) * (static_cast<double>(j - 1) * omega0);
                // Rows are r entries apart although only r - 1 of them are compared. For r = 4, j
                // = 2, k = 3 the entry is 1 * 4 + 2 = 6.
                const std::size_t entry = static_cast<std::size_t>(j - 1) * row + static_cast<std::size_t>(k - 1);
                // Comparing bit patterns also tells -0 from +0, which == would accept.
                ASSERT_EQ(std::bit_cast<std::uint64_t>(cosines.of(entry)), std::bit_cast<std::uint64_t>(double_cos(angle)))
                    << "r " << r << " j " << j << " k " << k;
            }
        }
    }
}

TEST(RecoverImpulseResponse, MappingAndNoMappingAgreeForTheSamePolynomial) {
    for (std::int32_t n : {7, 8, 15, 25, 41}) {
        const FilterSpec spec = make_spec(MULTIBAND, 10.0f, {0.25f, 1.5f, 2, 4.75f}, {1, 0}, {0.01f, 0.001f}, n);
        const Design mapped = design(spec);
        const Design plain = design(spec, AbscissaMapping::OFF);
        // Without these two checks both designs could take the same route and the comparison below
        // would prove nothing.
        ASSERT_TRUE(mapped.mapping);
        ASSERT_FALSE(plain.mapping);
        for (std::int32_t i = 1; i <= n; ++i) {
            // The two routes round differently, so the taps agree within a tolerance and not bit
            // for bit.
            EXPECT_NEAR(mapped.result.coefficients[i], plain.result.coefficients[i], 2e-6) << n << " h(" << i << ")";
        }
    }
}

TEST(RecoverImpulseResponse, LengthThreeIsHalfTheSecondTermAroundTheFirst) {
    const Design d = design(make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.3f, 0.5f}, {1, 0}, {0.1f, 0.1f}, 3));
    // P = alpha1 + alpha2 x in x = cos(2 pi f), read off at x = 0 and 1/2
    // (neither on the reference).
    const double alpha1 = lagrange_interpolate(d.exchange.ref, 0.0, 3);
    // The slope between the two readings: (P(1/2) - P(0)) / (1/2). The amplitude of three taps is
    // h(2) + 2 h(1) cos(2 pi f), hence alpha1 = h(2) and alpha2 = 2 h(1).
    const double alpha2 = 2.0 * (lagrange_interpolate(d.exchange.ref, 0.5, 3) - alpha1);
    const auto& h = d.result.coefficients;
    EXPECT_NEAR(h[2], alpha1, 1e-6);
    EXPECT_NEAR(h[1], 0.5 * alpha2, 1e-6);
    EXPECT_EQ(h[3], h[1]);
    // The half counts the centre tap: (3 + 1)/2 = 2.
    EXPECT_EQ(d.result.half_length, 2);
}

TEST(RecoverImpulseResponse, SymmetryIsExactAndTheOddAntisymmetricCentreIsPositiveZero) {
    const FilterSpec specs[] = {
        make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 31),
        make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 32),
        make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}, 31),
        make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 5}, {1}, {0.01f}, 30),
        make_spec(DIFFERENTIATOR, 10.0f, {0, 4}, {1}, {0.01f}, 21),
        make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {1}, {0.01f}, 20),
    };
    for (FilterSpec spec : specs) {
        const std::int32_t n = spec.length;
        SCOPED_TRACE(testing::Message() << "type " << spec.type << " length " << n);
        DesignResult result;
        double pi = 0;
        // Goes through design_filter and take_design, not the helper above, so the symmetry is
        // checked on the taps a caller receives.
        take_design(design_filter(spec), spec, result, pi);
        const bool anti = spec.response_kind != 1;
        for (std::int32_t i = 1; i <= n; ++i) {
            // At the centre of an odd antisymmetric response i and n + 1 - i are the same tap, so
            // the equality holds only if it is zero.
            EXPECT_EQ(result.coefficients[i], anti ? -result.coefficients[n + 1 - i] : result.coefficients[n + 1 - i])
                << i;
            // With no quantising in these designs both arrays must hold the same values.
            EXPECT_EQ(result.unquantized_coefficients[i], result.coefficients[i]);
        }
        if (anti && n % 2 == 1) {
            EXPECT_EQ(result.coefficients[(n + 1) / 2], 0.0f);
            // The equality with 0 also accepts -0, so the sign bit is tested separately.
            EXPECT_FALSE(std::signbit(result.coefficients[(n + 1) / 2]));
        }
        // The second half of an antisymmetric response carries the positive
        // sign of its amplitude: a Hilbert transformer's first tap past the
        // centre is positive, as is a differentiator's.
        if (anti) {
            // For n = 31 the index is 15 + 1 + 1 = 17, just past the centre at 16; for n = 30 it
            // is 15 + 1 = 16, the first tap of the second half.
            EXPECT_GT(result.coefficients[n / 2 + 1 + n % 2], 0.0f);
        }
    }
}

TEST(RecoverImpulseResponse, DifferentiatorCoefficientsScaleWithTheSamplingFrequency) {
    FilterSpec at10 = make_spec(DIFFERENTIATOR, 10.0f, {0, 4}, {1.5f}, {0.01f}, 21);
    // Twice the sampling frequency and twice the edge normalise to the same band, 0 to 0.4, so the
    // two designs differ only in the final scale.
    FilterSpec at20 = make_spec(DIFFERENTIATOR, 20.0f, {0, 8}, {1.5f}, {0.01f}, 21);
    DesignResult r10, r20;
    double pi = 0;
    take_design(design_filter(at10), at10, r10, pi);
    take_design(design_filter(at20), at20, r20, pi);
    // Exact equality is possible because doubling a binary float changes only its exponent.
    for (std::int32_t i = 1; i <= 21; ++i) EXPECT_EQ(r20.coefficients[i], 2.0f * r10.coefficients[i]) << i;
    // The amplitude is the slope times the frequency in kilohertz.
    const double f = 0.15;  // 1.5 kHz at 10 kHz
    // A slope of 1.5 at 1.5 kHz asks for 2.25; the tolerance is 1 % of that, as the error is
    // relative to the amplitude.
    EXPECT_NEAR(test::signed_amplitude(r10.coefficients, 21, true, f), 1.5 * 1.5, 0.01 * 1.5 * 1.5);
}

}  // namespace
}  // namespace pmfir
