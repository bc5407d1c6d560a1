// The dense grid: symmetry cases, where the points go, the Nyquist trim, the
// case conversion, weights and capacity.
#include <gtest/gtest.h>

#include <cmath>

#include "design/design.h"
#include "design/edges.h"
#include "design/grid.h"
#include "design_specs.h"

namespace pmfir {
namespace {

using test::make_spec;

// Takes the specification by value because normalise_edges changes the edges in place: the
// caller's copy stays in kilohertz, while the grid's frequencies are fractions of the sampling
// frequency. A test that needs the normalised edges as well calls the two functions itself.
DenseGrid grid_of(FilterSpec spec) {
    normalise_edges(spec);
    return build_dense_grid(spec);
}

// Sampled at 1 kHz, so the edges in kilohertz are already fractions of the sampling frequency and
// the stopband ends at exactly one half.
FilterSpec lowpass(std::int32_t n) { return make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, n); }
// Sampled at 10 kHz: an upper edge of 5 puts the band's end at one half, while 4.5 stays clear of
// it.
FilterSpec hilbert(float upper_khz, std::int32_t n) {
    return make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, upper_khz}, {1}, {0.01f}, n);
}
FilterSpec differentiator(float upper_khz, std::int32_t n) {
    return make_spec(DIFFERENTIATOR, 10.0f, {0, upper_khz}, {1}, {0.01f}, n);
}

struct CaseRow {
    const char* name;
    FilterSpec spec;
    // The number of cosine terms r depends on the case: (n+1)/2 in case 1, n/2 in cases 2 and 4,
    // (n-1)/2 in case 3. Length 129 thus has 65 terms as a lowpass but 64 as a Hilbert
    // transformer.
    std::int32_t symmetry_case, r, antisymmetric, odd;
};

TEST(DenseGrid, SymmetryCaseAndTermCountFollowLengthAndKind) {
    const CaseRow rows[] = {
        {"lowpass 3", lowpass(3), 1, 2, 0, 1},
        {"lowpass 4", lowpass(4), 2, 2, 0, 0},
        {"lowpass 129", lowpass(129), 1, 65, 0, 1},
        {"lowpass 130", lowpass(130), 2, 65, 0, 0},
        {"differentiator 3", differentiator(4, 3), 3, 1, 1, 1},
        {"differentiator 4", differentiator(5, 4), 4, 2, 1, 0},
        {"hilbert 5", hilbert(4.5f, 5), 3, 2, 1, 1},
        {"hilbert 129", hilbert(4.5f, 129), 3, 64, 1, 1},
        {"hilbert 130", hilbert(5, 130), 4, 65, 1, 0},
    };
    for (const CaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        FilterSpec spec = row.spec;
        DesignResult result;
        double pi = 0;
        DesignDiagnostics diag;
        // design_filter is given the edges in kilohertz, not normalised ones. take_design then
        // writes the design's edges back into spec, which is why each row's specification is
        // copied first.
        const Design designed = design_filter(spec);
        take_design(designed, spec, result, pi);
        diag = designed.diagnostics;
        EXPECT_EQ(diag.symmetry_case, row.symmetry_case);
        EXPECT_EQ(result.function_count, row.r);
        EXPECT_EQ(result.extremal_count, row.r + 1);
        EXPECT_EQ(result.antisymmetric, row.antisymmetric);
        EXPECT_EQ(result.odd_length, row.odd);
        // Half the length rounded up, whatever the symmetry, so it can differ from the term count:
        // length 3 gives 2, though the differentiator has only one term.
        EXPECT_EQ(result.half_length, (spec.length + 1) / 2);
    }
}

TEST(DenseGrid, BandNarrowerThanTheSpacingGetsOnePointAtItsUpperEdge) {
    // r = 16 over the span 0..0.5: spacing 0.5/240, about 0.0021.
    const FilterSpec spec =
        make_spec(MULTIBAND, 1.0f, {0, 0.2f, 0.3f, 0.3005f, 0.4f, 0.5f}, {1, 0.5f, 0}, {0.01f, 0.02f, 0.001f}, 31);
    const DenseGrid g = grid_of(spec);
    // The case under test exists only while the spacing exceeds the middle band's width of 0.0005;
    // a denser grid would put several points in the band.
    ASSERT_GT(g.delta, 0.0005f);
    std::int32_t inside = 0;
    for (std::int32_t j = 1; j <= g.npoints; ++j) {
        if (g.f[j] >= 0.3f && g.f[j] <= 0.3005f) {
            ++inside;
            EXPECT_EQ(g.f[j], 0.3005f);
            // Length 31 with a symmetric response is case 1, whose factor is 1, so the grid holds
            // the band's value and the reciprocal of its ripple unconverted.
            EXPECT_EQ(g.D[j], 0.5f);
            EXPECT_EQ(g.W[j], 1.0f / 0.02f);
        }
    }
    EXPECT_EQ(inside, 1);
}

