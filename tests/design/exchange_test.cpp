// The exchange: barycentric weights and interpolation, the equiripple
// property of its result, and its three ways of ending.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <random>
#include <string>

#include "design/design.h"
#include "design/edges.h"
#include "design/exchange.h"
#include "design/grid.h"
#include "design/impulse.h"
#include "design_specs.h"
#include "vector_units.h"

namespace pmfir {
namespace {

using test::make_spec;

std::uint64_t bits(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// Abscissae of n increasing frequencies in (0, 0.5), index 0 unused.
std::vector<double> random_abscissae(std::mt19937& rng, std::int32_t n) {
    std::uniform_real_distribution<double> step(0.1, 1.0);
    std::vector<double> f(static_cast<std::size_t>(n) + 1, 0.0);
    double total = 0;
    for (std::int32_t i = 1; i <= n; ++i) total += (f[i] = step(rng));
    std::vector<double> x(static_cast<std::size_t>(n) + 2, 0.0);
    double acc = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        acc += f[i];
        x[i] = std::cos(2.0 * std::numbers::pi * 0.5 * acc / (total + 1.0));
    }
    return x;
}

// All at once on each vector unit in turn (those the processor lacks
// skipped).
class BarycentricWeightOnEachUnit : public testing::TestWithParam<VectorUnit> {};

TEST_P(BarycentricWeightOnEachUnit, AllAtOnceEqualsOneByOneBitForBit) {
    SKIP_UNLESS_PROCESSOR_HAS(GetParam());
    std::mt19937 rng(7);
    for (std::int32_t n = 1; n <= 66; ++n) {
        const std::vector<double> x = random_abscissae(rng, n);
        for (std::int32_t s : {1, 2, 3, 5, (n - 2) / 15 + 1}) {
            if (s < 1) continue;
            std::vector<double> gamma(static_cast<std::size_t>(n) + 2, 0.0);
            barycentric_weights(x, n, s, gamma, GetParam());
            for (std::int32_t i = 1; i <= n; ++i) {
                ASSERT_EQ(bits(gamma[i]), bits(barycentric_weight(x, i, n, s))) << n << " " << s << " " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, BarycentricWeightOnEachUnit, testing::ValuesIn(ALL_VECTOR_UNITS),
                         test::unit_test_name);

TEST(BarycentricWeight, StrideOnlyReordersTheProduct) {
    std::mt19937 rng(11);
    const std::vector<double> x = random_abscissae(rng, 40);
    for (std::int32_t i = 1; i <= 40; ++i) {
        const float one = barycentric_weight(x, i, 40, 1);
        const float three = barycentric_weight(x, i, 40, 3);
        EXPECT_NEAR(three, one, 2e-7f * std::fabs(one)) << i;
        // 1 / prod 2(x_i - x_l) has the sign of the number of points above x_i
        // in abscissa, that is of the points with lower index.
        EXPECT_EQ(std::signbit(one), (i - 1) % 2 == 1) << i;
    }
}

TEST(LagrangeInterpolate, ReproducesAPolynomialOfLowerDegree) {
    const std::int32_t n = 9;
    ReferenceSet ref;
    ref.x.assign(n + 2, 0.0);
    ref.gamma.assign(n + 2, 0.0);
    ref.y.assign(n + 2, 0.0);
    auto p = [](double x) { return 0.3 - 1.2 * x + 0.5 * x * x * x - 0.25 * x * x * x * x * x * x; };
    for (std::int32_t i = 1; i <= n; ++i) {
        ref.x[i] = std::cos(std::numbers::pi * (i - 0.5) / n);
        ref.y[i] = p(ref.x[i]);
    }
    for (std::int32_t i = 1; i <= n; ++i) ref.gamma[i] = barycentric_weight(ref.x, i, n, 2);
    for (double xi : {-0.97, -0.5, -0.123, 0.0, 0.31, 0.77, 0.999}) {
        EXPECT_NEAR(lagrange_interpolate(ref, xi, n), p(xi), 2e-6) << xi;
    }
}

// The weighted error of the designed filter at grid point j, from its
// coefficients (the case-converted desired value and weight of the grid).
double filter_error(const DenseGrid& g, const DesignResult& r, std::int32_t n, float scale, std::int32_t j) {
    const double f = g.f[j];
    const double a = test::signed_amplitude(r.coefficients, n, g.antisymmetric == 1, f) / scale;
    return g.W[j] * (a / test::case_factor(g.symmetry_case, f) - g.D[j]);
}

struct Problem {
    const char* name;
    FilterSpec spec;
};

TEST(RemezExchange, FinalReferenceAlternatesWithTheDeviationAndBoundsTheError) {
    const Problem problems[] = {
        {"lowpass 31", make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 31)},
        {"lowpass 44", make_spec(LOWPASS, 8.0f, {0, 1, 1.5f, 4}, {1, 0}, {0.01f, 0.001f}, 44)},
        {"bandpass 51", make_spec(BANDPASS, 10.0f, {0, 1, 1.5f, 3, 3.5f, 5}, {0, 1, 0}, {0.001f, 0.01f, 0.001f}, 51)},
        {"differentiator 20", make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {1}, {0.01f}, 20)},
        {"differentiator 21", make_spec(DIFFERENTIATOR, 10.0f, {0, 4}, {1}, {0.01f}, 21)},
        {"hilbert 30", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 5}, {1}, {0.01f}, 30)},
        // Bands not reaching 0 and one half: the samples are placed by the
        // mapping and converted back.
        {"multiband 25", make_spec(MULTIBAND, 10.0f, {0.25f, 1.5f, 2, 4.75f}, {1, 0}, {0.01f, 0.001f}, 25)},
    };
    for (const Problem& p : problems) {
        SCOPED_TRACE(p.name);
        FilterSpec spec = p.spec;
        normalise_edges(spec);
        const DenseGrid g = build_dense_grid(spec);
        const ExchangeResult ex = remez_exchange(g);
        ASSERT_EQ(ex.stop, ExchangeStop::CONVERGED);
        EXPECT_EQ(ex.warning, 0);
        EXPECT_GT(ex.deviation, 0.0f);
        DesignResult result;
        recover_impulse_response(g, ex, spec, result);
        const float scale = spec.response_kind == RESPONSE_DIFFERENTIATOR ? spec.sampling_khz : 1.0f;
        const double delta = ex.deviation;
        // At the reference: +-delta, alternating, the first with sign nu.
        for (std::int32_t i = 1; i <= g.r + 1; ++i) {
            const double expected = ((i % 2 == 1) ? ex.nu : -ex.nu) * delta;
            EXPECT_NEAR(filter_error(g, result, spec.length, scale, ex.ref.k[i]), expected, 2e-3 * delta) << i;
        }
        // Nowhere on the grid larger than delta: the reference holds the peaks.
        double worst = 0;
        for (std::int32_t j = 1; j <= g.npoints; ++j) {
            worst = std::max(worst, std::fabs(filter_error(g, result, spec.length, scale, j)));
        }
        EXPECT_LT(worst, delta * 1.003);
    }
}

TEST(RemezExchange, OptimalReferenceConvergesInTheFirstIteration) {
    FilterSpec spec = make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 31);
    normalise_edges(spec);
    const DenseGrid g = build_dense_grid(spec);
    const ExchangeResult first = remez_exchange(g);
    ASSERT_EQ(first.stop, ExchangeStop::CONVERGED);
    EXPECT_GT(first.iterations, 1);
    const ExchangeResult again = remez_exchange(g, first.ref.k);
    EXPECT_EQ(again.stop, ExchangeStop::CONVERGED);
    EXPECT_EQ(again.iterations, 1);
    EXPECT_EQ(again.deviation, first.deviation);
    for (std::int32_t i = 1; i <= g.r + 1; ++i) EXPECT_EQ(again.ref.k[i], first.ref.k[i]);

