#include "plot/plot_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "design/design.h"
#include "design/response.h"
#include "platform/cp437.h"
#include "platform/graphics_present.h"
#include "plot/axes.h"
#include "plot/hard_copy.h"
#include "plot/hard_copy_dump.h"
#include "plot/plot_text.h"
#include "plot/raster.h"
#include "support/designs.h"
#include "support/snapshot_rows.h"
#include "support/support.h"

namespace pmfir {
namespace {

using Dots = std::set<std::pair<int, int>>;  // pixel positions (x, y)

bool dot(const Session& s, int x, int y) { return read_dot(s, x, CANVAS_HEIGHT - 1 - y) == 1; }

// The dots of the canvas with x_lo <= x <= x_hi and y_lo <= y <= y_hi.
Dots dots_in(const Session& s, int x_lo, int x_hi, int y_lo, int y_hi) {
    Dots out;
    for (int y = std::max(y_lo, 0); y <= std::min(y_hi, CANVAS_HEIGHT - 1); ++y)
        for (int x = std::max(x_lo, 0); x <= std::min(x_hi, CANVAS_WIDTH - 1); ++x)
            if (dot(s, x, y)) out.insert({x, y});
    return out;
}

bool contains(const Dots& all, const Dots& part) {
    return std::includes(all.begin(), all.end(), part.begin(), part.end());
}

// What a title draws on its own.
Dots title_alone(const char* text, std::int32_t kind) {
    auto scratch = std::make_unique<Session>();
    begin_plot(*scratch);
    plot_title(*scratch, text, kind);
    return dots_in(*scratch, 0, CANVAS_WIDTH - 1, 0, CANVAS_HEIGHT - 1);
}

// What a number label draws on its own at (X, Y) inches.
Dots label_alone(float X, float Y, float value, std::int32_t decimals) {
    auto scratch = std::make_unique<Session>();
    begin_plot(*scratch);
    plot_number(*scratch, X, Y, 0.07f / 0.36f, value, 0.0f, decimals);
    return dots_in(*scratch, 0, CANVAS_WIDTH - 1, 0, CANVAS_HEIGHT - 1);
}

// The x-axis label positions in inches: 236/102.4 for the first, then five
// equal steps to 846/102.4, added one after the other.
float x_label_inches(int k) {
    const float x0 = 236.0f / 102.4f;
    const float dx = (846.0f / 102.4f - x0) / 5.0f;
    float x = x0;
    for (int j = 0; j < k; ++j) x += dx;
    return x;
}
constexpr float X_LABEL_Y = 34.0f / 102.4f;

// Figures of the pictures, worked out by hand from the plotting rules (a
// plot unit X is pixel column trunc(0.586 X), a unit Y pixel row
// trunc(0.24 Y) with the factor stored just below 0.24).
//
// The columns of samples of a 501-point curve: sample i at
// X = trunc(250 + (i - 1) * 600 / 500).
constexpr int SAMPLE_2_COLUMN = 147;      // X 251
constexpr int SAMPLE_100_COLUMN = 215;    // X 368 (368.8)
constexpr int SAMPLE_101_COLUMN = 216;    // X 370
constexpr int SAMPLE_200_COLUMN = 285;    // X 488 (488.8)
constexpr int SAMPLE_201_COLUMN = 287;    // X 490
constexpr int SAMPLE_251_COLUMN = 322;    // X 550, the middle
constexpr int SAMPLE_500_COLUMN = 496;    // X 848 (848.8)
// The frame's bottom and top rows (Y 74 and 674).
constexpr int FRAME_BOTTOM = 17;
constexpr int FRAME_TOP = 161;
// The vertical grid lines of five x intervals, X 370, 490, 610 and 730.
constexpr int GRID_COLUMNS[] = {216, 287, 357, 427};

// The box around the dots of a piece of the canvas.
struct Box {
    int x_min = CANVAS_WIDTH, x_max = -1, y_min = CANVAS_HEIGHT, y_max = -1;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "x " << b.x_min << ".." << b.x_max << ", y " << b.y_min << ".." << b.y_max;
}
Box box_of(const Dots& dots) {
    Box b;
    for (const auto& [x, y] : dots) {
        b.x_min = std::min(b.x_min, x);
        b.x_max = std::max(b.x_max, x);
        b.y_min = std::min(b.y_min, y);
        b.y_max = std::max(b.y_max, y);
    }
    return b;
}

// Where the titles stand: a top title (size 2, 14 pixels a character, the
// last two columns empty) starts at X trunc(550 - (14 / 0.58) n / 2), Y 700
// (row 167) and is 14 rows high; an x-axis title (size 1) starts at
// X trunc(550 - (7 / 0.58) n / 2), Y 1 (row 0), 7 rows high. Every title here
// ends on a glyph whose last column has dots.
constexpr Box TOP_MAGNITUDE{194, 194 + 18 * 14 - 5, 167, 180};       // X 332, 18 characters
constexpr Box TOP_LOG_MAGNITUDE{166, 166 + 22 * 14 - 5, 167, 180};   // X 284, 22 characters
constexpr Box TOP_UNIT_SAMPLE{180, 180 + 20 * 14 - 5, 167, 180};     // X 308, 20 characters
constexpr Box X_AXIS_FREQUENCY{244, 244 + 22 * 7 - 3, 0, 6};        // X 417, 22 characters
constexpr Box X_AXIS_TIME{251, 251 + 20 * 7 - 3, 0, 6};             // X 429, 20 characters
// The y-axis title DECIBELS: from pixel (64, 61) upwards, columns 58 .. 64.
constexpr Box Y_AXIS_DECIBELS{58, 64, 61, 114};

// Lowpass, edges 0, 1, 2, 5 kHz at 10 kHz, gains 1 and 0, ripples 0.01 and
// 0.001.
FilterSpec lowpass_spec(std::int32_t length = 31) {
    return test::make_spec(LOWPASS, 10.0f, {0.0f, 1.0f, 2.0f, 5.0f}, {1.0f, 0.0f}, {0.01f, 0.001f}, length);
}

// A specification of the given type at 10 kHz.
FilterSpec classical(std::int32_t type, const std::vector<float>& edges, const std::vector<float>& values,
                     const std::vector<float>& ripples) {
    return test::make_spec(type, 10.0f, edges, values, ripples);
}

double db(double v) { return 20.0 * std::log10(v); }

// ---------------------------------------------------------------------------
// Staircase bounds of the classical types.

TEST(Staircase, LowpassExampleFullBand) {
    const FilterSpec spec = lowpass_spec();
    // Upper: the gain falls, so the step sits at the stopband edge 2 kHz.
    const Staircase upper = staircase_bound(spec, PLOT_MAGNITUDE, 0.0f, 5.0f, true);
    EXPECT_EQ(upper.idx[1], 1);
    EXPECT_EQ(upper.idx[2], 201);
    EXPECT_EQ(upper.idx[3], 501);
    EXPECT_EQ(upper.v[1], 1.01f);
    EXPECT_EQ(upper.v[2], 0.001f);
    // Lower: the step sits at the passband edge 1 kHz; 0 - 0.001 is floored.
    const Staircase lower = staircase_bound(spec, PLOT_MAGNITUDE, 0.0f, 5.0f, false);
    EXPECT_EQ(lower.idx[2], 101);
    EXPECT_EQ(lower.idx[3], 501);
    EXPECT_EQ(lower.v[1], 0.99f);
    EXPECT_EQ(lower.v[2], 0.00001f);

    const ResponseCurve zu = bound_curve(spec, PLOT_MAGNITUDE, 0.0f, 5.0f, 1.2f, 0.0f, true);
    const ResponseCurve zl = bound_curve(spec, PLOT_MAGNITUDE, 0.0f, 5.0f, 1.2f, 0.0f, false);
    for (int i = 1; i <= 501; ++i) {
        EXPECT_EQ(zu[i], i <= 200 ? 1.01f : 0.001f) << i;
        EXPECT_EQ(zl[i], i <= 100 ? 0.99f : 0.00001f) << i;
    }
}

TEST(Staircase, LowpassExampleInDecibels) {
    const FilterSpec spec = lowpass_spec();
    const Staircase upper = staircase_bound(spec, PLOT_LOG_MAGNITUDE, 0.0f, 5.0f, true);
    const Staircase lower = staircase_bound(spec, PLOT_LOG_MAGNITUDE, 0.0f, 5.0f, false);
    EXPECT_EQ(upper.idx[2], 201);
    EXPECT_EQ(lower.idx[2], 101);
    EXPECT_NEAR(upper.v[1], db(1.01), 1e-5);  // about 0.0864
    EXPECT_NEAR(upper.v[2], -60.0, 1e-4);
    EXPECT_NEAR(lower.v[1], db(0.99), 1e-5);  // about -0.0873
    EXPECT_NEAR(lower.v[2], -100.0, 1e-4);
}

TEST(Staircase, StepEdgeKeepsTheHigherLevelAboveAndTheLowerBelow) {
    struct Case {
        const char* name;
        FilterSpec spec;
        std::vector<std::int32_t> upper_idx, lower_idx;  // idx(2 .. B+1)
    };
    const std::vector<Case> cases = {
        // Rising gain: the upper bound steps at the stopband's upper edge,
        // the lower bound at the passband's lower edge.
        {"highpass", classical(HIGHPASS, {0, 1, 2, 5}, {0, 1}, {0.001f, 0.01f}), {101, 501}, {201, 501}},
        {"bandpass", classical(BANDPASS, {0, 1, 1.5f, 3, 3.5f, 5}, {0, 1, 0}, {0.001f, 0.01f, 0.001f}),
         {101, 351, 501}, {151, 301, 501}},
        {"bandstop", classical(BANDSTOP, {0, 1, 1.5f, 3, 3.5f, 5}, {1, 0, 1}, {0.01f, 0.001f, 0.01f}),
         {151, 301, 501}, {101, 351, 501}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Staircase upper = staircase_bound(c.spec, PLOT_MAGNITUDE, 0.0f, 5.0f, true);
        const Staircase lower = staircase_bound(c.spec, PLOT_MAGNITUDE, 0.0f, 5.0f, false);
        for (std::size_t b = 0; b < c.upper_idx.size(); ++b) {
            EXPECT_EQ(upper.idx[b + 2], c.upper_idx[b]) << "band " << b + 1;
            EXPECT_EQ(lower.idx[b + 2], c.lower_idx[b]) << "band " << b + 1;
        }
    }
}

TEST(Staircase, SingleIndexBandsAtTheEndsOfAnExplodedRange) {
    const FilterSpec spec = lowpass_spec();
    // From 1.5 kHz the lower bound's step edge (1 kHz) lies before the range:
    // band 1 gets index 1 alone and band 2 overwrites it.
    const Staircase lower = staircase_bound(spec, PLOT_MAGNITUDE, 1.5f, 5.0f, false);
    EXPECT_EQ(lower.idx[2], 1);
    EXPECT_EQ(lower.idx[3], 501);
    const ResponseCurve zl = bound_curve(spec, PLOT_MAGNITUDE, 1.5f, 5.0f, 1.2f, 0.0f, false);
    EXPECT_EQ(zl[1], 0.00001f);
    EXPECT_EQ(zl[501], 0.00001f);
    // The upper bound steps at 2 kHz: 1 + 0.5 * 500 / 3.5 = 72.4.
    EXPECT_EQ(staircase_bound(spec, PLOT_MAGNITUDE, 1.5f, 5.0f, true).idx[2], 72);

    // Up to 0.5 kHz every step edge lies beyond the range: both bands get
    // 501, so the last point ends with the last band's value.
    const ResponseCurve zu = bound_curve(spec, PLOT_MAGNITUDE, 0.0f, 0.5f, 1.2f, 0.0f, true);
    EXPECT_EQ(zu[1], 1.01f);
    EXPECT_EQ(zu[500], 1.01f);
    EXPECT_EQ(zu[501], 0.001f);
}

TEST(FillStaircase, BothEndsIncludedLaterBandsWin) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> idx;  // idx(1..B+1), entry 0 unused
        std::vector<float> expected;    // Z(1..10), 0 = untouched
    };
    const std::vector<float> v = {0.0f, 1.0f, 2.0f};  // v(1), v(2)
    const std::vector<Case> cases = {
        {"shared end", {0, 1, 4, 10}, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
        {"single first index", {0, 1, 1, 10}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"single last index", {0, 1, 10, 10}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
        {"empty range", {0, 5, 3, 10}, {0, 0, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"indices off the curve", {0, -7, 3, 99}, {1, 1, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        std::vector<float> Z(11, 0.0f);
        fill_staircase(Z, c.idx, v, 2);
        EXPECT_EQ(std::vector<float>(Z.begin() + 1, Z.end()), c.expected) << c.name;
        EXPECT_EQ(Z[0], 0.0f) << c.name;
    }
}

TEST(FindBand, EdgesBelongToTheBandAndGapsFindNothing) {
    const FilterSpec spec =
        classical(MULTIBAND, {0, 1, 2, 3, 4, 4.5f}, {1.0f, 0.0f, 0.5f}, {0.1f, 0.01f, 0.05f});
    struct Case {
        float f;
        bool found;
        float value;
    };
    const std::vector<Case> cases = {
        {-0.5f, false, 0}, {0.0f, true, 1.0f}, {1.0f, true, 1.0f},  {1.5f, false, 0}, {2.0f, true, 0.0f},
        {3.0f, true, 0.0f}, {4.25f, true, 0.5f}, {4.5f, true, 0.5f}, {4.75f, false, 0},
    };
    for (const Case& c : cases) {
        const BandLookup band = find_band(spec, c.f);
        EXPECT_EQ(band.found, c.found) << c.f;
        if (c.found) {
            EXPECT_EQ(band.value, c.value) << c.f;
        }
    }
    EXPECT_EQ(find_band(spec, 2.5f).ripple, 0.01f);
}

// ---------------------------------------------------------------------------
// Per-point bounds of multiband, differentiator and Hilbert transformer.

TEST(PointBounds, DifferentiatorLinesThroughTheOrigin) {
    const FilterSpec spec = classical(DIFFERENTIATOR, {0, 4}, {2.0f}, {0.1f});
    const float y_max = 12.0f, y_min = -1.0f;
    const ResponseCurve zu = bound_curve(spec, PLOT_MAGNITUDE, 0.0f, 5.0f, y_max, y_min, true);
    const ResponseCurve zl = bound_curve(spec, PLOT_MAGNITUDE, 0.0f, 5.0f, y_max, y_min, false);
    // At 0 kHz both lines pass through 0, which is floored.
    EXPECT_EQ(zu[1], 0.00001f);
    EXPECT_EQ(zl[1], 0.00001f);
    for (int i = 2; i <= 400; ++i) {
        const double f = (i - 1) * 0.01;
        EXPECT_NEAR(zu[i], 2.2 * f, 1e-4) << i;
        EXPECT_NEAR(zl[i], 1.8 * f, 1e-4) << i;
    }
    for (int i = 402; i <= 501; ++i) {
        EXPECT_EQ(zu[i], y_max) << i;
        EXPECT_EQ(zl[i], y_min) << i;
    }
    const ResponseCurve zdb = bound_curve(spec, PLOT_LOG_MAGNITUDE, 0.0f, 5.0f, 20.0f, -100.0f, true);
    EXPECT_NEAR(zdb[1], -100.0, 1e-4);
    EXPECT_NEAR(zdb[101], db(2.2), 1e-3);
    EXPECT_EQ(zdb[501], 20.0f);
}

TEST(PointBounds, HilbertAndMultibandBands) {
    const FilterSpec hilbert = classical(HILBERT_TRANSFORMER, {0.5f, 4.5f}, {1.0f}, {0.01f});
    const ResponseCurve hu = bound_curve(hilbert, PLOT_MAGNITUDE, 0.0f, 5.0f, 1.2f, 0.0f, true);
    const ResponseCurve hl = bound_curve(hilbert, PLOT_MAGNITUDE, 0.0f, 5.0f, 1.2f, 0.0f, false);
    EXPECT_EQ(hu[1], 1.2f);
    EXPECT_EQ(hl[1], 0.0f);
    EXPECT_EQ(hu[251], 1.01f);
    EXPECT_EQ(hl[251], 0.99f);
    EXPECT_EQ(hu[501], 1.2f);

    const FilterSpec multi =
        classical(MULTIBAND, {0, 1, 2, 3, 4, 4.5f}, {1.0f, 0.0f, 0.5f}, {0.1f, 0.01f, 0.05f});
    const ResponseCurve mu = bound_curve(multi, PLOT_MAGNITUDE, 0.0f, 5.0f, 1.2f, 0.0f, true);
    const ResponseCurve ml = bound_curve(multi, PLOT_MAGNITUDE, 0.0f, 5.0f, 1.2f, 0.0f, false);
    EXPECT_EQ(mu[51], 1.1f);       // 0.5 kHz
    EXPECT_EQ(mu[151], 1.2f);      // 1.5 kHz: between the bands
    EXPECT_EQ(ml[151], 0.0f);
    EXPECT_EQ(mu[251], 0.01f);     // 2.5 kHz
    EXPECT_EQ(ml[251], 0.00001f);  // 0 - 0.01, floored
    EXPECT_EQ(ml[436], 0.45f);     // 4.35 kHz
    EXPECT_EQ(mu[491], 1.2f);      // 4.9 kHz: beyond the last band

    // A bound that equals the frame edge is taken as the frame edge: it is
    // not converted to decibels.
    const ResponseCurve edge = bound_curve(multi, PLOT_LOG_MAGNITUDE, 0.0f, 5.0f, 1.1f, -100.0f, true);
    EXPECT_EQ(edge[51], 1.1f);
    EXPECT_NEAR(edge[251], -40.0, 1e-4);
}

// ---------------------------------------------------------------------------
// Exploded-view range.

TEST(ExplodedRange, ClampedAndRoundedToThousandths) {
    struct Case {
        float lower, upper;
        float left, right;
        bool consistent;
    };
    const std::vector<Case> cases = {
        {1.00049f, 2.0f, 1.0f, 2.0f, true},
        {2.0f, 2.0004f, 2.0f, 2.0f, false},  // equal after rounding
        {-1.0f, 7.0f, 0.0f, 5.0f, true},     // clamped to the band
        {3.0f, 1.0f, 3.0f, 1.0f, false},     // reversed
        {0.0005f, 0.0015f, 0.001f, 0.002f, true},  // halves go up
        {6.0f, 8.0f, 6.0f, 5.0f, false},     // both beyond the Nyquist frequency
        {-5.0f, -1.0f, 0.0f, -0.999f, false},  // both negative; halves go toward zero
    };
    for (const Case& c : cases) {
        const ExplodedRange r = exploded_range(c.lower, c.upper, 5.0f);
        EXPECT_EQ(r.left, c.left) << c.lower << " .. " << c.upper;
        EXPECT_EQ(r.right, c.right) << c.lower << " .. " << c.upper;
        EXPECT_EQ(r.consistent, c.consistent) << c.lower << " .. " << c.upper;
    }
    EXPECT_TRUE(is_full_band(lowpass_spec(), 0.0f, 5.0f));
    EXPECT_FALSE(is_full_band(lowpass_spec(), 0.0f, 4.999f));

    // Edges too large for the thousandths become infinite: an infinite lower
    // edge is never consistent.
    EXPECT_FALSE(exploded_range(3e38f, 3e38f, 3e38f).consistent);
    EXPECT_FALSE(exploded_range(0.0f, -1e38f, 5.0f).consistent);
}

// ---------------------------------------------------------------------------
// The numbers written over a picture.

TEST(Evaluation, LineLayoutAndOverflow) {
    EXPECT_EQ(evaluation_line(1.0f, 0.0f), "H(F) =    1.000 AT F=     .000 (KH\\)");
    EXPECT_EQ(evaluation_line(0.00049f, 2.5f), "H(F) =     .000 AT F=    2.500 (KH\\)");
    EXPECT_EQ(evaluation_line(0.5f, 1e38f), "H(F) =     .500 AT F= ******** (KH\\)");
    EXPECT_EQ(evaluation_line(0.5f, -1e38f), "H(F) =     .500 AT F= ******** (KH\\)");
    EXPECT_EQ(evaluation_line(0.5f, -12.25f), "H(F) =     .500 AT F=  -12.250 (KH\\)");
}

TEST(UnitSampleSpan, TimeAxisEnd) {
    EXPECT_FLOAT_EQ(unit_sample_span(6, 10.0f), 1.1f);  // 11 taps
    EXPECT_FLOAT_EQ(unit_sample_span(5, 10.0f), 0.9f);  // 10 taps
    EXPECT_TRUE(std::isfinite(unit_sample_span(65, 1e-30f)));
    EXPECT_TRUE(std::isinf(unit_sample_span(65, 0.0f)));
}

// ---------------------------------------------------------------------------
// Pictures and the dialogue.

struct PlotMenuTest : ::testing::Test {
    std::unique_ptr<Session> session = std::make_unique<Session>();
    Session& s = *session;

    void SetUp() override {
        s.console.io.input = InputKind::Script;
        s.console.display_type = DISPLAY_COLOUR;
        s.settings.printer_type = PRINTER_NONE;
    }

    void design(const FilterSpec& spec) {
        s.spec = spec;
        take_design(design_filter(s.spec), s.spec, s.result, s.pi);
        evaluate_response_table(s.spec, s.result, s.pi);
    }

    void full_band() {
        s.plot.range_left = 0.0f;
        s.plot.range_right = s.spec.nyquist_khz;
    }

    void input(std::vector<std::string> lines) {
        s.console.io.script = std::move(lines);
        s.console.io.script_pos = 0;
        s.console.io.in_eof = false;
        s.console.io.in_buffer.clear();
        s.console.end_of_input = false;
    }

    std::string text_row(int r) const {
        std::string out;
        for (int c = 0; c < SCREEN_COLS; ++c) out.push_back(static_cast<char>(s.console.screen.text.at(r, c).ch));
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    bool screen_shows(const std::string& text) const {
        for (int r = 0; r < SCREEN_ROWS; ++r)
            if (text_row(r).find(text) != std::string::npos) return true;
        return false;
    }

    // Every dot of a horizontal run at pixel row y.
    bool run_at(int x_from, int x_to, int y) const {
        for (int x = x_from; x <= x_to; ++x)
            if (!dot(s, x, y)) return false;
        return true;
    }

    // The first and last column of the highest dots inside the frame, the
    // grid's columns left out.
    std::pair<int, int> highest_curve_columns() const {
        for (int y = FRAME_TOP - 1; y > FRAME_BOTTOM; --y) {
            Dots row = dots_in(s, 147, 497, y, y);
            for (int x : GRID_COLUMNS) row.erase({x, y});
            if (!row.empty()) return {row.begin()->first, row.rbegin()->first};
        }
        return {-1, -1};
    }

    void expect_frame_and_grid() const {
        // Frame corners (146, 17) and (498, 161), all four sides drawn.
        EXPECT_TRUE(run_at(146, 498, 17));
        EXPECT_TRUE(run_at(146, 498, 161));
        for (int y = 17; y <= 161; ++y) {
            EXPECT_TRUE(dot(s, 146, y)) << y;
            EXPECT_TRUE(dot(s, 498, y)) << y;
        }
        // The first vertical grid line at 370 units (column 216): a dot every
        // 15 units up from the bottom. 74 + 15k is never a multiple of 25, so
        // the row is (74 + 15k) * 0.24 rounded down.
        for (int k = 0; k <= 40; ++k) EXPECT_TRUE(dot(s, GRID_COLUMNS[0], (74 + 15 * k) * 24 / 100)) << k;
    }
};

TEST_F(PlotMenuTest, MagnitudePictureWithItsBounds) {
    design(lowpass_spec());
    full_band();
    plot_response(s, PLOT_MAGNITUDE);
    // The table runs from near 0 in the stopband to about 1.0 in the
    // passband: limits 0.0 and 1.2 in steps of 0.2, as for samples from 0.0
    // to 1.01. On that range 0.1 is 50 plot units.
    ASSERT_EQ(s.plot.y_max, 1.2f);
    ASSERT_EQ(s.plot.y_min, 0.0f);

    expect_frame_and_grid();
    // The top title alone above the frame, no y-axis title, the x-axis title
    // on the bottom rows.
    EXPECT_EQ(dots_in(s, 140, 639, 162, 191), title_alone("MAGNITUDE RESPONSE\\", TITLE_TOP));
    EXPECT_EQ(box_of(dots_in(s, 140, 639, 162, 191)), TOP_MAGNITUDE);
    EXPECT_EQ(dots_in(s, 0, 70, 0, 191), Dots{});
    EXPECT_EQ(dots_in(s, 0, 639, 0, 6), title_alone("FREQUENCY IN KILOHERTZ\\", TITLE_X_AXIS));
    EXPECT_EQ(box_of(dots_in(s, 0, 639, 0, 6)), X_AXIS_FREQUENCY);
    // x labels 0.000 and 5.0000 at the two ends.
    EXPECT_TRUE(contains(dots_in(s, 0, 639, 7, 15), label_alone(x_label_inches(0), X_LABEL_Y, 0.0f, 3)));
    EXPECT_TRUE(contains(dots_in(s, 0, 639, 7, 15), label_alone(x_label_inches(5), X_LABEL_Y, 5.0f, 4)));

    // Near 0 Hz the curve lies between its bounds, 0.99 and 1.01: Y 569 to
    // 579 (one less each after single-precision rounding), rows 136 to 138.
    EXPECT_FALSE(dots_in(s, SAMPLE_2_COLUMN, SAMPLE_2_COLUMN, 136, 138).empty());
    EXPECT_EQ(dots_in(s, SAMPLE_2_COLUMN, SAMPLE_2_COLUMN, 139, FRAME_TOP - 1), Dots{});

    // Upper bound 1.01 over points 1..200 (Y 579 or 578: row 138), lower
    // bound 0.99 over 1..100 (Y 569 or 568: row 136).
    EXPECT_TRUE(run_at(146, SAMPLE_200_COLUMN, 138));
    EXPECT_TRUE(run_at(146, SAMPLE_100_COLUMN, 136));
    // The stopband bounds 0.001 and 0.00001 over the rest of the band, both
    // on the frame's bottom (Y 74).
    EXPECT_TRUE(run_at(SAMPLE_201_COLUMN, 498, FRAME_BOTTOM));
    EXPECT_TRUE(run_at(SAMPLE_101_COLUMN, 498, FRAME_BOTTOM));
}

TEST_F(PlotMenuTest, LogMagnitudePictureWithItsBounds) {
    design(lowpass_spec());
    full_band();
    plot_response(s, PLOT_LOG_MAGNITUDE);
    // From the floor, -100 dB, to about 0.06 dB: limits -100 and 20 in steps
    // of 20. On that range a decibel is 5 plot units and 0 dB is Y 574.
    ASSERT_EQ(s.plot.y_max, 20.0f);
    ASSERT_EQ(s.plot.y_min, -100.0f);

    expect_frame_and_grid();
    EXPECT_EQ(dots_in(s, 140, 639, 162, 191), title_alone("LOG MAGNITUDE RESPONSE\\", TITLE_TOP));
    EXPECT_EQ(box_of(dots_in(s, 140, 639, 162, 191)), TOP_LOG_MAGNITUDE);
    EXPECT_EQ(dots_in(s, 0, 70, 0, 191), title_alone("DECIBELS\\", TITLE_Y_AXIS));
    EXPECT_EQ(box_of(dots_in(s, 0, 70, 0, 191)), Y_AXIS_DECIBELS);
    EXPECT_EQ(dots_in(s, 0, 639, 0, 6), title_alone("FREQUENCY IN KILOHERTZ\\", TITLE_X_AXIS));
    EXPECT_EQ(box_of(dots_in(s, 0, 639, 0, 6)), X_AXIS_FREQUENCY);

    // Near 0 Hz the curve is within 0.1 dB of 0 dB: Y 573 to 574, row 137.
    EXPECT_TRUE(dot(s, SAMPLE_2_COLUMN, 137));
    EXPECT_EQ(dots_in(s, SAMPLE_2_COLUMN, SAMPLE_2_COLUMN, 138, FRAME_TOP - 1), Dots{});

    // The bound levels: 0.086 and -0.087 dB (Y 574 and 573, both row 137),
    // -60 dB (Y 274, row 65) and -100 dB (the frame's bottom).
    EXPECT_TRUE(run_at(146, SAMPLE_200_COLUMN, 137));
    EXPECT_TRUE(run_at(146, SAMPLE_100_COLUMN, 137));
    EXPECT_TRUE(run_at(SAMPLE_201_COLUMN, 498, 65));
    EXPECT_TRUE(run_at(SAMPLE_101_COLUMN, 498, FRAME_BOTTOM));
}

TEST_F(PlotMenuTest, UnitSamplePictures) {
    struct Case {
        std::int32_t taps;
        float end_ms;
        std::pair<int, int> top_columns;
    };
    for (const Case& c : {Case{11, 1.1f, {322, 322}}, Case{10, 0.9f, {302, 341}}}) {
        SCOPED_TRACE(c.taps);
        design(lowpass_spec(c.taps));
        input({""});  // the pause in place of the hard copy question
        plot_unit_sample(s);
        EXPECT_EQ(s.console.io.script_pos, 1u);
        EXPECT_EQ(s.plot.range_left, 0.0f);
        EXPECT_FLOAT_EQ(s.plot.range_right, c.end_ms);
        ASSERT_GT(s.plot.y_max, s.plot.y_min);

        expect_frame_and_grid();
        EXPECT_EQ(dots_in(s, 140, 639, 162, 191), title_alone("UNIT SAMPLE RESPONSE\\", TITLE_TOP));
        EXPECT_EQ(box_of(dots_in(s, 140, 639, 162, 191)), TOP_UNIT_SAMPLE);
        EXPECT_EQ(dots_in(s, 0, 639, 0, 6), title_alone("TIME IN MILLISECONDS\\", TITLE_X_AXIS));
        EXPECT_EQ(box_of(dots_in(s, 0, 639, 0, 6)), X_AXIS_TIME);
        EXPECT_TRUE(contains(dots_in(s, 0, 639, 7, 15), label_alone(x_label_inches(5), X_LABEL_Y, c.end_ms, 4)));
        // The highest dots inside the frame (the grid's columns left out)
        // are the centre taps, the largest: tap 6 of 11 at X 550 (column
        // 322); taps 5 and 6 of 10 at X 516 and 583 (columns 302 and 341),
        // the line between them level. The lines into and out of the top
        // may reach its row a column or two early or leave it late.
        const auto [top_first, top_last] = highest_curve_columns();
        EXPECT_LE(top_first, c.top_columns.first);
        EXPECT_GE(top_first, c.top_columns.first - 2);
        EXPECT_GE(top_last, c.top_columns.second);
        EXPECT_LE(top_last, c.top_columns.second + 2);
    }
}

TEST_F(PlotMenuTest, ExplodedViewIsComputedFromTheCoefficients) {
    design(lowpass_spec());
    // Option 1, the pause, Y, 1.00049 .. 2.0; input ends at the next question
    // with the exploded picture on the screen.
    input({"1", "", "Y", "1.00049", "2.0"});
    EXPECT_EQ(plot_menu(s), Outcome::EndOfInput);
    EXPECT_EQ(s.plot.range_left, 1.0f);
    EXPECT_EQ(s.plot.range_right, 2.0f);
    // From about 0.99 at 1 kHz down to the stopband: limits 0.0 and 1.0 in
    // steps of 0.2. On that range 0.1 is 60 plot units.
    ASSERT_EQ(s.plot.y_max, 1.0f);
    ASSERT_EQ(s.plot.y_min, 0.0f);

    expect_frame_and_grid();
    EXPECT_EQ(dots_in(s, 140, 639, 162, 191), title_alone("MAGNITUDE RESPONSE\\", TITLE_TOP));
    EXPECT_EQ(box_of(dots_in(s, 140, 639, 162, 191)), TOP_MAGNITUDE);
    EXPECT_TRUE(contains(dots_in(s, 0, 639, 7, 15), label_alone(x_label_inches(0), X_LABEL_Y, 1.0f, 3)));
    EXPECT_TRUE(contains(dots_in(s, 0, 639, 7, 15), label_alone(x_label_inches(5), X_LABEL_Y, 2.0f, 4)));
    // The curve is the coefficients' response: at 1 kHz (the passband edge)
    // it is within the ripple of 1, at 2 kHz (the stopband edge) it is
    // small. 0.9 to 1.0 is Y 614 to 674, rows 147 to 161; below 0.05 it is
    // under Y 104, row 24.
    const float first = amplitude_response(static_cast<float>(s.pi * 1.0 / 5.0), s.result.coefficients, 31, 1);
    const float last = amplitude_response(static_cast<float>(s.pi * 2.0 / 5.0), s.result.coefficients, 31, 1);
    ASSERT_GE(first, 0.9f);
    ASSERT_LE(first, 1.0f);
    ASSERT_LT(last, 0.05f);
    EXPECT_FALSE(dots_in(s, SAMPLE_2_COLUMN, SAMPLE_2_COLUMN, 147, FRAME_TOP - 1).empty());
    EXPECT_FALSE(dots_in(s, SAMPLE_500_COLUMN, SAMPLE_500_COLUMN, FRAME_BOTTOM, 24).empty());
    // Over 1 .. 2 kHz the lower bound steps from 0.99 to the floor at once
    // (its step edge is the range's left end) and runs on the frame's
    // bottom; the upper one, 1.01 clipped to the top of the range, runs on
    // the frame's top up to 2 kHz.
    EXPECT_TRUE(run_at(147, 497, FRAME_BOTTOM));
    EXPECT_TRUE(run_at(146, SAMPLE_500_COLUMN, FRAME_TOP));
}

TEST_F(PlotMenuTest, ExplodedViewOfTheWholeBandUsesTheStoredTables) {
    design(lowpass_spec());
    // A stored table that differs from what the coefficients give.
    for (int i = 1; i <= 501; ++i) s.result.magnitude[i] = static_cast<float>(i) / 501.0f;
    input({"1", "", "Y", "-1", "7"});
    plot_menu(s);
    EXPECT_EQ(s.plot.range_left, 0.0f);
    EXPECT_EQ(s.plot.range_right, 5.0f);
    EXPECT_FALSE(screen_shows("WORKING"));

    auto fresh = std::make_unique<Session>();
    fresh->spec = s.spec;
    fresh->result = s.result;
    fresh->plot.range_left = 0.0f;
    fresh->plot.range_right = 5.0f;
    plot_response(*fresh, PLOT_MAGNITUDE);
    // Away from the console rows (the top three and the pause on row 23)
    // the two pictures agree dot for dot.
    EXPECT_EQ(dots_in(s, 0, 639, 16, 175), dots_in(*fresh, 0, 639, 16, 175));
    EXPECT_EQ(dots_in(s, 96, 639, 0, 15), dots_in(*fresh, 96, 639, 0, 15));
}

TEST_F(PlotMenuTest, MenuChoicesTruncateAndOthersShowTheMenuAgain) {
    design(lowpass_spec());
    s.console.io.capture_screens = true;
    // 0 and 5 show the menu again; 2.7 is the log picture; N at the exploded
    // view question goes back to the menu; 4 leaves.
    input({"0", "5", "2.7", "", "N", "4"});
    EXPECT_EQ(plot_menu(s), Outcome::Done);
    EXPECT_EQ(s.console.io.script_pos, 6u);
    EXPECT_EQ(s.plot.option, PLOT_TERMINATE);
    const std::vector<std::string>& screens = s.console.io.captured;
    ASSERT_EQ(screens.size(), 6u);
    const auto row = [](const std::string& screen, int r) {
        std::size_t at = 0;
        for (int k = 0; k < r; ++k) at = screen.find('\n', at) + 1;
        return screen.substr(at, screen.find('\n', at) - at);
    };
    for (std::size_t k : {0u, 1u, 2u, 5u}) {
        EXPECT_EQ(row(screens[k], 1), "** PLOT MENU **") << k;
        EXPECT_NE(screens[k].find("\n\n 1. MAGNITUDE\n 2. LOG MAGNITUDE\n 3. UNIT SAMPLE RESPONSE\n 4. TERMINATE "
                                  "PLOTTING\n\n\n OPTION DESIRED =\n"),
                  std::string::npos)
            << screens[k];
    }
    EXPECT_NE(screens[4].find("DO YOU WANT AN EXPLODED VIEW ? (Y OR N) N"), std::string::npos) << screens[4];
    EXPECT_EQ(s.plot.range_right, 5.0f);
}

TEST_F(PlotMenuTest, FollowUpAnswers) {
    design(lowpass_spec());
    struct Case {
        const char* answer;
        std::size_t lines_to_menu;  // lines read before the menu shows again
    };
    // E evaluates (frequency, Enter) and asks again; a lower-case e and an
    // empty line go back to the menu.
    for (const Case& c : {Case{"e", 3}, Case{"", 3}, Case{"x", 3}}) {
        SCOPED_TRACE(c.answer);
        input({"1", "", c.answer, "4"});
        EXPECT_EQ(plot_menu(s), Outcome::Done);
        EXPECT_EQ(s.console.io.script_pos, c.lines_to_menu + 1);
    }
    input({"1", "", "E", "1.5", "", "", "N", "4"});
    EXPECT_EQ(plot_menu(s), Outcome::Done);
    EXPECT_EQ(s.console.io.script_pos, 8u);
}

TEST_F(PlotMenuTest, EvaluateAtFrequencyWritesOverThePicture) {
    design(lowpass_spec());
    struct Case {
        const char* f;
        float f_value;
    };
    for (const Case& c : {Case{"0", 0.0f}, Case{"1.5", 1.5f}, Case{"1E38", 1e38f}, Case{"-1E38", -1e38f}}) {
        SCOPED_TRACE(c.f);
        full_band();
        plot_response(s, PLOT_MAGNITUDE);
        s.console.line_state = LineState::LINE_FRESH;
        input({c.f, ""});
        evaluate_at_frequency(s);
        EXPECT_EQ(s.console.io.script_pos, 2u);
        EXPECT_EQ(text_row(0), std::string(" FREQUENCY (KILOHERTZ) TO EVALUATE H(F) =") + c.f);
        const float h = amplitude_response(static_cast<float>(static_cast<double>(2.0f * c.f_value) * s.pi / 10.0),
                                           s.result.coefficients, 31, 1);
        EXPECT_EQ(text_row(1), evaluation_line(h, c.f_value));
        EXPECT_FALSE(h < 0.0f);  // NaN where the phases overflow: shown as asterisks
        // After the answer the cursor is back on the top row and four line
        // ends follow.
        EXPECT_EQ(s.console.screen.text.row, 3);
    }
    // At 0 kHz the lowpass passes: about 1.
    EXPECT_NEAR(response_at(s.spec, s.result, s.pi, 0.0f), 1.0, 0.02);
}

TEST_F(PlotMenuTest, InconsistentRangesAreAskedAgain) {
    design(lowpass_spec());
    s.console.io.capture_screens = true;
    // Reversed, equal after rounding, both beyond the Nyquist frequency, then
    // a good range.
    input({"2", "", "Y", "3", "1", "2.0", "2.0004", "6", "9", "0.5", "1.5"});
    EXPECT_EQ(plot_menu(s), Outcome::EndOfInput);
    EXPECT_EQ(s.console.io.script_pos, 11u);
    EXPECT_EQ(s.plot.range_left, 0.5f);
    EXPECT_EQ(s.plot.range_right, 1.5f);
    int messages = 0;
    for (const std::string& screen : s.console.io.captured) {
        std::size_t at = 0;
        int here = 0;
        while ((at = screen.find("INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER", at)) != std::string::npos) {
            ++here;
            ++at;
        }
        messages = std::max(messages, here);
    }
    EXPECT_EQ(messages, 3);
}

TEST_F(PlotMenuTest, ConstantResponseShowsTheNoticeAndNoBounds) {
    FilterSpec spec = lowpass_spec(11);
    s.spec = spec;
    s.result.coefficients.fill(0.0f);
    s.result.coefficients[6] = 0.5f;  // the centre tap alone: |A| = 0.5 everywhere
    s.result.half_length = 6;
    evaluate_response_table(s.spec, s.result, s.pi);
    for (std::int32_t option : {PLOT_MAGNITUDE, PLOT_LOG_MAGNITUDE}) {
        SCOPED_TRACE(option);
        full_band();
        plot_response(s, option);
        EXPECT_EQ(s.plot.y_max, 0.0f);
        EXPECT_EQ(s.plot.y_min, 0.0f);
        // Inside the frame there is nothing but the notice at (350, 512)
        // units, size 2: 18 characters, 248 by 14 dots from pixel (205, 122).
        Dots inside = dots_in(s, 147, 497, 18, 160);
        Dots notice = dots_in(s, 205, 452, 122, 135);
        EXPECT_FALSE(notice.empty());
        for (const auto& d : notice) inside.erase(d);
        EXPECT_EQ(inside, Dots{});
    }
    // An exploded view of it is computed, and constant too.
    s.plot.range_left = 1.0f;
    s.plot.range_right = 2.0f;
    plot_response(s, PLOT_MAGNITUDE);
    EXPECT_EQ(s.plot.y_max, 0.0f);
}

TEST_F(PlotMenuTest, HugeAndTinyRangesDoNotBreakThePictures) {
    // A sampling frequency of 1e-30 kHz: every exploded range rounds to
    // nothing, the unit sample axis is enormous.
    FilterSpec spec = lowpass_spec(11);
    spec.sampling_khz = 1e-30f;
    spec.nyquist_khz = 5e-31f;
    spec.edges = {0, 0.0f, 1e-31f, 2e-31f, 5e-31f};
    s.spec = spec;
    auto reference = std::make_unique<Session>();
    reference->spec = lowpass_spec(11);
    take_design(design_filter(reference->spec), reference->spec, reference->result, reference->pi);
    s.result = reference->result;
    s.pi = reference->pi;
    evaluate_response_table(s.spec, s.result, s.pi);

    // The exploded view can never be consistent: a notice instead of the
    // edge questions, and the way back to the menu is open.
    input({"1", "", "Y"});
    EXPECT_EQ(plot_menu(s), Outcome::EndOfInput);
    EXPECT_TRUE(screen_shows("INCONSISTENT FREQUENCY SPECIFICATION: NO EXPLODED VIEW BELOW 0.001 KHZ"));
    input({"1", "", "Y", "", "N", "4"});
    EXPECT_EQ(plot_menu(s), Outcome::Done);
    EXPECT_EQ(s.console.io.script_pos, 6u);
    // H(F) at 1e38, -1e38 and 0 kHz.
    input({"2", "", "E", "1E38", "", "", "E", "-1E38", "", "", "E", "0", "", "", "N", "3", "", "4"});
    EXPECT_EQ(plot_menu(s), Outcome::Done);
    EXPECT_EQ(s.console.io.script_pos, 18u);

    input({""});
    plot_unit_sample(s);
    EXPECT_GT(s.plot.range_right, 1e30f);
    // The x labels above 1000000 are dropped: only the first, 0.000, is drawn.
    EXPECT_EQ(dots_in(s, 96, 639, 7, 15), label_alone(x_label_inches(0), X_LABEL_Y, 0.0f, 3));

    // An exploded range 1e38 kHz wide at a Nyquist frequency of 1e38.
    s.spec = lowpass_spec(11);
    s.spec.sampling_khz = 2e38f;
    s.spec.nyquist_khz = 1e38f;
    s.spec.edges = {0, 0.0f, 2e37f, 4e37f, 1e38f};
    // 0 .. 1e38 rounds to an infinite upper edge: the computed curve is a
    // number at its first point only, which shows as constant.
    input({"1", "", "Y", "0", "1E38"});
    EXPECT_EQ(plot_menu(s), Outcome::EndOfInput);
    EXPECT_EQ(s.plot.range_left, 0.0f);
    EXPECT_TRUE(std::isinf(s.plot.range_right));
    EXPECT_EQ(s.plot.y_max, 0.0f);
    input({"1", "", "Y", "1E30", "2E30", "", "N", "4"});
    EXPECT_EQ(plot_menu(s), Outcome::Done);
}

// The characters of text row r of a canvas, read back cell by cell against
// the console's 8x8 glyphs ('~' where a cell is no glyph).
std::string glyph_row(const Canvas& canvas, int r) {
    static const Canvas glyphs = [] {
        Canvas g;
        for (int ch = 32; ch < 127; ++ch)
            draw_console_glyph(g, (ch - 32) / SCREEN_COLS, (ch - 32) % SCREEN_COLS, static_cast<unsigned char>(ch));
        return g;
    }();
    std::string out;
    for (int c = 0; c < SCREEN_COLS; ++c) {
        char found = '~';
        for (int ch = 32; ch < 127 && found == '~'; ++ch) {
            const int gr = (ch - 32) / SCREEN_COLS;
            const int gc = (ch - 32) % SCREEN_COLS;
            bool same = true;
            for (int y = 0; y < 8 && same; ++y)
                for (int x = 0; x < 8 && same; ++x)
                    same = canvas.get(c * 8 + x, r * 8 + y) == glyphs.get(gc * 8 + x, gr * 8 + y);
            if (same) found = static_cast<char>(ch);
        }
        out.push_back(found);
    }
    return out;
}

// A printed picture never carries the hard copy question: after every
// picture kind, with and without responses at a frequency first, the dump
// holds no dot where the question stood and none of its characters anywhere,
// and the H(F) line of an evaluation is printed on the row below.
TEST_F(PlotMenuTest, HardCopiesCarryNoQuestionAndKeepTheResponseLine) {
    design(lowpass_spec());
    test::TempDir dir;
    s.files.root = dir.path;
    s.settings.printer_type = 1;
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool evaluated;
    };
    const Case cases[] = {
        {"magnitude", {"1", "Y", "N", "4"}, false},
        {"magnitude after H(F)", {"1", "N", "E", "1", "", "Y", "N", "4"}, true},
        {"log magnitude", {"2", "Y", "N", "4"}, false},
        {"log magnitude after H(F)", {"2", "N", "E", "0.5", "", "Y", "N", "4"}, true},
        {"unit sample", {"3", "Y", "4"}, false},
        {"exploded view", {"1", "N", "Y", "0.5", "2", "Y", "N", "4"}, false},
        {"exploded view after H(F)", {"2", "N", "Y", "0.5", "2", "N", "E", "1.2", "", "Y", "N", "4"}, true},
        {"two evaluations", {"1", "N", "E", "1", "", "N", "E", "2", "", "Y", "N", "4"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.file("PRN"));
        input(c.lines);
        EXPECT_EQ(plot_menu(s), Outcome::Done);
        const std::string dump = test::read_file(dir.file("PRN"));
        ASSERT_EQ(dump.size(), HARD_COPY_SIZE_1);
        const Canvas printed = test::decode(dump, test::command_sets()[1]);
        int dots_at_question = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 29 * 8; ++x) dots_at_question += printed.get(x, y);
        EXPECT_EQ(dots_at_question, 0);
        for (int r = 0; r < SCREEN_ROWS; ++r) {
            const std::string row = glyph_row(printed, r);
            EXPECT_EQ(row.find("HARD"), std::string::npos) << r << ": " << row;
            EXPECT_EQ(row.find("(Y OR N)"), std::string::npos) << r << ": " << row;
        }
        if (c.evaluated) {
            EXPECT_EQ(glyph_row(printed, 1).rfind("H(F) = ", 0), 0u) << glyph_row(printed, 1);
            EXPECT_NE(glyph_row(printed, 1).find(" AT F= "), std::string::npos) << glyph_row(printed, 1);
        }
    }
}

// The rows of a braille frame as UTF-8 text.
std::vector<std::string> frame_rows(const ScreenModel& screen, const FrameMap& map) {
    const std::vector<CellLook> looks = frame_looks(screen, map);
    std::vector<std::string> rows;
    for (int r = 0; r < map.rows; ++r) {
        std::string row;
        for (int c = 0; c < map.cols; ++c) append_utf8(row, looks[static_cast<std::size_t>(r * map.cols + c)].glyph);
        rows.push_back(row);
    }
    return rows;
}

// Where a text stands in the rows: row and the byte offset, or -1.
std::pair<int, std::size_t> find_text(const std::vector<std::string>& rows, const std::string& text) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (const std::size_t at = rows[r].find(text); at != std::string::npos) return {static_cast<int>(r), at};
    return {-1, 0};
}

// A braille character with at least one dot (U+2801 .. U+28FF in UTF-8).
bool is_braille(const std::string& utf8_cell) {
    return utf8_cell.size() == 3 && utf8_cell != "\u2800" && static_cast<unsigned char>(utf8_cell[0]) == 0xE2 &&
           (static_cast<unsigned char>(utf8_cell[1]) & 0xFC) == 0xA0;
}

// In braille, and so in snapshots, a picture reads: its title, its axis
// titles and its axis numbers are characters on the rows the picture puts
// them, the curve and the frame stay braille.
TEST_F(PlotMenuTest, BraillePicturesShowTheirLetteringAsText) {
    design(lowpass_spec());
    struct Case {
        std::int32_t option;
        std::vector<std::string> rows_80;  // texts in order down the 80x25 screen
        std::vector<std::string> across;   // one row of them, left to right
    };
    const Case cases[] = {
        {PLOT_MAGNITUDE,
         {"MAGNITUDE RESPONSE", "1.2", "1.0", "0.8", "0.6", "0.4", "0.2", "0.0", "FREQUENCY IN KILOHERTZ"},
         {"0.000", "1.0000", "2.0000", "3.0000", "4.0000", "5.0000"}},
        {PLOT_LOG_MAGNITUDE, {"LOG MAGNITUDE RESPONSE", "FREQUENCY IN KILOHERTZ"},
         {"0.000", "1.0000", "2.0000", "3.0000", "4.0000", "5.0000"}},
        {PLOT_UNIT_SAMPLE, {"UNIT SAMPLE RESPONSE", "TIME IN MILLISECONDS"},
         {"0.000", "0.6200", "1.2400", "1.8600", "2.4800", "3.1000"}},  // 31 taps: 3.1 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        full_band();
        if (c.option == PLOT_UNIT_SAMPLE) {
            input({""});
            plot_unit_sample(s);
        } else {
            plot_response(s, c.option);
        }
        const std::vector<std::string> snapshot = test::snapshot_rows(snapshot_text(s.console.screen));
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(wide ? "160x50" : "80x25");
            const std::vector<std::string> rows = wide ? frame_rows(s.console.screen, braille_frame(true)) : snapshot;
            int last_row = -1;
            for (const std::string& text : c.rows_80) {
                const auto [row, at] = find_text(rows, text);
                EXPECT_GT(row, last_row) << text;
                last_row = row;
            }
            const auto [numbers_row, first_at] = find_text(rows, c.across.front());
            ASSERT_GE(numbers_row, 0);
            std::size_t at = first_at;
            for (const std::string& number : c.across) {
                const std::size_t found = rows[static_cast<std::size_t>(numbers_row)].find(number, at);
                EXPECT_NE(found, std::string::npos) << number;
                at = found == std::string::npos ? at : found + number.size();
            }
            // The frame's left edge (canvas column 146) is braille all the way
            // down from the row under the title to the numbers.
            const int dots = wide ? 4 : 8;
            const int col = 146 / dots;
            for (int y = 40 / dots; y <= 180 / dots; ++y) {
                const std::string& row = rows[static_cast<std::size_t>(y)];
                std::size_t byte = 0;
                for (int k = 0; k < col; ++k) byte += static_cast<unsigned char>(row[byte]) >= 0xE0 ? 3 : 1;
                const std::string cell = row.substr(byte, static_cast<unsigned char>(row[byte]) >= 0xE0 ? 3 : 1);
                EXPECT_TRUE(is_braille(cell)) << y << ": " << row;
            }
        }
        // The log picture's y-axis title reads down a column.
        if (c.option == PLOT_LOG_MAGNITUDE) {
            const std::vector<CellLook> looks = frame_looks(s.console.screen, braille_frame(false));
            std::u32string column;
            for (int r = 0; r < SCREEN_ROWS; ++r)
                column.push_back(looks[static_cast<std::size_t>(r * SCREEN_COLS + 7)].glyph);
            EXPECT_NE(column.find(U"DECIBELS"), std::u32string::npos);
        }
    }
}

// At 160x50 console text over a picture stands in consecutive cells, the
// cursor after it.
TEST_F(PlotMenuTest, PromptsAt160x50SitInConsecutiveCells) {
    design(lowpass_spec());
    full_band();
    plot_response(s, PLOT_MAGNITUDE);
    s.settings.printer_type = 1;
    input({});
    offer_hard_copy(s);
    const FrameMap wide = braille_frame(true);
    const std::vector<std::string> rows = frame_rows(s.console.screen, wide);
    EXPECT_EQ(rows[0].rfind(" HARD COPY ? (Y OR N)N", 0), 0u) << rows[0];
    const FramePosition cursor = frame_cursor(s.console.screen, wide);
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(cursor.col, 22);
}

TEST_F(PlotMenuTest, EveryLoopStopsAtTheEndOfInput) {
    design(lowpass_spec());
    const std::vector<std::string> full = {"0", "2", "", "Y", "3", "1", "0.5", "1.5", "",
                                           "E", "7", "", "", "e", "3", "", "1", "", "N", "4"};
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        input(std::vector<std::string>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(plot_menu(s), Outcome::EndOfInput);
        EXPECT_EQ(s.console.io.script_pos, n);
    }
    input(full);
    EXPECT_EQ(plot_menu(s), Outcome::Done);
}

}  // namespace
}  // namespace pmfir