TEST(DenseGrid, EveryBandEndsOnItsUpperEdge) {
    const FilterSpec spec = make_spec(BANDPASS, 10.0f, {0, 1, 1.5f, 3, 3.5f, 5}, {0, 1, 0}, {0.001f, 0.01f, 0.001f}, 51);
    FilterSpec normal = spec;
    normalise_edges(normal);
    const DenseGrid g = build_dense_grid(normal);
    for (std::int32_t b = 1; b <= 3; ++b) {
        // Edges count from 1, so band b ends at edges[2 * b]: band 2 ends at edges[4], 3 kHz over
        // 10 kHz. The comparison below is exact, so the point must be the very float of the
        // normalised edge. The odd length matters too, since an even one would lose the last
        // band's point at one half.
        const float upper = normal.edges[2 * b];
        bool found = false;
        for (std::int32_t j = 1; j <= g.npoints; ++j) found = found || g.f[j] == upper;
        EXPECT_TRUE(found) << "band " << b;
    }
    // Points increase strictly, first point at the first edge.
    EXPECT_EQ(g.f[1], 0.0f);
    for (std::int32_t j = 2; j <= g.npoints; ++j) EXPECT_GT(g.f[j], g.f[j - 1]) << j;
}

TEST(DenseGrid, AntisymmetricGridStartsAtTheSpacingNotAtZero) {
    const DenseGrid g = grid_of(differentiator(4, 20));
    // Length 20 gives r = 10, and 15 points per term make 150 steps over the span 0 to 0.4.
    EXPECT_EQ(g.delta, 0.4f / 150.0f);
    // At frequency 0 the factor of case 4, sin(pi f), is zero, and the desired value is divided by
    // it; the grid therefore begins one spacing higher.
    EXPECT_EQ(g.f[1], g.delta);
    const DenseGrid symmetric = grid_of(lowpass(20));
    EXPECT_EQ(symmetric.f[1], 0.0f);
}

struct TrimRow {
    const char* name;
    FilterSpec spec;
    bool trimmed;
};

// The factors cos(pi f) of case 2 and sin(2 pi f) of case 3 vanish at one half, where the
// conversion would divide by zero. In cases 1 and 4 the factor there is 1 and the point stays.
TEST(DenseGrid, NyquistPointIsDroppedInCasesTwoAndThreeOnly) {
    const TrimRow rows[] = {
        {"lowpass even (case 2)", lowpass(30), true},
        {"lowpass odd (case 1)", lowpass(31), false},
        {"hilbert odd (case 3)", hilbert(5, 31), true},
        {"hilbert even (case 4)", hilbert(5, 30), false},
        {"differentiator even (case 4)", differentiator(5, 20), false},
    };
    for (const TrimRow& row : rows) {
        SCOPED_TRACE(row.name);
        const DenseGrid g = grid_of(row.spec);
        if (row.trimmed) {
            EXPECT_LT(g.f[g.npoints], 0.5f);
            // Trimming only lowers npoints; the value remains in the array just past the last
            // point in use.
            EXPECT_EQ(g.f[g.npoints + 1], 0.5f);  // the dropped point
        } else {
            EXPECT_EQ(g.f[g.npoints], 0.5f);
        }
    }
}

TEST(DenseGrid, NarrowLastBandAtNyquistTakesNoPartInCaseTwo) {
    // The last band is narrower than the spacing and ends at one half: its
    // only point is one half, which the even length drops.
    const FilterSpec spec =
        make_spec(MULTIBAND, 1.0f, {0, 0.2f, 0.3f, 0.4f, 0.4995f, 0.5f}, {1, 0, 1}, {0.01f, 0.001f, 0.01f}, 30);
    const DenseGrid even = grid_of(spec);
    EXPECT_EQ(even.f[even.npoints], 0.4f);
    FilterSpec odd_spec = spec;
    odd_spec.length = 31;
    const DenseGrid odd = grid_of(odd_spec);
    EXPECT_EQ(odd.f[odd.npoints], 0.5f);
    EXPECT_EQ(odd.f[odd.npoints - 1], 0.4f);
}

