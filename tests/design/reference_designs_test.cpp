// Every independent reference design, designed again by the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "design/design.h"
#include "design/response.h"
#include "design_specs.h"

namespace pmfir {
namespace {

using test::load_reference;
using test::ReferenceDesign;

// Each named reference becomes a FilterSpec, goes through design_filter, and take_design hands the
// outcome over to spec, result and pi. Taps, stop reason, warning, edges and pi are checked on
// that state. The band measurement comes last because it works from the same three objects.
class ReferenceDesignTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceDesignTest, CoefficientsAndBandDeviationsAgree) {
    const ReferenceDesign ref = load_reference(GetParam());
    FilterSpec spec = test::spec_of(ref);
    // take_design can change spec, so the entered edges are kept for the round-trip check.
    const FilterSpec entered = spec;
    DesignResult result;
    // Starts at a different value, so the later check proves that pi was replaced.
    double pi = STARTUP_PI;
    DesignDiagnostics diag;
    const Design designed = design_filter(spec);
    take_design(designed, spec, result, pi);
    diag = designed.diagnostics;

    const std::int32_t n = ref.length;
    // A wrong count must stop the test here, before the loop indexes past the reference taps.
    ASSERT_EQ(static_cast<std::size_t>(n), ref.coefficients.size());
    double largest = 0.0;
    for (double h : ref.coefficients) largest = std::max(largest, std::fabs(h));
    double worst = 0.0;
    for (std::int32_t i = 1; i <= n; ++i) {
        // Scaled by the largest tap, so near-zero taps do not inflate the error: with a largest
        // tap of 0.5 the limit is 1e-5 absolute.
        const double diff = std::fabs(result.coefficients[i] - ref.coefficients[i - 1]) / largest;
        worst = std::max(worst, diff);
        EXPECT_LT(diff, 2e-5) << "h(" << i << ")";
    }
    RecordProperty("worst_relative_difference", testing::PrintToString(worst));

    // The exchange of hilbert_31 stops on a falling deviation; the others
    // converge.
    if (GetParam() == "hilbert_31") {
        EXPECT_EQ(diag.stop, ExchangeStop::FALLING_DEVIATION);
        EXPECT_EQ(result.warning, 1);
    } else {
        EXPECT_EQ(diag.stop, ExchangeStop::CONVERGED);
        EXPECT_EQ(result.warning, 0);
    }

    // Edges are back in kilohertz, as the round trip through the normalised
    // fractions gives them.
    for (std::int32_t i = 1; i <= entered.edge_count; ++i) {
        EXPECT_EQ(spec.edges[i], (entered.edges[i] / entered.sampling_khz) * entered.sampling_khz);
    }
    EXPECT_EQ(pi, 4.0 * std::atan(1.0));

    measure_band_deviation(spec, result, pi);
    for (std::int32_t b = 1; b <= ref.band_count; ++b) {
        const double expected = ref.band_deviation[static_cast<std::size_t>(b - 1)];
        EXPECT_NEAR(result.band_deviation[b], expected, 0.01 * expected) << "band " << b;
    }
}

// The design name becomes the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllReferences, ReferenceDesignTest, ::testing::ValuesIn(test::reference_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pmfir
