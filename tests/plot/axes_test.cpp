/*
 * Checks scaling, grid and axis drawing by running them in a fresh session and comparing the
 * canvas, the pen and the returned limits with values worked out separately. Expected dots come
 * either from a literal loop over the grid rule or from a second session in which only the labels
 * or the frame were drawn. Sample arrays count from 1 throughout, and pixel y runs upwards while
 * canvas rows run downwards, so the helpers convert between the two. A curve laid over a picture
 * takes the y limits that the call for the new picture left in the caller's variables, so that
 * call has to come first.
 */
#include "plot/axes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "session/session.h"
#include "plot/plot_text.h"
#include "plot/raster.h"

namespace pmfir {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Every case takes a session of its own, so dots, pen position and plot state left by one case
// cannot show up in another.
std::unique_ptr<Session> make_session() {
    auto s = std::make_unique<Session>();
    s->console.io.input = InputKind::Script;
    return s;
}

// Screen position (column, row) of a plot-unit point: pixel x = trunc(X *
// 0.586), pixel y = trunc(Y * 0.24), with the single-precision factors.
std::pair<int, int> screen_of(std::int64_t X, std::int64_t Y) {
    // The product is taken in double although the factors are single precision. For Y = 75 it is
    // 17.9999996 and truncates to 17; a float product would round to 18 and put the dot one row
    // off.
    const int x = static_cast<int>(std::trunc(static_cast<double>(X) * static_cast<double>(0.586f)));
    const int y = static_cast<int>(std::trunc(static_cast<double>(Y) * static_cast<double>(0.24f)));
    // Plot y grows upwards and rows grow downwards: Y = 74 gives pixel y 17, which is row
    // CANVAS_HEIGHT - 18.
    return {x, CANVAS_HEIGHT - 1 - y};
}

bool on_canvas(int column, int row) { return column >= 0 && column < CANVAS_WIDTH && row >= 0 && row < CANVAS_HEIGHT; }

// A point off the canvas counts as not set, and the range check comes first so that the canvas is
// not read outside its bounds.
bool dot_at(const Session& s, std::int64_t X, std::int64_t Y) {
    const auto [column, row] = screen_of(X, Y);
    return on_canvas(column, row) && s.console.screen.canvas.get(column, row) != 0;
}

// Takes y counted from the bottom, unlike Canvas::get. There is no range check here, so the caller
// must stay on the canvas.
bool pixel_set(const Session& s, int x, int y) { return s.console.screen.canvas.get(x, CANVAS_HEIGHT - 1 - y) != 0; }

// The frame in pixels: x 146..498, y 17..161.
bool inside_frame_box(int column, int row) {
    const int y = CANVAS_HEIGHT - 1 - row;
    return column >= 146 && column <= 498 && y >= 17 && y <= 161;
}

// Dots of a's canvas that differ from b's outside the frame box, where only
// the axis labels are drawn.
int differences_outside_frame(const Canvas& a, const Canvas& b) {
    // The box includes its own edges, so a reference canvas that holds labels alone, without
    // frame, grid or curve, can still compare as 0 differences.
    int n = 0;
    for (int row = 0; row < CANVAS_HEIGHT; ++row) {
        for (int column = 0; column < CANVAS_WIDTH; ++column) {
            if (!inside_frame_box(column, row) && a.get(column, row) != b.get(column, row)) ++n;
        }
    }
    return n;
}

int dot_count(const Canvas& c) {
    // Adds up the stored values, which equals the number of dots as long as a set dot is stored as
    // 1.
    int n = 0;
    for (auto d : c.dots) n += d;
    return n;
}

// 1-based sample storage for xy_plot.
std::vector<float> samples(std::initializer_list<float> list) {
    // Slot 0 is a filler, so two samples make a vector of size 3 and the last valid index is
    // size() - 1.
    std::vector<float> v{0.0f};
    v.insert(v.end(), list);
    return v;
}

// --- nice_scale -------------------------------------------------------------

TEST(NiceScale, WidensToWholeMultiplesOfANiceInterval) {
    struct Case {
        float xmin, xmax;
        float dist, xminp, xmaxp;
    };
    // The interval is 1, 2 or 5 times a power of ten and the wanted count is only a guide. For
    // -60.3 to 0.02 in 5 parts the raw step is 12.06, which becomes 10; the limits widen to -70
    // and 10, and that makes eight intervals.
    const Case cases[] = {
        {-60.3f, 0.02f, 10.0f, -70.0f, 10.0f},
        {0.0f, 1.01f, 0.2f, 0.0f, 1.2f},
        // The minimum lies within the tolerance below 0.2: the lower multiple
        // moves up to 0.2, above the minimum, so the minimum itself is kept.
        {0.199999f, 1.0f, 0.2f, 0.199999f, 1.0f},
        {0.00001f, 1.0f, 0.2f, 0.0f, 1.0f},
        {-1.0f, -0.2f, 0.2f, -1.0f, -0.2f},  // negative limits on a multiple stay there
        {0.0f, 7.0f, 1.0f, 0.0f, 7.0f},  // b = 1.4 is just below the first threshold
        {3.0f, 250.0f, 50.0f, 0.0f, 250.0f},
        {-0.013f, 0.0041f, 0.005f, -0.015f, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xmin << " .. " << c.xmax);
        const NiceScale r = nice_scale(c.xmin, c.xmax, 5);
        EXPECT_EQ(r.error, 0);
        EXPECT_FLOAT_EQ(r.dist, c.dist);
        EXPECT_FLOAT_EQ(r.xminp, c.xminp);
        EXPECT_FLOAT_EQ(r.xmaxp, c.xmaxp);
        // These two are exact on purpose: EXPECT_FLOAT_EQ allows a few units in the last place,
        // which would hide a limit that cuts off the outermost sample.
        EXPECT_LE(r.xminp, c.xmin);
        EXPECT_GE(r.xmaxp, c.xmax);
    }
    EXPECT_EQ(nice_scale(0.199999f, 1.0f, 5).xminp, 0.199999f);  // exactly the minimum
}

// Covers equal limits, reversed limits, a count of zero or less, and NaN. Ordered comparisons with
// NaN are false, so a refusal written only as xmin >= xmax would let it through.
TEST(NiceScale, RefusesAnEmptyRangeOrNoIntervals) {
    const struct {
        float xmin, xmax;
        std::int32_t n;
    } cases[] = {{1.0f, 1.0f, 5}, {2.0f, 1.0f, 5}, {0.0f, 1.0f, 0}, {0.0f, 1.0f, -3}, {NaN, 1.0f, 5}, {0.0f, NaN, 5}};
    for (const auto& c : cases) {
        const NiceScale r = nice_scale(c.xmin, c.xmax, c.n);
        EXPECT_EQ(r.error, 1) << c.xmin << " " << c.xmax << " " << c.n;
        EXPECT_EQ(r.dist, 0.0f);
    }
}

TEST(NiceScale, ExtremeRangesStayDefined) {
    // From -3e38 to 3e38 the range is 6e38, beyond the largest float of about 3.4e38, while 1e-45
    // and 3e-45 are denormals only a step or so apart.
    const float fmax = std::numeric_limits<float>::max();
    const struct {
        float xmin, xmax;
        std::int32_t n;
    } cases[] = {{-3e38f, 3e38f, 5},  {-fmax, fmax, 1},  {0.0f, INF, 5},  {-INF, INF, 5}, {1e-45f, 3e-45f, 5},
                 {0.0f, 1e-45f, 5},   {1e-37f, 2e-37f, 5}, {0.0f, 1.0f, std::numeric_limits<std::int32_t>::max()},
                 {-1e30f, 1e30f, 7}};
    // Only the error code is checked, not the limits: an infinite or overflowing range is no error
    // at this level, and it is xy_plot that leaves such pictures without a curve.
    for (const auto& c : cases) EXPECT_EQ(nice_scale(c.xmin, c.xmax, c.n).error, 0);
}

// --- draw_grid --------------------------------------------------------------

struct GridCase {
    // Opposite corners in plot units, (xl, yb) and (xr, yt), then the divisions. A count of n
    // gives n - 1 interior lines, so 1 gives none.
    std::int32_t xl, yb, xr, yt, nx, ny;
};

// The dots of the grid rule, taken literally, and the pen's last point.
std::set<std::pair<int, int>> literal_grid(const GridCase& g, std::pair<std::int64_t, std::int64_t>& last) {
    std::set<std::pair<int, int>> dots;
    const auto put = [&](std::int64_t X, std::int64_t Y) {
        // Recorded before the canvas check, because the pen also follows to points that leave no
        // dot. When no point is put, last keeps the value the caller passed in.
        last = {X, Y};
        const auto p = screen_of(X, Y);
        if (on_canvas(p.first, p.second)) dots.insert(p);
    };
    // Either count at zero or below suppresses both directions, and returning here also keeps the
    // divisions below from dividing by zero.
    if (g.nx <= 0 || g.ny <= 0) return dots;
    const std::int64_t xstep = (std::int64_t{g.xr} - g.xl) / g.nx;
    // Vertical lines come before horizontal ones. The set of dots does not depend on that order,
    // but the pen's last point does. With reversed corners the inner loops of both directions do
    // not run at all, so no dots are expected.
    for (std::int64_t k = 1; k < g.nx; ++k) {
        for (std::int64_t Y = g.yb; Y <= g.yt; Y += 15) put(g.xl + k * xstep, Y);
    }
    // The step is cut to a whole unit: 600 / 7 = 85.7 becomes 85, so the sixth line lies at 74 +
    // 510 = 584 rather than 588. With 1000 divisions 0.6 becomes 0 and all lines fall on Y = 74.
    const std::int64_t ystep = static_cast<std::int64_t>(std::trunc(static_cast<float>(g.yt - g.yb) / g.ny));
    for (std::int64_t k = 1; k < g.ny; ++k) {
        for (std::int64_t X = g.xl; X <= g.xr; X += 15) put(X, g.yb + k * ystep);
    }
    return dots;
}

// Pairs are (column, row), the same order screen_of returns, so the two sets compare directly.
std::set<std::pair<int, int>> canvas_dots(const Session& s) {
    std::set<std::pair<int, int>> dots;
    for (int row = 0; row < CANVAS_HEIGHT; ++row) {
        for (int column = 0; column < CANVAS_WIDTH; ++column) {
            if (s.console.screen.canvas.get(column, row) != 0) dots.insert({column, row});
        }
    }
    return dots;
}

TEST(DrawGrid, DrawsTheDotsOfTheRuleAndEndsOnTheLastOne) {
    const GridCase cases[] = {
        {250, 74, 850, 674, 5, 8},
        {250, 74, 850, 674, 5, 7},       // 600 / 7 truncated: the lines drift from the labels
        {250, 74, 850, 674, 1, 1},       // no interior lines
        {-3000, -2000, 3000, 2000, 10, 8},  // mostly off the canvas
        {250, 74, 850, 674, 5, 1000},    // step 0: every horizontal line on the bottom edge
        {850, 674, 250, 74, 5, 4},       // reversed corners
    };
    for (const GridCase& g : cases) {
        SCOPED_TRACE(testing::Message() << g.xl << "," << g.yb << " " << g.xr << "," << g.yt << " " << g.nx << "x"
                                        << g.ny);
        auto s = make_session();
        begin_plot(*s);
        // Parks the pen on the starting value of last below. The cases that draw nothing then show
        // that draw_grid leaves the pen where it was.
        plot_pen(*s, 5, 5, PEN_MOVE);
        std::pair<std::int64_t, std::int64_t> last{5, 5};
        const auto expected = literal_grid(g, last);
        draw_grid(*s, g.xl, g.yb, g.xr, g.yt, g.nx, g.ny);
        EXPECT_EQ(canvas_dots(*s), expected);
        const PixelPoint pen{s->pen.last_x, s->pen.last_y};
        EXPECT_EQ(pen, plot_units_to_pixels(static_cast<std::int32_t>(last.first), static_cast<std::int32_t>(last.second)));
    }
}

TEST(DrawGrid, NothingWithoutDivisionsAndBoundedForHugeCounts) {
    for (const auto& [nx, ny] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}}) {
        auto s = make_session();
        begin_plot(*s);
        draw_grid(*s, 250, 74, 850, 674, nx, ny);
        // A count of 5 alone would give four lines, yet a missing count in the other direction
        // leaves the canvas blank.
        EXPECT_EQ(dot_count(s->console.screen.canvas), 0);
    }
    // Two thousand million lines collapse onto the frame's left and bottom
    // edges: exactly those dots, drawn once.
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    auto s = make_session();
    begin_plot(*s);
    draw_grid(*s, 250, 74, 850, 674, huge, huge);
    // Built directly instead of by literal_grid, which would walk 41 points for each of those
    // lines. The step 600 / 2147483647 truncates to 0, leaving X = 250 and Y = 74 as the only
    // positions.
    std::set<std::pair<int, int>> expected;
    for (int Y = 74; Y <= 674; Y += 15) expected.insert(screen_of(250, Y));
    for (int X = 250; X <= 850; X += 15) expected.insert(screen_of(X, 74));
    EXPECT_EQ(canvas_dots(*s), expected);
    // And corners at the ends of the 32-bit range do not overflow.
    draw_grid(*s, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(), huge, huge, 7, 9);
}