TEST(DenseGrid, CaseConversionDividesDesiredAndMultipliesWeightByTheFactor) {
    const FilterSpec specs[] = {lowpass(30), differentiator(4, 21), hilbert(5, 30)};
    for (FilterSpec spec : specs) {
        normalise_edges(spec);
        const DenseGrid g = build_dense_grid(spec);
        SCOPED_TRACE(g.symmetry_case);
        ASSERT_NE(g.symmetry_case, 1);
        for (std::int32_t j = 1; j <= g.npoints; ++j) {
            // Finds the band from the frequency: points above the first band's upper edge belong
            // to band 2. This suffices because the specifications here have one or two bands.
            const std::int32_t b = (spec.band_count == 2 && g.f[j] > spec.edges[2]) ? 2 : 1;
            const double q = test::case_factor(g.symmetry_case, g.f[j]);
            const double d = desired_value(spec, g.f[j], b, spec.response_kind);
            const double w = weight_value(spec, g.f[j], b, spec.response_kind);
            // The absolute term serves the stopband, where the desired value is 0 and a purely
            // relative tolerance would be 0 as well.
            EXPECT_NEAR(g.D[j] * q, d, 1e-6 * std::fabs(d) + 1e-12) << j;
            EXPECT_NEAR(g.W[j] / q, w, 1e-6 * w) << j;
        }
    }
}

TEST(DenseGrid, DesiredValuesAndWeightsByResponseKind) {
    FilterSpec s = make_spec(MULTIBAND, 1.0f, {0, 0.2f, 0.3f, 0.5f}, {1, 0.25f}, {0.01f, 0.05f}, 31);
    // The band comes from the argument, not from the frequency: 0.1 lies in band 1, yet band 2's
    // value and ripple are used.
    EXPECT_EQ(desired_value(s, 0.1f, 2, 1), 0.25f);
    EXPECT_EQ(weight_value(s, 0.1f, 2, 1), 1.0f / 0.05f);
    s.values[1] = 2.0f;
    // Kind 2 takes the band's value as a slope, here 2 * 0.1 = 0.2, and weights by ripple over
    // frequency, 0.01 / 0.1 = 0.1.
    EXPECT_EQ(desired_value(s, 0.1f, 1, 2), 2.0f * 0.1f);
    EXPECT_EQ(weight_value(s, 0.1f, 1, 2), 0.01f / 0.1f);
    s.values[1] = 0.00005f;  // below the slope threshold: weight is the ripple itself
    EXPECT_EQ(weight_value(s, 0.1f, 1, 2), 0.01f);
    EXPECT_EQ(weight_value(s, 0.1f, 1, 3), 1.0f);
    EXPECT_EQ(desired_value(s, 0.1f, 1, 3), s.values[1]);
}

TEST(DenseGrid, HilbertRippleDoesNotTouchTheGridAndDifferentiatorRippleOnlyScalesWeights) {
    FilterSpec a = hilbert(4.5f, 31);
    FilterSpec b = a;
    b.ripples[1] = 0.3f;
    const DenseGrid ga = grid_of(a);
    const DenseGrid gb = grid_of(b);
    ASSERT_EQ(ga.npoints, gb.npoints);
    for (std::int32_t j = 1; j <= ga.npoints; ++j) {
        EXPECT_EQ(ga.f[j], gb.f[j]);
        EXPECT_EQ(ga.D[j], gb.D[j]);
        EXPECT_EQ(ga.W[j], gb.W[j]);
    }

    FilterSpec c = differentiator(4, 21);
    FilterSpec d = c;
    d.ripples[1] = 0.2f;
    DesignResult rc, rd;
    double pi = 0;
    // The ripple goes from 0.01 to 0.2, which multiplies every weight by 20. A common factor
    // scales the weighted error but leaves the best filter the same, so the coefficients agree up
    // to rounding.
    take_design(design_filter(c), c, rc, pi);
    take_design(design_filter(d), d, rd, pi);
    for (std::int32_t n = 1; n <= 21; ++n) EXPECT_NEAR(rc.coefficients[n], rd.coefficients[n], 1e-5) << n;
}

TEST(DenseGrid, SpacingIsRelativeToTheSpanOfTheEdges) {
    const FilterSpec full = make_spec(MULTIBAND, 1.0f, {0, 0.25f, 0.3125f, 0.5f}, {1, 0}, {0.01f, 0.01f}, 41);
    const FilterSpec half = make_spec(MULTIBAND, 1.0f, {0.125f, 0.25f, 0.3125f, 0.375f}, {1, 0}, {0.01f, 0.01f}, 41);
    EXPECT_EQ(grid_of(full).delta, 2.0f * grid_of(half).delta);
    // Length 41 has r = 21, so the full span of 0.5 is cut into 15 * 21 = 315 steps.
    EXPECT_EQ(grid_of(full).delta, 0.5f / (15 * 21));
}