    // A reference that is not increasing is not taken.
    std::vector<std::int32_t> bad = first.ref.k;
    std::swap(bad[2], bad[3]);
    EXPECT_EQ(remez_exchange(g, bad).iterations, first.iterations);
}

TEST(RemezExchange, ExactlyMetProblemHasAPositiveZeroDeviation) {
    FilterSpec spec = make_spec(MULTIBAND, 1.0f, {0, 0.2f, 0.3f, 0.5f}, {0, 0}, {0.01f, 0.01f}, 21);
    DesignResult result;
    double pi = 0;
    DesignDiagnostics diag;
    const Design designed = design_filter(spec);
    take_design(designed, spec, result, pi);
    diag = designed.diagnostics;
    EXPECT_EQ(diag.stop, ExchangeStop::CONVERGED);
    EXPECT_EQ(result.deviation, 0.0f);
    EXPECT_FALSE(std::signbit(result.deviation));
    for (std::int32_t i = 1; i <= 21; ++i) EXPECT_EQ(result.coefficients[i], 0.0f) << i;
}

TEST(RemezExchange, IterationLimitEndsTheExchangeWithTheWarning) {
    // One cosine term on a band symmetric about a quarter of the sampling
    // frequency: the two band ends tie for the second reference point, and
    // the end search trades them back and forth.
    FilterSpec spec = make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}, 3);
    DesignResult result;
    double pi = 0;
    DesignDiagnostics diag;
    const Design designed = design_filter(spec);
    take_design(designed, spec, result, pi);
    diag = designed.diagnostics;
    EXPECT_EQ(diag.stop, ExchangeStop::ITERATION_LIMIT);
    EXPECT_EQ(diag.iterations, MAX_ITERATIONS);
    EXPECT_EQ(result.warning, 1);
    // The coefficients of the 25th iteration are still there: an odd
    // antisymmetric filter with a zero centre.
    EXPECT_TRUE(diag.finite);
    EXPECT_GT(result.coefficients[3], 0.3f);
    EXPECT_EQ(result.coefficients[1], -result.coefficients[3]);
}

