/*
 * Checks drawing on the plot canvas: lines, single dots, the pen, the conversion of pen units and
 * inches to pixels, and the text cursor that follows the pen. The tests draw through the fixture's
 * s, then read back dots(), the current point and the pen's last point. Those two points are
 * separate state: plot_pen moves both, draw_dot moves the current point alone, and draw_line moves
 * neither. walked_line is the slow reference for draw_line, stepping through the whole line and
 * keeping the dots on the canvas. Plot y counts upward, while read_dot takes screen rows counted
 * downward.
 */
#include "plot/raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "plot/canvas_fixture.h"

namespace pmfir {
namespace {

using test::Dots;

struct RasterTest : test::CanvasFixture {};

struct LineCase {
    int x1, y1, x2, y2;
    Dots expected;
};

TEST_F(RasterTest, LinesFollowTheSteppingRuleInTheirDirection) {
    // In {0, 0, 4, 1} the error starts at 4 / 2 = 2 and falls to 1, then 0, so y steps on the way
    // to x = 3. From the other end it steps on the way to x = 1, so column 2 gets row 0 or row 1
    // depending on direction. Swapping the ends to normalise a line would therefore change its
    // dots.
    const std::vector<LineCase> cases = {
        {5, 5, 5, 5, {{5, 5}}},
        {10, 5, 3, 5, {{10, 5}, {9, 5}, {8, 5}, {7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        // y major: ties keep x.
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
    };
    for (const LineCase& c : cases) {
        begin_plot(s);
        // No case touches (77, 66), so a draw_line that moved the current point could not leave it
        // there by chance.
        set_current_point(s, 77, 66);
        draw_line(s, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(dots(), c.expected) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        EXPECT_EQ(get_current_point(s), (PixelPoint{77, 66})) << "draw_line leaves the current point";
    }
}

// The stepping rule walked dot by dot from the first end, for lines that
// start and end far off the canvas (draw_line only walks the visible part).
Dots walked_line(int x1, int y1, int x2, int y2) {
    Dots out;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int x = x1, y = y1;
    // Dots off the canvas are dropped here while the walk goes on, so the error term runs exactly
    // as for an unclipped line.
    auto put = [&] {
        if (x >= 0 && x < CANVAS_WIDTH && y >= 0 && y < CANVAS_HEIGHT) out.insert({x, y});
    };
    put();
    if (dx >= dy) {
        // With dx >= dy the error stays within 0..dx-1, which gives exactly dy steps in y over dx
        // steps in x, so the walk ends on (x2, y2). A single point has dx = 0 and skips the loop.
        int e = dx / 2;
        for (int i = 0; i < dx; ++i) {
            if (e >= dy) e -= dy;
            else { e = e - dy + dx; y += sy; }
            x += sx;
            put();
        }
    } else {
        int e = dy / 2;
        for (int i = 0; i < dy; ++i) {
            if (e >= dx) e -= dx;
            else { e = e - dx + dy; x += sx; }
            y += sy;
            put();
        }
    }
    return out;
}

TEST_F(RasterTest, LinesLeavingTheCanvasKeepTheirDotsInside) {
    const std::vector<std::vector<int>> lines = {
        {-1000, -37, 1500, 260}, {700, -5, -20, 300},   {-90000, 150, 91000, 20},
        {320, -50000, 100, 49999}, {639, 199, -77777, -3}, {-5, 100, 645, 100},
    };
    for (const auto& l : lines) {
        begin_plot(s);
        draw_line(s, l[0], l[1], l[2], l[3]);
        const Dots got = dots();
        // Two empty sets would also compare equal below.
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, walked_line(l[0], l[1], l[2], l[3])) << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3];
    }
}

TEST_F(RasterTest, ExtremeCoordinatesDrawOnlyTheVisiblePart) {
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    // The distance is 2^32 - 1, too large for an int, so walked_line cannot supply the expected
    // dots here.
    draw_line(s, lo, lo, hi, hi);  // the diagonal y = x + 0 through the origin
    Dots diagonal;
    for (int k = 0; k < CANVAS_HEIGHT; ++k) diagonal.insert({k, k});
    EXPECT_EQ(dots(), diagonal);
    begin_plot(s);
    draw_line(s, hi, 0, lo, 0);
    EXPECT_EQ(dots().size(), static_cast<std::size_t>(CANVAS_WIDTH));
}

TEST_F(RasterTest, DotOffTheCanvasStillMovesTheCurrentPoint) {
    draw_dot(s, 700, 10);
    EXPECT_TRUE(dots().empty());
    EXPECT_EQ(get_current_point(s), (PixelPoint{700, 10}));
    draw_dot(s, 639, 0);  // bottom right corner: screen row 199
    EXPECT_EQ(read_dot(s, 639, 199), 1);
    EXPECT_EQ(read_dot(s, 640, 199), 0);
    EXPECT_EQ(read_dot(s, -1, -1), 0);
}

TEST(PenConversion, PlotUnitsToPixels) {
    struct Case {
        std::int32_t X, Y;
        PixelPoint pixel;
    };
    // The x scale works out near 0.586 and the y scale just under 0.24, with the fraction cut off:
    // 250 * 0.586 = 146.5 gives 146, 74 * 0.24 = 17.76 gives 17.
    const std::vector<Case> cases = {
        {250, 74, {146, 17}},
        {850, 674, {498, 161}},
        {0, 100, {0, 23}},  // 0.24 as a float is just below 0.24
        {0, 675, {0, 161}},
        {-250, -74, {-146, -17}},  // toward zero
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
         {1258425471, -515396064}},
    };
    for (const Case& c : cases) EXPECT_EQ(plot_units_to_pixels(c.X, c.Y), c.pixel) << c.X << "," << c.Y;
}

TEST(PenConversion, InchesSaturateOnHugeValues) {
    EXPECT_EQ(inches_to_pixels(0.0f, 0.0f), (PixelPoint{0, 0}));
    const float inf = std::numeric_limits<float>::infinity();
    // Converting a float beyond the integer range is undefined in C++, so infinities must end at
    // the limits and NaN at 0.
    EXPECT_EQ(inches_to_pixels(inf, -inf),
              (PixelPoint{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}));
    EXPECT_EQ(inches_to_pixels(std::numeric_limits<float>::quiet_NaN(), 3e38f).x, 0);
}

TEST_F(RasterTest, PenMovesAndDrawsFromItsLastPoint) {
    plot_pen(s, 250, 74, PEN_MOVE);
    EXPECT_TRUE(dots().empty());
    EXPECT_EQ(get_current_point(s), (PixelPoint{146, 17}));
    plot_pen(s, 850, 674, PEN_DRAW);
    const Dots line = dots();
    EXPECT_EQ(line, walked_line(146, 17, 498, 161));
    // The line runs 352 across and 144 up, so it has one dot per column: 353.
    EXPECT_EQ(line.size(), 498u - 146u + 1u);
    EXPECT_EQ(get_current_point(s), (PixelPoint{498, 161}));
    EXPECT_EQ(s.pen.last_x, 498);
    EXPECT_EQ(s.pen.last_y, 161);

    // Moving the current point alone (text, inches) does not move the pen's
    // last point: the next draw still starts there.
    plot_pen_inches(s, 1.0f, 1.0f);
    EXPECT_EQ(s.pen.last_x, 498);
    plot_pen(s, 0, 0, PEN_RESET);
    EXPECT_EQ(dots(), line);
    EXPECT_EQ(get_current_point(s), (PixelPoint{0, 0}));
}

TEST_F(RasterTest, BeginPlotClearsTheCanvasButKeepsThePen) {
    plot_pen(s, 850, 674, PEN_MOVE);
    // Moves the current point but not the pen, so the two positions checked below differ.
    draw_dot(s, 3, 3);
    begin_plot(s);
    EXPECT_EQ(s.console.graphics_active, GRAPHICS_SCREEN);
    EXPECT_TRUE(dots().empty());
    EXPECT_EQ(s.pen.last_x, 498);
    EXPECT_EQ(s.pen.last_y, 161);
    EXPECT_EQ(get_current_point(s), (PixelPoint{3, 3}));
}

TEST_F(RasterTest, CursorGoesToTheCellNearestThePen) {
    struct Case {
        std::int32_t X, Y;
        int row, col;
    };
    // The row is 24 - trunc(y / 8 + 0.5), held within 0..24. Y = 820 is pixel 196, and 196 / 8 +
    // 0.5 = 25 gives the row -1 of the first case.
    const std::vector<Case> cases = {
        {1, 820, 0, 0},  // row -1 raised to 0
        {1, 829, 0, 0},
        {850, 74, 22, 55},  // pixel (498, 17): 498 / 9 + 0.5 = 55.8, 24 - trunc(2.625)
        {-5000, -5000, 24, 0},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 24, 79},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0, 0},
    };
    for (const Case& c : cases) {
        plot_pen(s, c.X, c.Y, PEN_MOVE);
        // Parks the cursor on a cell no case expects, so a cursor left unmoved fails.
        move_cursor(s.console.screen, 12, 40);
        cursor_to_pen(s);
        EXPECT_EQ(s.console.screen.text.row, c.row) << c.X << "," << c.Y;
        EXPECT_EQ(s.console.screen.text.col, c.col) << c.X << "," << c.Y;
    }
}

}  // namespace
}  // namespace pmfir
