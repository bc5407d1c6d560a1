// Every filter type at every length on a few specifications, and inputs no
// dialogue would let through: the engine always finishes, never reads or
// writes outside its arrays, and its warning says exactly when the exchange
// stopped early or the arithmetic left the range of single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "design/design.h"
#include "design_specs.h"

namespace pmfir {
namespace {

using test::make_spec;

struct SweepSpec {
    const char* name;
    FilterSpec spec;
};

const SweepSpec WELL_POSED[] = {
    {"lowpass", make_spec(LOWPASS, 10.0f, {0, 1.5f, 2.5f, 5}, {1, 0}, {0.01f, 0.001f}, 0)},
    {"highpass", make_spec(HIGHPASS, 10.0f, {0, 2, 3, 5}, {0, 1}, {0.001f, 0.01f}, 0)},
    {"bandpass", make_spec(BANDPASS, 10.0f, {0, 1, 2, 3, 4, 5}, {0, 1, 0}, {0.001f, 0.01f, 0.001f}, 0)},
    {"bandstop", make_spec(BANDSTOP, 10.0f, {0, 1, 2, 3, 4, 5}, {1, 0, 1}, {0.01f, 0.001f, 0.01f}, 0)},
    {"multiband inside", make_spec(MULTIBAND, 10.0f, {0.5f, 1.5f, 2, 3}, {1, 0}, {0.01f, 0.001f}, 0)},
    {"multiband five", make_spec(MULTIBAND, 1.0f, {0, 0.08f, 0.12f, 0.18f, 0.22f, 0.28f, 0.32f, 0.38f, 0.42f, 0.5f},
                                 {1, 0, 0.5f, 0, 1}, {0.01f, 0.001f, 0.01f, 0.001f, 0.01f}, 0)},
    {"differentiator", make_spec(DIFFERENTIATOR, 10.0f, {0, 4}, {1}, {0.01f}, 0)},
    {"differentiator full band", make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {2}, {0.01f}, 0)},
    {"hilbert", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}, 0)},
    {"hilbert to nyquist", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.25f, 5}, {1}, {0.01f}, 0)},
};

// Checks that hold for any design: the warning is the stop reason or an
// arithmetic overflow, and the record is consistent.
void check_design(const FilterSpec& entered, const FilterSpec& after, const DesignResult& r,
                  const DesignDiagnostics& d) {
    const std::int32_t n = entered.length;
    const bool early = d.stop != ExchangeStop::CONVERGED;
    EXPECT_EQ(r.warning, (early || !d.finite) ? 1 : 0);
    bool finite = std::isfinite(r.deviation);
    for (std::int32_t i = 1; i <= n; ++i) finite = finite && std::isfinite(r.coefficients[i]);
    EXPECT_EQ(finite, d.finite);
    EXPECT_LE(d.iterations, 25);
    EXPECT_EQ(r.is_quantized, 0);
    EXPECT_EQ(r.quantization_bits, 0);
    EXPECT_EQ(r.half_length, (n + 1) / 2);
    const bool anti = entered.response_kind != 1;
    for (std::int32_t i = 1; i <= n && finite; ++i) {
        const float mirror = r.coefficients[n + 1 - i];
        EXPECT_EQ(r.coefficients[i], anti ? -mirror : mirror) << i;
    }
    for (std::int32_t i = 1; i <= entered.edge_count; ++i) {
        EXPECT_EQ(after.edges[i], (entered.edges[i] / entered.sampling_khz) * entered.sampling_khz);
    }
}

TEST(DesignSweep, EveryTypeAndLengthFinishesFiniteAndSymmetric) {
    std::int32_t early_stops = 0;
    for (const SweepSpec& s : WELL_POSED) {
        for (std::int32_t n = LENGTH_MIN; n <= LENGTH_MAX; ++n) {
            SCOPED_TRACE(testing::Message() << s.name << " length " << n);
            FilterSpec spec = s.spec;
            spec.length = n;
            const FilterSpec entered = spec;
            DesignResult result;
            double pi = 0;
            DesignDiagnostics diag;
            const Design designed = design_filter(spec);
            take_design(designed, spec, result, pi);
            diag = designed.diagnostics;
            EXPECT_TRUE(diag.finite);
            check_design(entered, spec, result, diag);
            early_stops += diag.stop != ExchangeStop::CONVERGED;
            if (::testing::Test::HasFailure()) return;
        }
    }
    // Long filters on these specifications ask for attenuations far below
    // single precision; the exchange then stops early on rounding noise.
    EXPECT_GT(early_stops, 0);
}