TEST(RemezExchange, FallingDeviationStopsAtOnceAndStillYieldsCoefficients) {
    const test::ReferenceDesign ref = test::load_reference("hilbert_31");
    FilterSpec spec = test::spec_of(ref);
    normalise_edges(spec);
    const DenseGrid g = build_dense_grid(spec);
    const ExchangeResult ex = remez_exchange(g);
    EXPECT_EQ(ex.stop, ExchangeStop::FALLING_DEVIATION);
    EXPECT_EQ(ex.warning, 1);
    EXPECT_LT(ex.iterations, MAX_ITERATIONS);
    // The deviation is the one of the last, smaller iteration, within a
    // hair of the reference design's equiripple level.
    EXPECT_NEAR(ex.deviation, ref.band_deviation[0], 0.01 * ref.band_deviation[0]);
}

}  // namespace
}  // namespace pmfir

namespace pmfir {
namespace {

// The ways of computing the errors side by side beside the baseline's two
// at a time.
struct WideLanes {
    const char* name;
    VectorUnit unit;
    std::int32_t avx2_lanes;
};

constexpr WideLanes WIDE_LANES[] = {
    {"AVX2_four", VectorUnit::AVX2, 4},
    {"AVX2_eight_in_two_registers", VectorUnit::AVX2, 8},
    {"AVX512_eight_in_one_register", VectorUnit::AVX512, REFERENCE_CHOOSES_LANES},
};

void PrintTo(const WideLanes& lanes, std::ostream* out) { *out << lanes.name; }

class ErrorLanes : public testing::TestWithParam<WideLanes> {};

// The errors computed four or eight at a time (eight in two AVX2 registers
// or in one AVX-512 register) are the same bits as two at a time, so the
// exchange ends in the same place with the same data either way (whatever
// points the lookahead guessed: with eight in two registers, a climb
// guesses its length). A unit the processor lacks is skipped.
TEST_P(ErrorLanes, TwoFourAndEightLanesGiveTheSameBits) {
    const WideLanes wide_lanes = GetParam();
    SKIP_UNLESS_PROCESSOR_HAS(wide_lanes.unit);
    const FilterSpec specs[] = {
        test::make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}),
        test::make_spec(BANDSTOP, 10.0f, {0, 1, 2, 3, 4, 5}, {1, 0, 1}, {0.01f, 0.001f, 0.01f}),
        test::make_spec(MULTIBAND, 10.0f, {0.5f, 1.5f, 2, 3}, {1, 0}, {0.01f, 0.001f}),
        test::make_spec(DIFFERENTIATOR, 10.0f, {0, 4}, {1}, {0.01f}),
        test::make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}),
    };
    for (const FilterSpec& base : specs) {
        for (std::int32_t n = LENGTH_MIN; n <= LENGTH_MAX; n += 7) {
            FilterSpec spec = base;
            spec.length = n;
            normalise_edges(spec);
            const DenseGrid g = build_dense_grid(spec);
            const ExchangeResult two = remez_exchange(g, {}, VectorUnit::BASELINE);
            const ExchangeResult wide = remez_exchange(g, {}, wide_lanes.unit, wide_lanes.avx2_lanes);
            SCOPED_TRACE(testing::Message() << "type " << spec.type << " length " << n);
            EXPECT_EQ(two.stop, wide.stop);
            EXPECT_EQ(two.iterations, wide.iterations);
            EXPECT_EQ(bits(two.deviation), bits(wide.deviation));
            EXPECT_EQ(two.ref.k, wide.ref.k);
            for (std::size_t i = 0; i < two.ref.x.size(); ++i) {
                EXPECT_EQ(bits(two.ref.x[i]), bits(wide.ref.x[i]));
                EXPECT_EQ(bits(two.ref.gamma[i]), bits(wide.ref.gamma[i]));
                EXPECT_EQ(bits(two.ref.y[i]), bits(wide.ref.y[i]));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, ErrorLanes, testing::ValuesIn(WIDE_LANES),
                         [](const testing::TestParamInfo<WideLanes>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pmfir
