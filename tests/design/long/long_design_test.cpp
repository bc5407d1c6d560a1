// The long-filter engine against the alternation theorem: for a table of
// specifications of every symmetry case, the taps' response on a fine FFT
// grid (long_check.h) has at least r+1 alternating extrema within 0.1 % of
// its largest error. Also its statuses, its determinism over thread counts
// and vector units, and the adapter from the package's specification.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "design/long/long_check.h"
#include "design/long/long_design.h"
#include "design/long/long_exchange.h"
#include "design/long/long_problem.h"

namespace pmfir::longfir {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The limit itself is still checked: the table test skips only lengths above it.
constexpr std::int32_t LONGEST_CHECKED = 1001;  // the sanitizers' build is slow
#else
constexpr std::int32_t LONGEST_CHECKED = 4001;
#endif

// One row of the table: the specification and the status the engine must end with. For Converged
// the taps are also measured independently.
struct Case {
    const char* name;
    LongSpec spec;
    LongStatus expected;
};

// The case by its name in the test's listing (what scripts/test.sh matches
// to report a skip).
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Only the length, kind and bands are set; tolerance and threads keep the defaults of LongSpec.
LongSpec make(std::int32_t n, LongKind kind, std::vector<LongBand> bands) {
    LongSpec s;
    s.length = n;
    s.kind = kind;
    s.bands = std::move(bands);
    return s;
}

// Transition widths of about 80 dB stopbands (ripples 0.001 and 0.0001).
double width80(std::int32_t n) { return check::width_for(n, 1e-3, 1e-4); }

// Whether a row converges depends on length times transition width. By the estimate in width_for,
// 1001 taps at 0.01 reach about 14.6 * 1000 * 0.01 + 13 = 159 dB, which doubles can resolve. With
// 2001 taps it is 305 dB, a ripple near 1e-15, lost in the rounding of a gain of 1.
std::vector<Case> table() {
    using K = LongKind;
    const auto C = LongStatus::Converged;
    const auto F = LongStatus::BelowPrecisionFloor;
    // A band is written as lower edge, upper edge, value, weight. For a differentiator the value
    // is the slope, so the desired amplitude is value times f.
    return {
        // The lowpass of pass edge 0.2, weights 1 and 10.
        {"lp701_t0.01", check::lowpass(701, 0.2, 0.01), C},
        {"lp801_t0.01", check::lowpass(801, 0.2, 0.01), C},
        {"lp901_t0.01", check::lowpass(901, 0.2, 0.01), C},
        {"lp1001_t0.01", check::lowpass(1001, 0.2, 0.01), C},
        {"lp2001_t0.01", check::lowpass(2001, 0.2, 0.01), F},
        {"lp3001_t0.01", check::lowpass(3001, 0.2, 0.01), F},
        {"lp4001_t0.01", check::lowpass(4001, 0.2, 0.01), F},
        {"lp2501_t0.002", check::lowpass(2501, 0.2, 0.002), C},
        {"lp4001_80dB", check::lowpass(4001, 0.2, width80(4001)), C},
        {"lp1001_t0.005", check::lowpass(1001, 0.2, 0.005), C},
        {"lp2001_t0.002", check::lowpass(2001, 0.2, 0.002), C},
        {"lp101_t0.05", check::lowpass(101, 0.2, 0.05), C},
        {"lp301_t0.02", check::lowpass(301, 0.2, 0.02), C},
        {"lp4001_t0.0005", check::lowpass(4001, 0.2, 0.0005), C},
        {"lp1001_t0.05_floor", check::lowpass(1001, 0.2, 0.05), F},
        // Even lengths (case 2).
        {"lp100_t0.05", check::lowpass(100, 0.2, 0.05), C},
        {"lp500_t0.01", check::lowpass(500, 0.25, 0.01, 1.0), C},
        {"lp1000_t0.004", check::lowpass(1000, 0.1, 0.004), C},
        {"lp2000_t0.002", check::lowpass(2000, 0.3, 0.002), C},
        {"lp3000_t0.001", check::lowpass(3000, 0.15, 0.001, 3.0), C},
        // Highpass, bandpass, bandstop, multiband (cases 1 and 2).
        {"hp301", make(301, K::Gains, {{0, 0.2, 0, 10}, {0.22, 0.5, 1, 1}}), C},
        {"hp1001", make(1001, K::Gains, {{0, 0.3, 0, 10}, {0.305, 0.5, 1, 1}}), C},
        {"bp501", make(501, K::Gains, {{0, 0.1, 0, 1}, {0.12, 0.2, 1, 1}, {0.22, 0.5, 0, 1}}), C},
        {"bp500", make(500, K::Gains, {{0, 0.1, 0, 1}, {0.12, 0.2, 1, 1}, {0.22, 0.5, 0, 1}}), C},
        {"bp2001", make(2001, K::Gains, {{0, 0.1, 0, 10}, {0.103, 0.2, 1, 1}, {0.203, 0.5, 0, 10}}), C},
        {"bs401", make(401, K::Gains, {{0, 0.15, 1, 1}, {0.18, 0.25, 0, 10}, {0.28, 0.5, 1, 1}}), C},
        {"bs1201", make(1201, K::Gains, {{0, 0.15, 1, 1}, {0.153, 0.25, 0, 10}, {0.253, 0.5, 1, 1}}), C},
        {"mb4_1001", make(1001, K::Gains, {{0, 0.1, 1, 1}, {0.11, 0.2, 0, 10}, {0.21, 0.3, 0.5, 1}, {0.31, 0.5, 0, 10}}),
         C},
        {"mb5_801", make(801, K::Gains,
                         {{0, 0.08, 0, 1}, {0.085, 0.18, 1, 1}, {0.185, 0.28, 0, 5}, {0.285, 0.38, 0.5, 1},
                          {0.385, 0.5, 0, 5}}),
         C},
        {"mb5_1600", make(1600, K::Gains,
                          {{0, 0.08, 0, 5}, {0.083, 0.18, 1, 1}, {0.183, 0.28, 0, 5}, {0.283, 0.38, 1, 1},
                           {0.383, 0.5, 0, 5}}),
         C},
        {"mb5_1601", make(1601, K::Gains,
                          {{0, 0.08, 1, 1}, {0.083, 0.18, 0, 5}, {0.183, 0.28, 1, 1}, {0.283, 0.38, 0, 5},
                           {0.383, 0.5, 1, 1}}),
         C},
        {"mb3_3001", make(3001, K::Gains, {{0, 0.2, 1, 1}, {0.2015, 0.3, 0, 1}, {0.3015, 0.5, 0.25, 1}}), C},
        // Hilbert transformers (cases 3 and 4).
        {"hilbert1001", make(1001, K::Hilbert, {{0.002, 0.498, 1, 1}}), C},
        {"hilbert201", make(201, K::Hilbert, {{0.02, 0.48, 1, 1}}), C},
        {"hilbert200", make(200, K::Hilbert, {{0.02, 0.5, 1, 1}}), C},
        {"hilbert1000", make(1000, K::Hilbert, {{0.003, 0.5, 1, 1}}), C},
        {"hilbert2001", make(2001, K::Hilbert, {{0.001, 0.499, 1, 1}}), C},
        // Differentiators (relative error for a slope from 0.0001 up).
        {"diff1001", make(1001, K::Differentiator, {{0, 0.495, 1, 1}}), C},
        {"diff100", make(100, K::Differentiator, {{0, 0.5, 1, 1}}), C},
        {"diff101", make(101, K::Differentiator, {{0, 0.47, 2, 1}}), C},
        {"diff1000", make(1000, K::Differentiator, {{0, 0.5, 1, 1}}), C},
        {"diff2_200", make(200, K::Differentiator, {{0, 0.3, 1, 1}, {0.32, 0.5, 0, 10}}), C},
        {"diff_abs301", make(301, K::Differentiator, {{0, 0.49, 0.00005, 1}}), C},
        // Wide transitions: optima far below double precision's reach.
        {"hilbert301_floor", make(301, K::Hilbert, {{0.05, 0.45, 1, 1}}), F},
        {"diff301_floor", make(301, K::Differentiator, {{0, 0.4, 1, 100}}), F},
        {"diff1001_floor", make(1001, K::Differentiator, {{0, 0.4, 1, 100}}), F},
    };
}

class LongTable : public ::testing::TestWithParam<Case> {};

TEST_P(LongTable, MeetsTheAlternationTheorem) {
    const Case& c = GetParam();
    // Skipped before the design is run, so a long row costs this build nothing.
    if (c.spec.length > LONGEST_CHECKED) GTEST_SKIP() << "longer than this build checks";
    const LongResult r = design_long(c.spec);
    // Status names are compared so that a failure prints words; one side is made a std::string,
    // since two char pointers would be compared by address.
    ASSERT_EQ(long_status_name(r.status), std::string(long_status_name(c.expected))) << r.reason;
    ASSERT_EQ(r.taps.size(), static_cast<std::size_t>(c.spec.length));
    for (double h : r.taps) ASSERT_TRUE(std::isfinite(h)) << r.reason;
    // A result below the precision floor must still bring a full set of finite taps and a reason,
    // but it has no claim of optimality to test.
    if (c.expected != LongStatus::Converged) {
        EXPECT_FALSE(r.reason.empty());
        return;
    }
    // The gap is the engine's own measure of convergence; the figures below are computed from the
    // taps alone.
    EXPECT_LE(r.gap, c.spec.tolerance);
    const check::Figures f = check::check_design(c.spec, r.taps);
    // If the two counts of cosine terms differed, the threshold of r+1 alternations would be the
    // wrong one. For 101 symmetric taps r is 51, so 52 alternations are needed.
    EXPECT_EQ(f.terms, r.terms);
    EXPECT_GE(f.alternations, f.terms + 1) << "peak ratio " << f.peak_ratio;
    // This bounds the distance from the optimum: an error of at most 1.001 times the level reached
    // by r+1 alternating extrema is within 0.1 % of the best possible.
    EXPECT_LE(f.peak_ratio, 1.001) << "alternations " << f.alternations;
    // The engine's own figures agree with the fine grid's.
    EXPECT_NEAR(r.max_error, f.max_error, 1e-3 * f.max_error);
    ASSERT_EQ(r.band_errors.size(), f.band_errors.size());
    for (std::size_t b = 0; b < f.band_errors.size(); ++b) {
        // Band errors are unweighted. The relative slack shrinks with the error, so 1e-15 is added
        // to leave room for rounding when the error is tiny.
        EXPECT_NEAR(r.band_errors[b], f.band_errors[b], 2e-3 * f.band_errors[b] + 1e-15) << "band " << b + 1;
    }
}

// The generator turns a row's name into a test name, where GoogleTest allows letters, digits and
// underscores: lp701_t0.01 becomes lp701_t0_01. Names must stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Specifications, LongTable, ::testing::ValuesIn(table()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 // The cast is needed because isalnum is undefined for a negative
                                 // char.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

// Copies the doubles as raw 64-bit patterns, so comparing two results is exact to the last bit and
// tells -0 from +0. Vectors of different lengths also compare unequal.
std::vector<std::uint64_t> bits(const std::vector<double>& v) {
    std::vector<std::uint64_t> out(v.size());
    std::memcpy(out.data(), v.data(), v.size() * sizeof(double));
    return out;
}

TEST(LongDesign, SameTapsForEveryThreadCount) {
    // Long enough for the threads (1024 terms and more).
    LongSpec s = check::lowpass(2101, 0.2, 0.004);
    // The run on one thread is the reference for the others. At 2101 taps r is 1051, just over the
    // 1024 terms mentioned above.
    s.threads = 1;
    const LongResult one = design_long(s);
    for (std::int32_t t : {2, 3, 0}) {
        s.threads = t;
        const LongResult many = design_long(s);
        EXPECT_EQ(bits(many.taps), bits(one.taps)) << t << " threads";
        // Equal iteration counts show that the runs took equally many steps and did not merely end
        // at the same taps.
        EXPECT_EQ(many.iterations, one.iterations);
    }
}

TEST(LongDesign, SameTapsOnEveryVectorUnit) {
    const LongSpec s = check::lowpass(301, 0.2, 0.02);
    const LongResult baseline = design_long(s, VectorUnit::BASELINE);
    for (VectorUnit u : ALL_VECTOR_UNITS) {
        // Running a unit the processor lacks would stop the test on an illegal instruction, so
        // such units are passed over.
        if (!processor_has(u)) continue;
        EXPECT_EQ(bits(design_long(s, u).taps), bits(baseline.taps)) << unit_name(u);
    }
}

TEST(LongReference, APointOnAnEdgesAbscissaIsTheEdge) {
    // Band edges whose frequency a cosine and its arc cosine do not give
    // back exactly (0.38): a reference point on an edge's abscissa must be
    // the edge itself, which the search samples, not a rounding beside it
    // (the exchange would keep both, two points on one abscissa).
    const LongSpec spec = make(1600, LongKind::Gains,
                               {{0, 0.08, 1, 1}, {0.083, 0.18, 0, 5}, {0.183, 0.28, 1, 1}, {0.283, 0.38, 0, 5},
                                {0.383, 0.45, 1, 1}});
    std::string degenerate;
    const Problem shorter = make_problem(spec, degenerate);
    // An empty text means the problem was accepted; the rest of the test relies on it.
    ASSERT_TRUE(degenerate.empty()) << degenerate;
    Reference start;
    spread_reference(shorter, start);
    // The edges as the exchange leaves them: the search's own samples.
    const auto abscissa = [](double f) { return std::cos(2.0 * std::numbers::pi * f); };
    // The first and last point of a band's run are moved onto its edges. A point alone in its band
    // ends up on the upper edge, as the second assignment wins.
    for (std::size_t i = 0; i < start.f.size(); ++i) {
        const LongBand& b = spec.bands[static_cast<std::size_t>(start.band[i])];
        if (i == 0 || start.band[i - 1] != start.band[i]) start.f[i] = b.lower;
        if (i + 1 == start.f.size() || start.band[i + 1] != start.band[i]) start.f[i] = b.upper;
    }
    // The lengths are 3200 and 4801, one even and one odd, so both symmetric cases are scaled: r
    // grows from 800 to 1600 and to 2401.
    for (std::int32_t length : {2 * spec.length, 3 * spec.length + 1}) {
        const Problem longer = problem_with_length(shorter, length);
        std::vector<std::int32_t> counts;
        scaled_counts(longer, start, counts);
        Reference ref;
        // The reference is given its r+1 places before scaled_reference is called with it.
        ref.f.assign(static_cast<std::size_t>(longer.r) + 1, 0.0);
        ref.band.assign(ref.f.size(), 0);
        scaled_reference(longer, start, counts, ref);
        for (std::size_t i = 0; i < ref.f.size(); ++i) {
            const LongBand& b = spec.bands[static_cast<std::size_t>(ref.band[i])];
            for (double edge : {b.lower, b.upper}) {
                // Exact comparison of cosines is intended: two frequencies with the same rounded
                // cosine are one abscissa to the exchange, even if their own bits differ.
                if (abscissa(ref.f[i]) == abscissa(edge)) {
                    EXPECT_EQ(ref.f[i], edge) << length << " taps, point " << i;
                }
            }
            if (i > 0) {
                // Cosine falls as f goes from 0 to 1/2, so the abscissas must fall strictly. Two
                // equal ones would put a zero difference into the interpolation's denominators.
                EXPECT_LT(abscissa(ref.f[i]), abscissa(ref.f[i - 1])) << length << " taps, point " << i;
            }
        }
    }
}

TEST(LongDesign, InvalidSpecificationsSayWhy) {
    const LongSpec good = check::lowpass(101, 0.2, 0.05);
    // Seven copies of a valid lowpass, each damaged in one place below, so the rejection can come
    // only from that change.
    std::vector<LongSpec> bad(7, good);
    bad[0].length = 2;
    bad[1].bands.clear();
    bad[2].bands[1].lower = 0.1;                 // overlaps the first band
    bad[3].bands[1].weight = 0.0;
    bad[4].bands[0].upper = 0.6;
    bad[5].tolerance = 0.0;
    // NaN compares false with everything, so an ordinary range test can let it through; it needs
    // to be caught in its own right.
    bad[6].bands[0].value = NAN;
    for (const LongSpec& s : bad) {
        const LongResult r = design_long(s);
        EXPECT_EQ(r.status, LongStatus::InvalidSpec);
        EXPECT_FALSE(r.reason.empty());
        // An invalid specification yields no taps at all, unlike a result below the precision
        // floor.
        EXPECT_TRUE(r.taps.empty());
    }
}

TEST(LongDesign, DegenerateLayoutsSayWhy) {
    // These edges are in range, but the response can't follow them. An antisymmetric sum of sines
    // is 0 at f = 0, and for odd length also at f = 1/2, where the sines fall on whole multiples
    // of pi. A symmetric response of even length is 0 at f = 1/2, so it can't have gain 1 there.
    const std::vector<LongSpec> degenerate = {
        make(101, LongKind::Gains, {{0, 0.2, 1, 1}, {0.2, 0.5, 0, 1}}),     // bands touch
        make(101, LongKind::Hilbert, {{0, 0.45, 1, 1}}),                    // asks for 1 at f = 0
        make(101, LongKind::Differentiator, {{0, 0.5, 1, 1}}),              // odd length: 0 at f = 1/2
        make(100, LongKind::Gains, {{0, 0.2, 0, 1}, {0.25, 0.5, 1, 1}}),    // even highpass
    };
    for (const LongSpec& s : degenerate) {
        const LongResult r = design_long(s);
        EXPECT_EQ(r.status, LongStatus::Degenerate) << r.reason;
        EXPECT_FALSE(r.reason.empty());
    }
}

TEST(LongDesign, AZeroOptimumIsBelowTheFloor) {
    // Both bands ask for 0, which the all-zero filter meets with no error. There are then no
    // extrema to alternate, and the engine must report the floor and return exact zeros.
    const LongResult r = design_long(make(101, LongKind::Gains, {{0, 0.2, 0, 1}, {0.3, 0.5, 0, 1}}));
    EXPECT_EQ(r.status, LongStatus::BelowPrecisionFloor);
    ASSERT_EQ(r.taps.size(), 101u);
    for (double h : r.taps) EXPECT_EQ(h, 0.0);
}

TEST(LongDesign, AnUnboundedRegionBesideTheBandsIsDegenerate) {
    // An even-length lowpass whose stopband ends at 0.4: between 0.4 and 1/2
    // nothing bounds the response. The optima of 40 and 60 taps (checked by
    // the alternation theorem) show it growing there about exponentially
    // with the length; continued to 160 taps, the last bits of the taps
    // alone would move the bands' response by more than the error.
    const auto spec = [](std::int32_t n) { return make(n, LongKind::Gains, {{0, 0.2, 1, 1}, {0.22, 0.4, 0, 1}}); };
    double peak[2] = {0, 0}, error[2] = {0, 0};
    const std::int32_t lengths[2] = {40, 60};
    for (int i = 0; i < 2; ++i) {
        const LongResult r = design_long(spec(lengths[i]));
        ASSERT_EQ(r.status, LongStatus::Converged) << r.reason;
        const check::Figures f = check::check_design(spec(lengths[i]), r.taps);
        // The growth is measured on true optima only; a design short of the optimum would make the
        // extrapolation meaningless.
        ASSERT_GE(f.alternations, f.terms + 1);
        error[i] = f.max_error;
        // Samples the region from the stopband's end to 1/2 in steps of 0.0001 and keeps the
        // largest magnitude.
        for (double x = 0.4; x <= 0.5; x += 1e-4) peak[i] = std::max(peak[i], std::fabs(check::amplitude(r.taps, false, x)));
    }
    // The growth rate per tap on a logarithmic scale, taken over 20 taps. If the peak grew tenfold
    // from 40 to 60 taps, the 100 further taps would multiply it by 10 to the fifth.
    const double per_tap = std::log(peak[1] / peak[0]) / (lengths[1] - lengths[0]);
    const double peak_160 = peak[1] * std::exp(per_tap * (160 - lengths[1]));
    // The left side is how far a change in the last bit of taps this large can move the response.
    // The 60-tap error serves as the bound because 160 taps can't do worse: the 60 taps with 50
    // zeros on either side are already such a filter.
    ASSERT_GT(std::numeric_limits<double>::epsilon() * peak_160, error[1]) << "peaks " << peak[0] << ", " << peak[1];

    const LongResult r = design_long(spec(160));
    EXPECT_EQ(r.status, LongStatus::Degenerate) << r.reason;
    // The wording is part of the test: this layout must be refused for its gap, not for another
    // kind of degeneracy.
    EXPECT_NE(r.reason.find("between the bands"), std::string::npos) << r.reason;
    EXPECT_TRUE(r.taps.empty());
}

TEST(LongDesign, ShortFiltersToo) {
    // Both parities are covered, with r running from 2 at 3 taps to 6 at 12 taps, so as few as
    // three alternations are demanded.
    for (std::int32_t n = 3; n <= 12; ++n) {
        const LongSpec s = check::lowpass(n, 0.1, 0.2, 1.0);
        const LongResult r = design_long(s);
        ASSERT_EQ(r.status, LongStatus::Converged) << n << ": " << r.reason;
        const check::Figures f = check::check_design(s, r.taps);
        EXPECT_GE(f.alternations, f.terms + 1) << n;
    }
}

TEST(LongAdapter, TakesThePackagesSpecification) {
    FilterSpec spec;
    spec.response_kind = RESPONSE_PIECEWISE_CONSTANT;
    spec.sampling_khz = 48.0f;
    spec.band_count = 2;
    // The arrays count from 1 and entry 0 is a filler: band 1 lies between edges 1 and 2, band 2
    // between edges 3 and 4, in kilohertz.
    spec.edges = {0, 0, 9.6f, 10.08f, 24.0f};
    spec.values = {0, 1, 0};
    spec.ripples = {0, 0.01f, 0.001f};
    spec.length = 301;
    const LongSpec s = long_spec_from_filter_spec(spec);
    ASSERT_EQ(s.bands.size(), 2u);
    EXPECT_EQ(s.length, 301);
    // The expected value divides the float 9.6f in double, so it carries the float's rounding; 9.6
    // / 48.0 would differ by far more than this comparison allows.
    EXPECT_DOUBLE_EQ(s.bands[0].upper, 9.6f / 48.0);
    EXPECT_DOUBLE_EQ(s.bands[1].lower, 10.08f / 48.0);
    EXPECT_DOUBLE_EQ(s.bands[1].upper, 0.5);
    // For gains the weight is the reciprocal of the ripple: 0.01 and 0.001 give about 100 and
    // 1000, so the stopband counts ten times as much.
    EXPECT_DOUBLE_EQ(s.bands[0].weight, 1.0 / 0.01f);
    EXPECT_DOUBLE_EQ(s.bands[1].weight, 1.0 / 0.001f);
    EXPECT_EQ(long_tap_scale(spec), 1.0);

    // The same object is refilled, and the sampling frequency of 48 kHz stays in force for what
    // follows.
    spec.response_kind = RESPONSE_DIFFERENTIATOR;
    spec.band_count = 1;
    spec.edges = {0, 0, 24.0f};
    spec.values = {0, 1.0f};
    spec.ripples = {0, 0.05f};
    spec.length = 100;
    const LongSpec d = long_spec_from_filter_spec(spec);
    EXPECT_EQ(d.kind, LongKind::Differentiator);
    // Here the ripple entry is used directly as the weight, 0.05 and not 1/0.05 = 20.
    EXPECT_DOUBLE_EQ(d.bands[0].weight, 0.05f);
    // The slope is per kilohertz while the engine works in f = F/48, so an amplitude of slope
    // times F is 48 times the slope times f.
    EXPECT_EQ(long_tap_scale(spec), 48.0);
    const LongResult plain = design_long(d);
    const LongResult scaled = design_long_filter(spec);
    ASSERT_EQ(plain.taps.size(), scaled.taps.size());
    // Exact equality pins the scaling to a single multiplication of the finished taps, with the
    // same design underneath.
    for (std::size_t i = 0; i < plain.taps.size(); ++i) EXPECT_EQ(scaled.taps[i], plain.taps[i] * 48.0);

    spec.response_kind = RESPONSE_HILBERT;
    // The ripple of 0.05 is still set, yet the weight is 1: for a Hilbert transformer with one
    // band the entry has no influence.
    EXPECT_EQ(long_spec_from_filter_spec(spec).bands[0].weight, 1.0);
}

}  // namespace
}  // namespace pmfir::longfir