TEST(DesignSweep, NarrowSpanOverflowsSinglePrecisionAndIsFlagged) {
    // Bands of 0.02 of the sampling frequency, 0.05 apart overall: outside
    // them the optimal polynomial grows without bound, and so do the
    // coefficients and the barycentric weights.
    std::int32_t flagged_from = 0;
    for (std::int32_t n = LENGTH_MIN; n <= LENGTH_MAX; ++n) {
        SCOPED_TRACE(n);
        FilterSpec spec = make_spec(MULTIBAND, 1.0f, {0.10f, 0.12f, 0.13f, 0.15f}, {1, 0}, {0.01f, 0.01f}, n);
        const FilterSpec entered = spec;
        DesignResult result;
        double pi = 0;
        DesignDiagnostics diag;
        const Design designed = design_filter(spec);
        take_design(designed, spec, result, pi);
        diag = designed.diagnostics;
        check_design(entered, spec, result, diag);
        if (result.warning == 0) {
            flagged_from = 0;
        } else if (flagged_from == 0) {
            flagged_from = n;
        }
    }
    EXPECT_GT(flagged_from, 0);
    EXPECT_LE(flagged_from, 64);
}

TEST(DesignSweep, BandsFarApartWithFewGridPointsStillDesign) {
    // At the usual density these two narrow bands get fewer grid points than
    // the reference needs; the grid is made finer. (Long filters overflow
    // here too: the gap between the bands is a don't-care region of almost
    // the whole band.)
    for (std::int32_t n : {3, 4, 10, 21, 31, 40, 64, 129, 130}) {
        SCOPED_TRACE(n);
        FilterSpec spec = make_spec(MULTIBAND, 1.0f, {0, 0.01f, 0.49f, 0.5f}, {1, 0}, {0.01f, 0.01f}, n);
        const FilterSpec entered = spec;
        DesignResult result;
        double pi = 0;
        DesignDiagnostics diag;
        const Design designed = design_filter(spec);
        take_design(designed, spec, result, pi);
        diag = designed.diagnostics;
        if (n <= 31) {
            EXPECT_TRUE(diag.finite);
        }
        EXPECT_GE(diag.npoints, result.extremal_count);
        check_design(entered, spec, result, diag);
    }
}

TEST(DesignSweep, NonsenseInputsFinishWithoutTouchingMemoryOutsideTheArrays) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<FilterSpec> specs;
    auto add = [&](FilterSpec s) { specs.push_back(s); };
    const FilterSpec base = make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 31);
    for (std::int32_t n : {-5, 0, 1, 2, 131, 1000000}) {
        FilterSpec s = base;
        s.length = n;
        add(s);
    }
    for (std::int32_t b : {-1, 0, 11, 1000}) {
        FilterSpec s = base;
        s.band_count = b;
        s.edge_count = 2 * b;
        add(s);
    }
    for (float fs : {0.0f, -1.0f, nan, inf}) {
        FilterSpec s = base;
        s.sampling_khz = fs;
        add(s);
    }
    {
        FilterSpec s = base;  // all edges equal
        s.edges = {};
        add(s);
        s = base;  // decreasing edges
        s.edges[1] = 0.5f;
        s.edges[4] = 0.0f;
        add(s);
        s = base;
        s.edges[2] = nan;
        add(s);
        s = base;
        s.edges[4] = 3.0f;  // beyond the Nyquist frequency
        add(s);
        s = base;
        s.ripples[1] = 0.0f;
        add(s);
        s = base;
        s.ripples[2] = inf;
        add(s);
        s = base;
        s.response_kind = 9;
        add(s);
        s = make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {-1}, {0.01f}, 20);
        add(s);
        s = make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {0}, {0.0f}, 21);
        add(s);
        s = make_spec(HILBERT_TRANSFORMER, 10.0f, {0, 5}, {1}, {0.01f}, 31);
        add(s);
        s = make_spec(MULTIBAND, 1.0f, {0.3f, 0.3f, 0.3f, 0.3f}, {1, 0}, {0.01f, 0.01f}, 130);
        add(s);
        s = make_spec(MULTIBAND, 1.0f, {0.1f, 0.1000001f, 0.4f, 0.4000001f}, {1, 0}, {0.01f, 0.01f}, 130);
        add(s);
    }
    for (FilterSpec s : specs) {
        DesignResult result;
        double pi = 0;
        DesignDiagnostics diag;
        const Design designed = design_filter(s);
        take_design(designed, s, result, pi);
        diag = designed.diagnostics;
        EXPECT_EQ(result.warning, (diag.stop != ExchangeStop::CONVERGED || !diag.finite) ? 1 : 0);
        EXPECT_EQ(pi, std::numbers::pi);
    }
}

}  // namespace
}  // namespace pmfir