// --- xy_plot ----------------------------------------------------------------

// The labels expected on a picture, drawn into an empty canvas.
struct Label {
    float x, y;  // inches
    std::string text;
};

Canvas render(const std::vector<Label>& labels) {
    auto r = make_session();
    begin_plot(*r);
    for (const Label& l : labels) {
        // Height, angle and character count have to agree with the labels xy_plot draws, since the
        // canvases are compared dot by dot.
        plot_symbol(*r, l.x, l.y, 0.07f / 0.36f, l.text, 0.0f, static_cast<std::int32_t>(l.text.size()));
    }
    return r->console.screen.canvas;
}

// y labels from the top (plot unit 670) down in steps of 600 / NY; x labels
// from 236 to 846 plot units in five steps, both at 102.4 units an inch.
std::vector<Label> axis_labels(const std::vector<std::string>& y_texts, const std::vector<std::string>& x_texts) {
    std::vector<Label> labels;
    // The number of intervals follows from the number of texts: nine texts give 600 / 8 = 75
    // units. At least two texts are needed, or this divides by zero.
    const float step = 600.0f / static_cast<float>(y_texts.size() - 1);
    float r = 670.0f;
    for (const std::string& t : y_texts) {
        labels.push_back({150.0f / 102.4f, r / 102.4f, t});
        r -= step;
    }
    const float x0 = 236.0f / 102.4f;
    // One step is 610 / 5 = 122 units, not the 120 between grid lines, so the labels shift
    // slightly against the grid from left to right. Adding dx repeatedly may round differently
    // from x0 + k * dx.
    const float dx = (846.0f / 102.4f - x0) / 5.0f;
    float x = x0;
    for (std::size_t k = 0; k < x_texts.size(); ++k) {
        // An empty text draws nothing but still uses up its position, so later labels stay in
        // place.
        if (!x_texts[k].empty()) labels.push_back({x, 34.0f / 102.4f, x_texts[k]});
        x += dx;
    }
    return labels;
}

