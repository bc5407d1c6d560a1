#include "plot/plot_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plot/canvas_fixture.h"
#include "plot/raster.h"

namespace pmfir {
namespace {

using test::Dots;

struct Box {
    int x_min = INT_MAX, x_max = INT_MIN, y_min = INT_MAX, y_max = INT_MIN;
};

struct PlotTextTest : test::CanvasFixture {
    Box box() const {
        Box b;
        for (const auto& [x, y] : dots()) {
            b.x_min = std::min(b.x_min, x);
            b.x_max = std::max(b.x_max, x);
            b.y_min = std::min(b.y_min, y);
            b.y_max = std::max(b.y_max, y);
        }
        return b;
    }
    // Dots drawn by text from a start point with a step.
    Dots drawn(const std::string& text, int x, int y, int dx, int dy) {
        begin_plot(s);
        set_current_point(s, x, y);
        draw_text(s, text, static_cast<std::int32_t>(text.size()), dx, dy);
        return dots();
    }
};

// Every text walk tells the screen where its lettering stands: the box of
// its character cells (set dots or not) in canvas columns and rows, and its
// direction; the dots it draws lie in the box.
TEST_F(PlotTextTest, LetteringIsNotedWithTheBoxOfItsCells) {
    struct Case {
        const char* what;
        const char* text;
        int x, y, dx, dy;
        int left, top, right, bottom;
        bool vertical;
    };
    const Case cases[] = {
        // Seven columns a character, the last two empty: 2 x 7 - 2 = 12.
        {"upright", "A1", 10, 20, 0, 1, 10, 173, 22, 180, false},
        {"twice the size", "A1", 10, 20, 0, 2, 10, 166, 34, 180, false},
        // Upwards from (64, 61): columns 58 .. 64, rows 61 .. 61 + 54.
        {"reading upwards", "DECIBELS", 64, 61, -1, 0, 58, 85, 65, 139, true},
        {"reading downwards", "AB", 50, 100, 1, 0, 50, 99, 57, 111, true},
        {"clipped at the left edge", "0.5", -3, 0, 0, 1, 0, 193, 16, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Dots got = drawn(c.text, c.x, c.y, c.dx, c.dy);
        const ScreenModel& screen = s.console.screen;
        ASSERT_EQ(screen.lettering.size(), 1u);
        const Lettering& l = screen.lettering[0];
        EXPECT_EQ(l.text, c.text);
        EXPECT_EQ(l.left, c.left);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.right, c.right);
        EXPECT_EQ(l.bottom, c.bottom);
        EXPECT_EQ(l.vertical, c.vertical);
        for (const auto& [x, y] : got) {
            const int row = CANVAS_HEIGHT - 1 - y;
            EXPECT_TRUE(x >= l.left && x < l.right && row >= l.top && row < l.bottom) << x << "," << y;
        }
    }
    // Nothing on the canvas, nothing drawn, or a new screen: no lettering.
    drawn("FAR", 5000, 50, 0, 1);
    EXPECT_TRUE(s.console.screen.lettering.empty());
    drawn("", 10, 10, 0, 1);
    EXPECT_TRUE(s.console.screen.lettering.empty());
    drawn("X", 10, 10, 0, 0);
    EXPECT_TRUE(s.console.screen.lettering.empty());
    drawn("X", 10, 10, 0, 1);
    begin_plot(s);
    EXPECT_TRUE(s.console.screen.lettering.empty());
}

// Console text that scrolls the graphics screen takes the lettering up with
// the dots; lettering that leaves the top is gone.
TEST_F(PlotTextTest, LetteringScrollsWithTheCanvas) {
    set_current_point(s, 10, 195);  // rows 0 .. 4: leaves with the first line
    draw_text(s, "TOP", 3, 0, 1);
    set_current_point(s, 10, 100);  // rows 93 .. 99
    draw_text(s, "MID", 3, 0, 1);
    ScreenModel& screen = s.console.screen;
    move_cursor(screen, 24, 0);
    tty_write(screen, '\n');
    ASSERT_EQ(screen.lettering.size(), 1u);
    EXPECT_EQ(screen.lettering[0].text, "MID");
    EXPECT_EQ(screen.lettering[0].top, 85);
    EXPECT_EQ(screen.lettering[0].bottom, 92);
}

// The digit 0, top row first.
const std::vector<std::string> ZERO = {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."};

TEST_F(PlotTextTest, TheGlyphOfZero) {
    const Dots got = drawn("0", 10, 20, 0, 1);
    Dots expected;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            if (ZERO[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') expected.insert({10 + c, 26 - r});
    EXPECT_EQ(got, expected);
    EXPECT_EQ(get_current_point(s), (PixelPoint{17, 20}));
    // Bit 7 is not part of a glyph: the last column of C is only its two
    // corner dots.
    EXPECT_EQ(GLYPH_TABLE[5 * (67 - 32) + 4], 0xA2);
    EXPECT_EQ(drawn("C", 0, 0, 0, 1).count({4, 7}), 0u);
}

struct DirectionCase {
    const char* text;
    int dx, dy;
    Dots expected;
    PixelPoint end;
};

TEST_F(PlotTextTest, FourDirectionsAndTheBlockGrowingUpAndRight) {
    // L: a full first column and the bottom row.
    const std::vector<DirectionCase> cases = {
        {"L", 0, 1,
         {{100, 100}, {100, 101}, {100, 102}, {100, 103}, {100, 104}, {100, 105}, {100, 106},
          {101, 100}, {102, 100}, {103, 100}, {104, 100}},
         {107, 100}},
        {"L", -1, 0,
         {{100, 100}, {99, 100}, {98, 100}, {97, 100}, {96, 100}, {95, 100}, {94, 100},
          {100, 101}, {100, 102}, {100, 103}, {100, 104}},
         {100, 107}},
        {"L", 0, -1,
         {{100, 100}, {100, 99}, {100, 98}, {100, 97}, {100, 96}, {100, 95}, {100, 94},
          {99, 100}, {98, 100}, {97, 100}, {96, 100}},
         {93, 100}},
        {"L", 1, 0,
         {{100, 100}, {101, 100}, {102, 100}, {103, 100}, {104, 100}, {105, 100}, {106, 100},
          {100, 99}, {100, 98}, {100, 97}, {100, 96}},
         {100, 93}},
        // The period's four dots upside down at size 2: the 2x2 blocks still
        // grow right and up from their corners, and join into one square.
        {".", 0, -2,
         {{96, 96}, {96, 97}, {96, 98}, {96, 99}, {97, 96}, {97, 97}, {97, 98}, {97, 99},
          {98, 96}, {98, 97}, {98, 98}, {98, 99}, {99, 96}, {99, 97}, {99, 98}, {99, 99}},
         {86, 100}},
        {"L", 0, 0, {}, {100, 100}},
    };
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(drawn(c.text, 100, 100, c.dx, c.dy), c.expected) << c.text << " step " << c.dx << "," << c.dy;
        EXPECT_EQ(get_current_point(s), c.end) << c.text << " step " << c.dx << "," << c.dy;
    }
}

TEST_F(PlotTextTest, CodesWithoutAGlyphLeaveABlank) {
    // Lower case and control codes draw nothing but take a character's room;
    // codes above 127 are taken modulo 128.
    const Dots zero_second = drawn("0", 107, 50, 0, 1);
    EXPECT_EQ(drawn("a0", 100, 50, 0, 1), zero_second);
    EXPECT_EQ(drawn("\x01" "0", 100, 50, 0, 1), zero_second);
    EXPECT_EQ(drawn("\xB0", 107, 50, 0, 1), zero_second);  // 176 - 128 = 48
    EXPECT_EQ(drawn("a", 100, 50, 0, 3), Dots{});
    EXPECT_EQ(get_current_point(s), (PixelPoint{121, 50}));
}

TEST_F(PlotTextTest, CountLimitsTheCharacters) {
    set_current_point(s, 0, 0);
    draw_text(s, "88", 1, 0, 1);
    EXPECT_EQ(box().x_max, 4);
    draw_text(s, "8", 50, 0, 1);  // no further than the text
    EXPECT_EQ(get_current_point(s), (PixelPoint{14, 0}));
    draw_text(s, "8", -1, 0, 1);
    EXPECT_EQ(get_current_point(s), (PixelPoint{14, 0}));
}

TEST_F(PlotTextTest, ConstantDataNoticeAtSizeTwo) {
    const Dots got = drawn("DATA IS CONSTANT !", 20, 100, 0, 2);
    const Box b = box();
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(b.x_min, 20);
    EXPECT_LT(b.x_max, 20 + 18 * 14 - 4);  // 248 wide: the last spacing is not part of it
    EXPECT_EQ(b.y_min, 100);
    EXPECT_EQ(b.y_max, 113);  // 14 high
    EXPECT_EQ(get_current_point(s), (PixelPoint{20 + 18 * 14, 100}));
}

TEST_F(PlotTextTest, HugeMagnificationsAndPositionsAreClipped) {
    set_current_point(s, -5, -5);
    draw_text(s, "L", 1, 0, std::numeric_limits<std::int32_t>::max());  // its first dot covers everything
    EXPECT_EQ(dots().size(), static_cast<std::size_t>(CANVAS_WIDTH * CANVAS_HEIGHT));
    begin_plot(s);
    set_current_point(s, std::numeric_limits<std::int32_t>::max(), 0);
    draw_text(s, std::string(40, '8'), 40, 0, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(dots().empty());
    EXPECT_EQ(get_current_point(s).x, std::numeric_limits<std::int32_t>::max());
}

TEST(TextQuadrant, QuarterTurnsAndFallBacks) {
    const std::vector<std::pair<float, std::int32_t>> cases = {
        {0.0f, 1},   {45.0f, 1},  {89.9f, 1},   {90.0f, 2},    {180.0f, 3},
        {270.0f, 4}, {359.9f, 4}, {360.0f, 1},  {450.0f, 2},   {-90.0f, 1},
        {-270.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1},
        {std::numeric_limits<float>::infinity(), 1},
    };
    for (const auto& [angle, q] : cases) EXPECT_EQ(text_quadrant(angle), q) << angle;
}

TEST_F(PlotTextTest, SymbolMagnificationFromHeight) {
    struct Case {
        float height, angle;
        int width, tall;  // of the full 5x7 glyph 8
    };
    const std::vector<Case> cases = {
        {0.07f / 0.36f, 0.0f, 5, 7},   // axis labels: size 1
        {0.07f / 0.36f, 90.0f, 7, 5},
        {0.6f, 0.0f, 10, 14},          // sv = trunc(2.06)
        {0.6f, 90.0f, 28, 20},         // turned: sh = trunc(4.97)
        {0.0f, 0.0f, 5, 7},
        {-3.0f, 0.0f, 5, 7},
    };
    for (const Case& c : cases) {
        begin_plot(s);
        plot_symbol(s, 1.0f, 1.0f, c.height, "8", c.angle, 1);
        const Box b = box();
        EXPECT_EQ(b.x_max - b.x_min + 1, c.width) << c.height << " at " << c.angle;
        EXPECT_EQ(b.y_max - b.y_min + 1, c.tall) << c.height << " at " << c.angle;
    }
}

TEST(PlotNumber, Formatting) {
    const std::vector<std::tuple<float, std::int32_t, std::optional<std::string>>> cases = {
        {0.0f, 3, "0.000"},
        {-2.5f, 1, "-2.5"},
        {12.0f, 0, "12."},
        {0.6f, -1, "1"},
        {-0.0001f, 2, "-0.00"},
        {1000000.0f, -1, "1000000"},
        {1000000.5f, 2, std::nullopt},
        {-1000000.0f, 9, "-1000000.000000000"},
        {-1000000.0f, 10, std::nullopt},
        {0.0f, 16, "0.0000000000000000"},  // 18 characters
        {0.0f, 17, std::nullopt},
        {0.0f, std::numeric_limits<std::int32_t>::max(), std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), 2, std::nullopt},
        {-std::numeric_limits<float>::infinity(), 2, std::nullopt},
        {10.0f, 2, "10.00"},
        {-70.0f, 2, "-70.00"},
        {1.2f, 1, "1.2"},
        {0.2f, 4, "0.2000"},
        // Exactly on a half: the half unit added makes a whole one, which
        // goes up (no "0" before it, the digit counted as a digit).
        {0.5f, -1, "1"},
        {0.5f, 0, "1."},
        {2.5f, 0, "3."},
        {-2.5f, 0, "-3."},
        {1.5f, -1, "2"},
        // 0.05 is no exact half in single precision: 5 * (1 / 100) rounds
        // to 0.049999997, the sum to 0.099999994, under one tenth.
        {0.05f, 1, "0.0"},
    };
    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ(format_plot_number(value, decimals), text) << value << " with " << decimals;
}

TEST_F(PlotTextTest, NumberTooLargeDrawsNothing) {
    plot_number(s, 1.0f, 1.0f, 0.2f, 1000000.5f, 0.0f, 2);
    EXPECT_TRUE(dots().empty());
    plot_number(s, 1.0f, 1.0f, -0.2f, -2.5f, 0.0f, 1);
    EXPECT_FALSE(dots().empty());
}

struct TitleCase {
    const char* text;
    std::int32_t kind;
    std::int32_t X, Y;
};

TEST_F(PlotTextTest, TitlesSitAtTheirPlaces) {
    const std::vector<TitleCase> cases = {
        {"MAGNITUDE RESPONSE\\", TITLE_TOP, 332, 700},
        {"LOG MAGNITUDE RESPONSE\\", TITLE_TOP, 284, 700},
        {"UNIT SAMPLE RESPONSE  \\", TITLE_TOP, 308, 700},  // trailing blanks do not count
        {"FREQUENCY IN KILOHERTZ\\", TITLE_X_AXIS, 417, 1},
        {"TIME IN MILLISECONDS\\", TITLE_X_AXIS, 429, 1},
        {"DECIBELS\\", TITLE_Y_AXIS, 110, 256},
    };
    for (const TitleCase& c : cases) {
        begin_plot(s);
        plot_title(s, c.text, c.kind);
        EXPECT_EQ((PixelPoint{s.pen.last_x, s.pen.last_y}), plot_units_to_pixels(c.X, c.Y)) << c.text;
    }
}

TEST_F(PlotTextTest, TitleDotsOfTopAndYAxisTitles) {
    plot_title(s, "MAGNITUDE RESPONSE\\", TITLE_TOP);
    Box b = box();
    EXPECT_EQ(b.x_min, 194);
    EXPECT_EQ(b.y_min, 167);
    EXPECT_EQ(b.y_max, 167 + 13);

    begin_plot(s);
    plot_title(s, "DECIBELS\\", TITLE_Y_AXIS);
    EXPECT_EQ((PixelPoint{s.pen.last_x, s.pen.last_y}), (PixelPoint{64, 61}));
    b = box();
    EXPECT_EQ(b.x_min, 58);
    EXPECT_EQ(b.x_max, 64);
    EXPECT_EQ(b.y_min, 61);
    EXPECT_EQ(b.y_max, 114);
}

TEST_F(PlotTextTest, UnknownTitleKindDrawsNothing) {
    plot_title(s, "MAGNITUDE RESPONSE\\", 0);
    plot_title(s, "MAGNITUDE RESPONSE\\", 4);
    EXPECT_TRUE(dots().empty());
}

}  // namespace
}  // namespace pmfir
