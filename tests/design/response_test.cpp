#include "design/response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "support/support.h"

namespace pmfir {
namespace {

constexpr double PI = std::numbers::pi;

using Coefficients = std::array<float, LENGTH_MAX + 1>;

Coefficients coefficients(const std::vector<double>& h) {
    Coefficients out{};
    for (std::size_t i = 0; i < h.size(); ++i) out[i + 1] = static_cast<float>(h[i]);
    return out;
}

// A filter of hand-made coefficients with one or more bands, in kilohertz.
struct Filter {
    FilterSpec spec;
    DesignResult result;
};

Filter filter(const std::vector<double>& h, std::int32_t kind, float fs,
              const std::vector<float>& edges, const std::vector<float>& values) {
    Filter f;
    f.spec.response_kind = kind;
    f.spec.sampling_khz = fs;
    f.spec.nyquist_khz = fs / 2.0f;
    f.spec.length = static_cast<std::int32_t>(h.size());
    f.spec.band_count = static_cast<std::int32_t>(values.size());
    f.spec.edge_count = static_cast<std::int32_t>(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) f.spec.edges[i + 1] = edges[i];
    for (std::size_t i = 0; i < values.size(); ++i) f.spec.values[i + 1] = values[i];
    f.result.coefficients = coefficients(h);
    return f;
}

std::int32_t kind_of_type(int type) { return type == 6 ? 2 : type == 7 ? 3 : 1; }

// --- amplitude_response against closed forms ---

struct ClosedForm {
    const char* name;
    std::vector<double> h;
    std::int32_t kind;
    std::function<double(double)> amplitude;  // signed A(omega)
};

TEST(AmplitudeResponse, MatchesClosedFormsOfSmallFilters) {
    const std::vector<ClosedForm> cases = {
        {"odd symmetric 3", {0.25, 0.5, 0.25}, 1, [](double w) { return 0.5 + 0.5 * std::cos(w); }},
        {"odd symmetric 5", {-0.1, 0.3, 0.6, 0.3, -0.1}, 1,
         [](double w) { return 0.6 + 0.6 * std::cos(w) - 0.2 * std::cos(2 * w); }},
        {"even symmetric 2", {0.5, 0.5}, 1, [](double w) { return std::cos(w / 2); }},
        {"even symmetric 4", {0.1, 0.4, 0.4, 0.1}, 1,
         [](double w) { return 0.8 * std::cos(w / 2) + 0.2 * std::cos(1.5 * w); }},
        {"odd antisymmetric 3", {-0.5, 0.0, 0.5}, 3, [](double w) { return -std::sin(w); }},
        {"odd antisymmetric 5", {-0.2, -0.3, 0.0, 0.3, 0.2}, 2,
         [](double w) { return -0.6 * std::sin(w) - 0.4 * std::sin(2 * w); }},
        {"even antisymmetric 2", {-0.5, 0.5}, 2, [](double w) { return -std::sin(w / 2); }},
        {"even antisymmetric 4", {0.1, -0.7, 0.7, -0.1}, 3,
         [](double w) { return -1.4 * std::sin(w / 2) + 0.2 * std::sin(1.5 * w); }},
    };
    for (const ClosedForm& c : cases) {
        const Coefficients h = coefficients(c.h);
        const auto n = static_cast<std::int32_t>(c.h.size());
        for (double w = 0.0; w <= PI; w += PI / 16) {
            const float omega = static_cast<float>(w);
            EXPECT_NEAR(amplitude_response(omega, h, n, c.kind), std::fabs(c.amplitude(omega)), 2e-7)
                << c.name << " at " << w;
        }
    }
}

TEST(AmplitudeResponse, ReadsOnlyTheSecondHalf) {
    const Coefficients mirrored = coefficients({0.25, 0.5, 0.25});
    const Coefficients odd_first_half = coefficients({9.0, 0.5, 0.25});
    const Coefficients antisymmetric = coefficients({-0.1, -0.7, 0.7, -0.1});
    const Coefficients broken = coefficients({5.0, 3.0, 0.7, -0.1});
    for (float omega : {0.0f, 0.7f, 2.0f, 3.1f}) {
        EXPECT_EQ(amplitude_response(omega, odd_first_half, 3, 1), amplitude_response(omega, mirrored, 3, 1));
        EXPECT_EQ(amplitude_response(omega, broken, 4, 2), amplitude_response(omega, antisymmetric, 4, 2));
    }
}

// --- zeros that follow from the symmetry, on the reference designs ---

struct Zeros {
    const char* design;
    bool zero_at_dc;
    bool zero_at_half;
};

TEST(ResponseTable, SymmetryZerosOfReferenceDesigns) {
    const std::vector<Zeros> cases = {
        {"hilbert_31", true, true},         // odd length, antisymmetric
        {"differentiator_20", true, false},  // even length, antisymmetric
        {"lowpass_44", false, true},         // even length, symmetric
    };
    for (const Zeros& c : cases) {
        const test::ReferenceDesign d = test::load_reference(c.design);
        Filter f = filter(d.coefficients, kind_of_type(d.type), static_cast<float>(d.sampling_khz), {}, {});
        evaluate_response_table(f.spec, f.result, PI);
        if (c.zero_at_dc) {
            EXPECT_EQ(f.result.magnitude[1], 0.0f) << c.design;
            EXPECT_EQ(f.result.magnitude_db[1], -100.0f) << c.design;
        }
        if (c.zero_at_half) {
            EXPECT_LT(f.result.magnitude[RESPONSE_POINTS], MAGNITUDE_FLOOR) << c.design;
            EXPECT_EQ(f.result.magnitude_db[RESPONSE_POINTS], -100.0f) << c.design;
        }
    }
}

TEST(ResponseTable, TabulatesFrequenciesFromZeroToHalfWithDecibelFloor) {
    // A(w) = 0.5 + 0.5 cos w: 1 at DC, exactly 0 at one half.
    Filter f = filter({0.25, 0.5, 0.25}, 1, 1.0f, {}, {});
    evaluate_response_table(f.spec, f.result, PI);
    for (int i = 1; i <= RESPONSE_POINTS; ++i) {
        const double w = (i - 1) * PI / 500;
        ASSERT_NEAR(f.result.magnitude[i], 0.5 + 0.5 * std::cos(w), 2e-7) << i;
        if (f.result.magnitude[i] >= MAGNITUDE_FLOOR) {
            ASSERT_NEAR(f.result.magnitude_db[i], 20 * std::log10(f.result.magnitude[i]), 1e-4) << i;
        } else {
            ASSERT_EQ(f.result.magnitude_db[i], -100.0f) << i;
        }
    }
    EXPECT_EQ(f.result.magnitude[1], 1.0f);
    EXPECT_EQ(f.result.magnitude_db[1], 0.0f);
    EXPECT_EQ(f.result.magnitude[RESPONSE_POINTS], 0.0f);
    EXPECT_EQ(f.result.magnitude_db[RESPONSE_POINTS], -100.0f);
    EXPECT_EQ(f.result.magnitude[0], 0.0f);  // entry 0 stays unused

    Filter zero = filter({0.0, 0.0, 0.0, 0.0, 0.0}, 1, 1.0f, {}, {});
    evaluate_response_table(zero.spec, zero.result, PI);
    for (int i = 1; i <= RESPONSE_POINTS; ++i) ASSERT_EQ(zero.result.magnitude_db[i], -100.0f) << i;
}

// The table and the band measurement work at the run's pi: the start-up value
// before any design, the full value after one. |sin w| at one half of the
// sampling frequency shows the difference: sin of the single-precision w.
TEST(ResponseAndBands, UseThePiTheyAreGiven) {
    for (double pi : {PI, STARTUP_PI}) {
        const double expected = std::fabs(std::sin(static_cast<float>(pi)));
        Filter f = filter({-0.5, 0.0, 0.5}, 3, 1.0f, {0.5f, 0.5f}, {0.0f});
        evaluate_response_table(f.spec, f.result, pi);
        EXPECT_NEAR(f.result.magnitude[RESPONSE_POINTS], expected, 1e-9) << pi;
        measure_band_deviation(f.spec, f.result, pi);
        EXPECT_NEAR(f.result.band_deviation[1], expected, 1e-9) << pi;
    }
    EXPECT_GT(std::fabs(std::sin(static_cast<float>(STARTUP_PI))), 5e-7);
    EXPECT_LT(std::fabs(std::sin(static_cast<float>(PI))), 1e-7);
}

// --- band deviations ---

TEST(BandDeviation, MatchesReferenceDesigns) {
    for (const std::string& name : test::reference_names()) {
        const test::ReferenceDesign d = test::load_reference(name);
        std::vector<float> edges(d.edges.begin(), d.edges.end());
        std::vector<float> values(d.values.begin(), d.values.end());
        Filter f = filter(d.coefficients, kind_of_type(d.type), static_cast<float>(d.sampling_khz), edges,
                          values);
        measure_band_deviation(f.spec, f.result, PI);
        ASSERT_EQ(d.band_deviation.size(), static_cast<std::size_t>(d.band_count)) << name;
        for (int b = 1; b <= d.band_count; ++b) {
            const double expected = d.band_deviation[b - 1];
            // Most bands agree to the last digit; a few stopbands of the
            // multiband designs differ by a few parts in 100000.
            EXPECT_NEAR(f.result.band_deviation[b], expected, 1e-4 * expected) << name << " band " << b;
        }
    }
}

struct BandCase {
    const char* name;
    float e1, e2, value;
    double expected;
};

// A(w) = 0.5 + 0.5 cos w at Fs = 2 kHz, so f kHz sits at w = pi f and A falls
// from 1 at 0 kHz to 0 at 1 kHz.
TEST(BandDeviation, IsTheLargestDistanceFromTheBandGain) {
    const auto a = [](double f) { return 0.5 + 0.5 * std::cos(PI * f); };
    const std::vector<BandCase> cases = {
        {"stopband: largest magnitude", 0.6f, 1.0f, 0.0f, a(0.6)},
        {"passband: magnitude below the gain", 0.0f, 0.4f, 1.0f, 1.0 - a(0.4)},
        {"gain 0.9: farther below than above", 0.0f, 0.4f, 0.9f, 0.9 - a(0.4)},
        {"gain 0.7: farther above than below", 0.0f, 0.4f, 0.7f, 1.0 - 0.7},
        // Narrower than 1/500 of the Nyquist frequency: still 2 points, the
        // upper edge among them.
        {"narrow band, both edges", 0.2f, 0.2008f, 1.0f, 1.0 - a(0.2008)},
        {"zero-width band", 0.3f, 0.3f, 1.0f, 1.0 - a(0.3)},
    };
    for (const BandCase& c : cases) {
        Filter f = filter({0.25, 0.5, 0.25}, 1, 2.0f, {c.e1, c.e2}, {c.value});
        f.result.band_deviation[1] = 0.5;  // the nominal ripple, to be overwritten
        measure_band_deviation(f.spec, f.result, PI);
        EXPECT_NEAR(f.result.band_deviation[1], c.expected, 2e-6) << c.name;
    }
}

TEST(BandDeviation, MeasuresEveryBandOnItsOwn) {
    Filter f = filter({0.25, 0.5, 0.25}, 1, 2.0f, {0.0f, 0.4f, 0.6f, 1.0f}, {1.0f, 0.0f});
    f.result.band_deviation[3] = 0.125;
    measure_band_deviation(f.spec, f.result, PI);
    const double a06 = 0.5 + 0.5 * std::cos(0.6 * PI);
    EXPECT_NEAR(f.result.band_deviation[1], 1.0 - (0.5 + 0.5 * std::cos(0.4 * PI)), 2e-6);
    EXPECT_NEAR(f.result.band_deviation[2], a06, 2e-6);
    EXPECT_EQ(f.result.band_deviation[3], 0.125);  // not a band of this filter
}

// The differentiator measures (A - target) / (target + 0.0001) with the
// target slope * f. With h = (-0.5, 0, 0.5), A = |sin w|, w = 2 pi f / Fs.
TEST(BandDeviation, DifferentiatorIsRelativeToTheSlopeLine) {
    const float two_pi = static_cast<float>(2 * PI);
    struct Case {
        const char* name;
        float e1, e2, slope;
        double expected;
    };
    const double w_top = 2 * PI * 0.1;
    const double w_small = 2 * PI * 0.00001;
    const std::vector<Case> cases = {
        // target = w: sin w falls below it, most at the upper edge.
        {"band from 0", 0.0f, 0.1f, two_pi, (w_top - std::sin(w_top)) / (w_top + 0.0001)},
        // A band lying at 0 kHz: target 0 and magnitude 0, error 0 / 0.0001.
        {"band at 0 only", 0.0f, 0.0f, two_pi, 0.0},
        // target = 2w near 0: the guard in the divisor decides the value.
        {"guard near 0", 0.0f, 0.00001f, 2 * two_pi, w_small / (2 * w_small + 0.0001)},
    };
    for (const Case& c : cases) {
        Filter f = filter({-0.5, 0.0, 0.5}, 2, 1.0f, {c.e1, c.e2}, {c.slope});
        measure_band_deviation(f.spec, f.result, PI);
        EXPECT_NEAR(f.result.band_deviation[1], c.expected, 2e-6) << c.name;
    }
}

// --- coefficients and files that are not numbers ---

TEST(BandDeviation, NonFiniteResponseFailsTheBand) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {nan, inf, -inf}) {
        Filter f = filter({0.25, 0.5, 0.25}, 1, 2.0f, {0.0f, 0.4f, 0.6f, 1.0f}, {1.0f, 0.0f});
        f.result.coefficients[2] = bad;
        f.result.coefficients[3] = bad;
        evaluate_response_table(f.spec, f.result, PI);
        measure_band_deviation(f.spec, f.result, PI);
        EXPECT_FALSE(std::isfinite(f.result.magnitude[1])) << bad;
        EXPECT_EQ(f.result.band_deviation[1], std::numeric_limits<double>::infinity()) << bad;
        EXPECT_EQ(f.result.band_deviation[2], std::numeric_limits<double>::infinity()) << bad;
    }
}

TEST(BandDeviation, SurvivesSpecsNoDesignProduces) {
    // Zero sampling frequency: no frequency is defined, the band fails.
    Filter zero_fs = filter({0.25, 0.5, 0.25}, 2, 0.0f, {0.0f, 0.5f}, {1.0f});
    measure_band_deviation(zero_fs.spec, zero_fs.result, PI);
    EXPECT_EQ(zero_fs.result.band_deviation[1], std::numeric_limits<double>::infinity());

    // Edges far beyond the Nyquist frequency and reversed edges are measured
    // without running away.
    Filter wide = filter({0.25, 0.5, 0.25}, 1, 1.0f, {0.0f, 1e30f, 0.4f, 0.1f}, {1.0f, 1.0f});
    measure_band_deviation(wide.spec, wide.result, PI);
    EXPECT_TRUE(std::isfinite(wide.result.band_deviation[1]));
    EXPECT_NEAR(wide.result.band_deviation[2], 1.0 - (0.5 + 0.5 * std::cos(0.8 * PI)), 2e-6);
}

}  // namespace
}  // namespace pmfir