const std::vector<std::string> X_LABELS_0_TO_5 = {"0.000", "1.0000", "2.0000", "3.0000", "4.0000", "5.0000"};

TEST(XyPlot, LabelsTheAutoscaledAxes) {
    struct Case {
        float low, high, x_right;
        float y_max, y_min;
        std::int32_t ny;
        std::vector<std::string> y_texts, x_texts;
    };
    // y_texts needs ny + 1 entries, top label first, because axis_labels derives the spacing from
    // the size. For 0 to 1.3 the interval is 0.2, the top limit 1.4 and ny 7, hence eight texts.
    const std::vector<Case> cases = {
        {-60.3f, 0.02f, 5.0f, 10.0f, -70.0f, 8,
         {"10.00", "0.00", "-10.00", "-20.00", "-30.00", "-40.00", "-50.00", "-60.00", "-70.00"}, X_LABELS_0_TO_5},
        {0.0f, 1.01f, 5.0f, 1.2f, 0.0f, 6, {"1.2", "1.0", "0.8", "0.6", "0.4", "0.2", "0.0"}, X_LABELS_0_TO_5},
        {0.199999f, 1.0f, 5.0f, 1.0f, 0.199999f, 4, {"1.0", "0.8", "0.6", "0.4", "0.2"}, X_LABELS_0_TO_5},
        {0.00001f, 1.0f, 5.0f, 1.0f, 0.0f, 5, {"1.0", "0.8", "0.6", "0.4", "0.2", "0.0"}, X_LABELS_0_TO_5},
        // Seven intervals: the labels step down by 600 / 7 units, and the
        // value, stepping down by repeated subtraction, ends a hair below 0.
        {0.0f, 1.3f, 5.0f, 1.4f, 0.0f, 7, {"1.4", "1.2", "1.0", "0.8", "0.6", "0.4", "0.2", "-0.0"}, X_LABELS_0_TO_5},
        // An x axis running to 1e30: only the first label fits.
        {0.0f, 1.01f, 1e30f, 1.2f, 0.0f, 6, {"1.2", "1.0", "0.8", "0.6", "0.4", "0.2", "0.0"},
         {"0.000", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
        auto s = make_session();
        std::vector<float> v = samples({c.low, c.high});
        float y_max = 123.0f;  // discarded by a new picture
        float y_min = -9.0f;
        // The closing 1, 0 ask for autoscaling and a new picture; calls ending in 1 for the last
        // argument lay their curve over what is there.
        xy_plot(*s, v, 1, 2, 0.0f, c.x_right, y_max, y_min, 1, 0);
        EXPECT_FLOAT_EQ(y_max, c.y_max);
        EXPECT_FLOAT_EQ(y_min, c.y_min);
        EXPECT_EQ(s->plot.ny, c.ny);
        EXPECT_EQ(s->plot.nx, 5);
        const Canvas expected = render(axis_labels(c.y_texts, c.x_texts));
        EXPECT_EQ(differences_outside_frame(s->console.screen.canvas, expected), 0);
    }
}

// A full picture of 501 samples rising from -60.3 to 0.02, the first two and
// the last two equal: range -70 .. 10 in 8 intervals.
class KnownPicture : public testing::Test {
protected:
    std::unique_ptr<Session> s = make_session();
    // Slot 0 plus samples 1 to 501.
    std::vector<float> v = std::vector<float>(502, 0.0f);
    float y_max = 0.0f;
    float y_min = 0.0f;

    // The height of a sample in this picture: ys = 600 / 80, yoff =
    // trunc(674 - 10 * ys) = 599.
    static std::int32_t height(float value) { return static_cast<std::int32_t>(std::trunc(value * 7.5f + 599.0f)); }

    void SetUp() override {
        v[1] = v[2] = -60.3f;
        // The ramp fits its flat ends: i = 2 would give exactly -60.3 and i = 500 would give 0.02,
        // so there is no jump at either side.
        for (int i = 3; i <= 499; ++i) v[static_cast<std::size_t>(i)] = -60.3f + 60.32f * static_cast<float>(i - 2) / 498.0f;
        v[500] = v[501] = 0.02f;
        xy_plot(*s, v, 1, 501, 0.0f, 5.0f, y_max, y_min, 1, 0);
    }
};

TEST_F(KnownPicture, FrameGridAndCurveEnds) {
    EXPECT_EQ(y_max, 10.0f);
    EXPECT_EQ(y_min, -70.0f);
    EXPECT_EQ(s->plot.ny, 8);

    for (int x = 146; x <= 498; ++x) {
        EXPECT_TRUE(pixel_set(*s, x, 17) && pixel_set(*s, x, 161)) << "frame at x " << x;
    }
    for (int y = 17; y <= 161; ++y) {
        EXPECT_TRUE(pixel_set(*s, 146, y) && pixel_set(*s, 498, y)) << "frame at y " << y;
    }

    // Counted into one total so that a lost line gives a single failure, not one message per dot.
    // Five and eight divisions leave four and seven interior lines, 120 and 75 units apart.
    int missing = 0;
    for (int k = 1; k <= 4; ++k) {
        for (int Y = 74; Y <= 674; Y += 15) missing += !dot_at(*s, 250 + 120 * k, Y);
    }
    for (int k = 1; k <= 7; ++k) {
        for (int X = 250; X <= 850; X += 15) missing += !dot_at(*s, X, 74 + 75 * k);
    }
    EXPECT_EQ(missing, 0);

    // Sample 2 lies at X = 251 and sample 500 at X = 848, so the flat ends
    // of the curve show as dots right of the left edge and left of the right.
    const int first_y = screen_of(0, height(-60.3f)).second;
    const int last_y = screen_of(0, height(0.02f)).second;
    // height(-60.3) is 146 (146.75 truncated), and 146 * 0.24 = 35.04 gives 35; height(0.02) is
    // 599, which gives 143.
    EXPECT_EQ(CANVAS_HEIGHT - 1 - first_y, 35);
    EXPECT_EQ(CANVAS_HEIGHT - 1 - last_y, 143);
    // X = 251 is column 147, next to the frame's edge at 146. The edge column itself is set by the
    // frame and would say nothing about the curve.
    EXPECT_TRUE(s->console.screen.canvas.get(screen_of(251, 0).first, first_y));
    EXPECT_TRUE(s->console.screen.canvas.get(screen_of(848, 0).first, last_y));
    // Column 497 lies between sample 500 at 496 and sample 501 at 498, so the line joining them
    // has to pass through it.
    EXPECT_TRUE(s->console.screen.canvas.get(497, last_y));
}

TEST_F(KnownPicture, OverlayIsClippedInTheCallersArray) {
    std::vector<float> bound = samples({50.0f, -5.0f, -100.0f});
    const auto [mid_column, mid_row] = screen_of(550, height(-5.0f));
    // The spot must be empty beforehand, or the check after the overlay could be met by a grid dot
    // or the first curve. It is where the middle of three samples falls, halfway across at X =
    // 550.
    EXPECT_EQ(s->console.screen.canvas.get(mid_column, mid_row), 0);

    xy_plot(*s, bound, 1, 3, 0.0f, 5.0f, y_max, y_min, 0, 1);
    // Clipping writes into the vector passed in: 50 becomes the upper limit 10 and -100 the lower
    // limit -70. A caller that needs the original values must keep a copy.
    EXPECT_EQ(bound, samples({10.0f, -5.0f, -70.0f}));
    EXPECT_EQ(y_max, 10.0f);
    EXPECT_EQ(y_min, -70.0f);
    EXPECT_EQ(s->console.screen.canvas.get(mid_column, mid_row), 1);
    // The clipped last sample ends on the frame's bottom right corner.
    EXPECT_EQ((PixelPoint{s->pen.last_x, s->pen.last_y}), (PixelPoint{498, 17}));
}

TEST_F(KnownPicture, SingleSampleOverlayOnlyMoves) {
    const Canvas before = s->console.screen.canvas;
    std::vector<float> one = samples({3.0f, -30.0f});
    // First and last are both 2, so only -30 is used and there is no gap between samples to spread
    // over the width. The sample lands on the left edge at height 374; the pen goes there without
    // setting a dot.
    xy_plot(*s, one, 2, 2, 0.0f, 5.0f, y_max, y_min, 0, 1);
    EXPECT_EQ(s->console.screen.canvas.dots, before.dots);
    EXPECT_EQ((PixelPoint{s->pen.last_x, s->pen.last_y}), plot_units_to_pixels(250, height(-30.0f)));
}

// The frame alone, drawn with the pen.
Canvas frame_only() {
    auto r = make_session();
    begin_plot(*r);
    // Starts with a move so that no line is drawn from wherever the pen stood before.
    plot_pen(*r, 250, 74, PEN_MOVE);
    plot_pen(*r, 250, 674, PEN_DRAW);
    plot_pen(*r, 850, 674, PEN_DRAW);
    plot_pen(*r, 850, 74, PEN_DRAW);
    plot_pen(*r, 250, 74, PEN_DRAW);
    return r->console.screen.canvas;
}

TEST(XyPlot, ConstantDataShowsTheNoticeAndTakesNoOverlays) {
    auto s = make_session();
    std::vector<float> v = samples({3.0f, 3.0f, 3.0f});
    float y_max = 5.0f;
    float y_min = 1.0f;
    xy_plot(*s, v, 1, 3, 0.0f, 5.0f, y_max, y_min, 1, 0);
    // The limits started at 5 and 1, so zeros here were written by the call. Zero for both is what
    // a picture without a usable scale hands back.
    EXPECT_EQ(y_max, 0.0f);
    EXPECT_EQ(y_min, 0.0f);

    auto r = make_session();
    begin_plot(*r);
    // Replaces the whole canvas, so it has to come before the label is drawn.
    r->console.screen.canvas = frame_only();
    plot_label(*r, 350, 512, 2, "DATA IS CONSTANT !", 0.0f, 18);
    // Makes sure the label really adds dots; otherwise the comparison below could pass with the
    // notice absent from both canvases.
    EXPECT_GT(dot_count(r->console.screen.canvas), dot_count(frame_only()));
    EXPECT_EQ(s->console.screen.canvas.dots, r->console.screen.canvas.dots);

    std::vector<float> bound = samples({100.0f, -100.0f});
    // Asking for autoscaling must not bring a scale back in an overlay: neither value of the flag
    // may draw or change the samples.
    for (std::int32_t auto_scale : {0, 1}) {
        xy_plot(*s, bound, 1, 2, 0.0f, 5.0f, y_max, y_min, auto_scale, 1);
        EXPECT_EQ(s->console.screen.canvas.dots, r->console.screen.canvas.dots);
        EXPECT_EQ(bound, samples({100.0f, -100.0f}));  // not clipped either
    }
}

TEST(XyPlot, ANewPictureAfterConstantDataIsScaledAgain) {
    auto s = make_session();
    std::vector<float> flat = samples({3.0f, 3.0f});
    float y_max = 0.0f;
    float y_min = 0.0f;
    xy_plot(*s, flat, 1, 2, 0.0f, 5.0f, y_max, y_min, 1, 0);
    // The zero limits of the flat picture are the starting point here: a new picture has to ignore
    // them, where an overlay would draw nothing.
    ASSERT_EQ(y_max, 0.0f);
    std::vector<float> v = samples({0.0f, 1.01f});
    xy_plot(*s, v, 1, 2, 0.0f, 5.0f, y_max, y_min, 1, 0);
    EXPECT_FLOAT_EQ(y_max, 1.2f);
    EXPECT_EQ(y_min, 0.0f);
    EXPECT_EQ(s->plot.ny, 6);
}

TEST(XyPlot, PicturesWithoutAUsableRangeKeepTheFrameAlone) {
    const struct {
        const char* what;
        std::vector<float> v;
        std::int32_t first, last, auto_scale;
    } cases[] = {
        {"no autoscale", samples({1.0f, 2.0f}), 1, 2, 0},
        {"first before the array", samples({1.0f, 2.0f}), 0, 2, 1},
        {"last beyond the array", samples({1.0f, 2.0f}), 1, 3, 1},
        {"last before first", samples({1.0f, 2.0f}), 2, 1, 1},
        {"infinite sample", samples({0.0f, INF, 1.0f}), 1, 3, 1},
        {"range overflows", samples({-1.7e38f, 1.7e38f}), 1, 2, 1},
        {"range underflows", samples({1e-45f, 3e-45f}), 1, 2, 1},
    };
    // One reference serves all cases, since each must end with the same bare frame: no grid,
    // labels, curve or notice. The range from -1.7e38 to 1.7e38 still fits a float, but widened to
    // -2e38 and 2e38 it spans 4e38 and does not.
    const Canvas frame = frame_only();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = make_session();
        // xy_plot takes the samples by non-const reference, while the table is const.
        std::vector<float> v = c.v;
        float y_max = 1.0f;
        float y_min = 0.0f;
        xy_plot(*s, v, c.first, c.last, 0.0f, 5.0f, y_max, y_min, c.auto_scale, 0);
        EXPECT_EQ(s->console.screen.canvas.dots, frame.dots);
        EXPECT_EQ(y_max, 0.0f);
        EXPECT_EQ(y_min, 0.0f);
    }
}

TEST(XyPlot, AnyDataStaysDefined) {
    const float fmax = std::numeric_limits<float>::max();
    const std::vector<std::vector<float>> data = {
        samples({NaN, 1.0f, 2.0f}),   samples({1.0f, NaN, 2.0f}),  samples({-INF, 0.0f}),   samples({-INF, INF}),
        samples({-fmax, fmax}),       samples({1e-37f, 2e-37f}),   samples({0.0f, fmax}),   samples({NaN}),
        samples({-1e30f, 5.0f, 1e30f}),
    };
    // Pairs are upper limit, then lower, so the last one is upside down and {3, 3} has no height.
    const std::pair<float, float> ranges[] = {{1.0f, 0.0f}, {NaN, NaN}, {INF, -INF}, {3.0f, 3.0f}, {-1.0f, 1.0f}};
    for (const auto& d : data) {
        auto s = make_session();
        std::vector<float> v = d;
        const auto last = static_cast<std::int32_t>(v.size() - 1);
        float y_max = 0.0f;
        float y_min = 0.0f;
        xy_plot(*s, v, 1, last, 0.0f, 1e30f, y_max, y_min, 1, 0);
        // The limits must be finite whatever the samples hold. For the overlays below nothing is
        // compared; they only have to return.
        EXPECT_TRUE(std::isfinite(y_max) && std::isfinite(y_min));
        for (const auto& [hi, lo] : ranges) {
            // A fresh copy for every range, because an overlay may clip the samples in place and
            // the next range would then no longer see the extreme values.
            std::vector<float> w = d;
            float a = hi;
            float b = lo;
            xy_plot(*s, w, 1, last, 0.0f, 1e30f, a, b, 0, 1);
            // Runs on with a, b and w as the previous call left them. The x range is 6e38 wide,
            // more than a float can hold.
            xy_plot(*s, w, 1, last, -3e38f, 3e38f, a, b, 1, 1);
        }
    }
}

}  // namespace
}  // namespace pmfir