FilterSpec ten_bands(std::int32_t n) {
    std::vector<float> edges;
    std::vector<float> values;
    std::vector<float> ripples;
    for (int b = 0; b < 10; ++b) {
        // Band b runs from 0.05b + 0.01 to 0.05b + 0.04, so band 3 is 0.16 to 0.19, with gaps of
        // 0.02 between bands. The first band is stretched down to 0 and the last up to one half.
        edges.push_back(b == 0 ? 0.0f : 0.05f * b + 0.01f);
        edges.push_back(b == 9 ? 0.5f : 0.05f * b + 0.04f);
        values.push_back(static_cast<float>(b % 2));
        ripples.push_back(0.01f);
    }
    return make_spec(MULTIBAND, 1.0f, edges, values, ripples, n);
}

TEST(DenseGrid, LongestFilterWithTenBandsStaysWithinCapacity) {
    for (std::int32_t n : {129, 130}) {
        const DenseGrid g = grid_of(ten_bands(n));
        EXPECT_EQ(g.r, 65);
        // The bands cover 0.32 of the span of 0.5, so about 624 of the 975 steps fall inside them;
        // the bound allows two extra points for each band.
        EXPECT_LE(g.npoints, 15 * 65 + 2 * 10);
        EXPECT_LE(g.npoints, GRID_CAPACITY);
        // Narrow gaps give a grid close to the bound.
        EXPECT_GT(g.npoints, 15 * 65 * 6 / 10);
    }
}

TEST(DenseGrid, EveryDensityFromOneToSixtyFourDesigns) {
    DesignResult reference;
    double pi = 0;
    {
        FilterSpec s = lowpass(31);
        take_design(design_filter(s), s, reference, pi);
    }
    for (std::int32_t density = GRID_DENSITY_MIN; density <= GRID_DENSITY_MAX; ++density) {
        SCOPED_TRACE(density);
        FilterSpec s = lowpass(31);
        s.grid_density = density;
        FilterSpec normal = s;
        normalise_edges(normal);
        const DenseGrid g = build_dense_grid(normal);
        // Uses the density the grid reports, which can be higher than the one asked for.
        EXPECT_LE(g.npoints, g.density * g.r + 2 * 2);
        // The exchange needs r + 1 reference points, 17 at this length, so a grid with fewer could
        // not hold them.
        EXPECT_GE(g.npoints, g.r + 1);
        if (g.density != density) {
            EXPECT_LT(density, 3);  // only the coarsest need refining
        }
        DesignResult result;
        DesignDiagnostics diag;
        const Design designed = design_filter(s);
        take_design(designed, s, result, pi);
        diag = designed.diagnostics;
        EXPECT_TRUE(diag.finite);
        // A finer grid changes the design only slightly.
        if (density >= 8) {
            for (std::int32_t n = 1; n <= 31; ++n) {
                EXPECT_NEAR(result.coefficients[n], reference.coefficients[n], 2e-3) << n;
            }
        }
    }
    for (std::int32_t density : {1, 2, 3, 7, 16, 31, 64}) {
        SCOPED_TRACE(density);
        FilterSpec s = ten_bands(130);
        s.grid_density = density;
        DesignResult result;
        DesignDiagnostics diag;
        const Design designed = design_filter(s);
        take_design(designed, s, result, pi);
        diag = designed.diagnostics;
        // Length 130 has 65 terms and so needs at least 66 points.
        EXPECT_GE(diag.npoints, 66);
        EXPECT_TRUE(diag.finite);
    }
}

TEST(DenseGrid, DensitiesOutsideTheRangeAreTakenAsTheNearestLimit) {
    const std::pair<std::int32_t, std::int32_t> rows[] = {{0, 1}, {-7, 1}, {65, 64}, {100000, 64}};
    for (const auto& [given, used] : rows) {
        FilterSpec a = lowpass(21);
        FilterSpec b = lowpass(21);
        a.grid_density = given;
        b.grid_density = used;
        DesignResult ra, rb;
        double pi = 0;
        take_design(design_filter(a), a, ra, pi);
        take_design(design_filter(b), b, rb, pi);
        // Exact equality holds because a density out of range is replaced by the limit before it
        // has any effect, so both designs go through the same arithmetic.
        for (std::int32_t n = 1; n <= 21; ++n) EXPECT_EQ(ra.coefficients[n], rb.coefficients[n]) << given;
    }
}

}  // namespace
}  // namespace pmfir
