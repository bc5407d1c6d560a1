// The graphics screen on a terminal: the sixel encoder, braille at both sizes, console text over the picture, and what a
// redraw sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics_present.h"
#include "platform/screen.h"
#include "platform/sixel.h"
#include "platform/terminal.h"

namespace pmfir {
namespace {

const std::string SIXEL_COLOURS = "#0;2;0;0;0#1;2;100;100;100#1";
const std::string ST = "\x1b\\";

std::string sixel_header(int width, int height) {
    return "\x1bP9;1q\"1;1;" + std::to_string(width) + ";" + std::to_string(height) + SIXEL_COLOURS;
}

Bitmap bitmap(int width, int height, const std::vector<std::uint8_t>& dots) { return {width, height, dots}; }

void write_text(ScreenModel& s, int row, int col, const std::string& text) {
    move_cursor(s, row, col);
    for (unsigned char c : text) tty_write(s, c);
}

std::size_t count(const std::string& haystack, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1)) ++n;
    return n;
}

// ---------------------------------------------------------------------------

TEST(SixelEncoder, TwoDotPictureIsOneSixelWithTheBlankTailLeftOut) {
    EXPECT_EQ(sixel_encode(bitmap(2, 1, {1, 0})), sixel_header(2, 1) + "@" + ST);
    EXPECT_EQ(sixel_encode(bitmap(2, 1, {0, 1})), sixel_header(2, 1) + "?@" + ST);
    EXPECT_EQ(sixel_encode(bitmap(2, 1, {0, 0})), sixel_header(2, 1) + ST);
}

TEST(SixelEncoder, BandsRunLengthsAndEmptyBands) {
    struct Case {
        const char* what;
        Bitmap picture;
        const char* body;
    };
    const Case cases[] = {
        {"three equal sixels are written out", bitmap(3, 1, {1, 1, 1}), "@@@"},
        {"four and more are a repeat", bitmap(4, 1, {1, 1, 1, 1}), "!4@"},
        {"a run of blanks before a dot", bitmap(6, 1, {1, 1, 1, 1, 0, 1}), "!4@?@"},
        {"a full column of six is ~, the seventh row a new band", bitmap(1, 7, {1, 1, 1, 1, 1, 1, 1}), "~-@"},
        {"bit k is row k of the band", bitmap(1, 6, {0, 0, 1, 0, 0, 1}), "c"},
        {"an empty band in the middle keeps its separator",
         bitmap(1, 13, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), "@--@"},
        {"empty bands at the bottom are left out", bitmap(1, 18, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "@"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sixel_encode(c.picture), sixel_header(c.picture.width, c.picture.height) + c.body + ST) << c.what;
    }
}

TEST(SixelEncoder, ScalingDoublesRowsAndKeepsThinLinesWhenShrinking) {
    const Bitmap doubled = scale_bitmap(bitmap(2, 1, {1, 0}), 2, 2);
    EXPECT_EQ(doubled.dots, (std::vector<std::uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(sixel_encode(doubled), sixel_header(2, 2) + "B" + ST);
    // Shrinking 4 to 2 columns: a dot in either source column sets the pixel.
    EXPECT_EQ(scale_bitmap(bitmap(4, 1, {0, 1, 0, 0}), 2, 1).dots, (std::vector<std::uint8_t>{1, 0}));
}

TEST(SixelEncoder, CanvasImageHasEveryRowDoubledAndWholeFactors) {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    s.canvas.set(5, 3, 1);  // image rows 6 and 7: the second band, bits 0 and 1
    // The image ends with its last column with a dot.
    EXPECT_EQ(sixel_image(graphics_picture(s), 1, 0, 0), sixel_header(6, 400) + "-!5?B" + ST);
    // Twice: columns 10 and 11, rows 12 to 15 (the third band, bits 0 to 3).
    EXPECT_EQ(sixel_image(graphics_picture(s), 2, 0, 0), sixel_header(12, 800) + "--!10?NN" + ST);
    // Nothing at all: one column is kept.
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    EXPECT_EQ(sixel_image(graphics_picture(s), 1, 0, 0, 10), sixel_header(1, 390) + ST);
    s.canvas.set(5, 3, 1);

    for (int x = 0; x < CANVAS_WIDTH; ++x) s.canvas.set(x, 199, 1);  // image rows 398, 399
    const std::string image = sixel_image(graphics_picture(s), 1, 0, 0);
    EXPECT_EQ(image.substr(image.size() - 8), "-!640K" + ST);  // band 66 (rows 396-401), bits 2 and 3
    EXPECT_EQ(count(image, "-"), 66u);
}

TEST(SixelEncoder, MarginsAreTransparentAndCountInTheRasterSize) {
    // A dot at (0, 0) with 3 columns and 7 rows of margin: band 1, bit 1,
    // after three blanks.
    EXPECT_EQ(sixel_encode(bitmap(2, 1, {1, 0}), 3, 7), sixel_header(5, 8) + "-???A" + ST);
    // Margins alone send no band.
    EXPECT_EQ(sixel_encode(bitmap(2, 1, {0, 0}), 30, 70), sixel_header(32, 71) + ST);
    EXPECT_EQ(sixel_encode(bitmap(1, 1, {1}), 5, 0), sixel_header(6, 1) + "!5?@" + ST);
}

TEST(SixelEncoder, TextCellsAreLeftOutOfThePicture) {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    s.canvas.set(17, 9, 1);  // in cell (1, 2)
    s.canvas.set(30, 9, 1);  // in cell (1, 3)
    write_text(s, 1, 2, "A");
    s.canvas.set(17, 9, 1);  // a dot drawn into the text cell afterwards
    const Bitmap picture = graphics_picture(s);
    for (int y = 8; y < 16; ++y)
        for (int x = 16; x < 24; ++x) EXPECT_EQ(picture.get(x, y), 0) << x << "," << y;
    EXPECT_EQ(picture.get(30, 9), 1);
}

// ---------------------------------------------------------------------------

TEST(GraphicsLayout, ChosenFromSixelSupportAndTheWindow) {
    struct Case {
        const char* what;
        bool sixel;
        int rows, cols, pixel_width, pixel_height;
        FrameLayout layout;
        int scale;
    };
    const Case cases[] = {
        {"size unknown", false, 0, 0, 0, 0, FrameLayout::Braille80, 0},
        {"80x25", false, 25, 80, 0, 0, FrameLayout::Braille80, 0},
        {"room for 160x50", false, 50, 160, 0, 0, FrameLayout::Braille160, 0},
        {"one column short of 160", false, 60, 159, 0, 0, FrameLayout::Braille80, 0},
        {"sixel, size unknown", true, 0, 0, 0, 0, FrameLayout::Braille80, 0},
        {"sixel, 8x16 cells assumed, exactly 80x25", true, 25, 80, 0, 0, FrameLayout::Sixel, 1},
        {"sixel, 8x16 cells reported, exactly 80x25", true, 25, 80, 640, 400, FrameLayout::Sixel, 1},
        {"sixel, 9x18 cells at 80x25", true, 25, 80, 720, 450, FrameLayout::Sixel, 1},
        {"sixel, 10x20 cells at 80x25", true, 25, 80, 800, 500, FrameLayout::Sixel, 1},
        {"sixel, 6x13 cells at 80x25: 480 pixels across", true, 25, 80, 480, 325, FrameLayout::Braille80, 0},
        {"sixel, 6x13 cells at 106x31: one pixel short", true, 31, 106, 636, 403, FrameLayout::Braille80, 0},
        {"sixel, 6x13 cells at 107x31", true, 31, 107, 642, 403, FrameLayout::Sixel, 1},
        {"sixel, 6x13 cells at 200x60: braille would be smaller", true, 60, 200, 1200, 780, FrameLayout::Sixel, 1},
        {"sixel, 8x16 cells at 160x50, no largest image said: xterm's 1000 pixels", true, 50, 160, 1280, 800,
         FrameLayout::Sixel, 1},
    };
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    for (const Case& c : cases) {
        TerminalState t;
        t.sixel_supported = c.sixel;
        t.rows = c.rows;
        t.cols = c.cols;
        t.pixel_width = c.pixel_width;
        t.pixel_height = c.pixel_height;
        const FrameMap map = choose_frame(t, s);
        EXPECT_EQ(map.layout, c.layout) << c.what;
        EXPECT_EQ(map.scale, c.scale) << c.what;
        // Whatever is chosen fits the window.
        if (c.rows > 0) {
            EXPECT_LE(map.rows, c.rows) << c.what;
            EXPECT_LE(map.cols, c.cols) << c.what;
        }
    }
    // Twice where the terminal takes images that large: an image exactly the
    // size it said included.
    struct Limit {
        const char* what;
        int rows, cols, pixel_width, pixel_height, width, height, scale;
    };
    const Limit limits[] = {
        {"160x50 of 8x16, taking 4096x4096", 50, 160, 0, 0, 4096, 4096, 2},
        {"200x49 of 8x16: the window is too low for twice", 49, 200, 0, 0, 4096, 4096, 1},
        {"160x50 of 8x16, taking exactly twice", 50, 160, 0, 0, 1280, 800, 2},
        {"a pixel too narrow for twice", 50, 160, 0, 0, 1279, 800, 1},
        {"a pixel too low for twice", 50, 160, 0, 0, 1280, 799, 1},
        {"xterm at 80x25 of 16x32 cells", 25, 80, 1280, 800, 1280, 800, 2},
        {"80x25 of 8x16, taking exactly once", 25, 80, 0, 0, 640, 400, 1},
        {"foot at 80x25 of 8x17 cells: its window", 25, 80, 640, 425, 640, 425, 1},
        {"a pixel too narrow for once", 25, 80, 0, 0, 639, 425, 0},
        {"a pixel too low for once", 25, 80, 0, 0, 640, 399, 0},
    };
    for (const Limit& l : limits) {
        TerminalState t;
        t.sixel_supported = true;
        t.rows = l.rows;
        t.cols = l.cols;
        t.pixel_width = l.pixel_width;
        t.pixel_height = l.pixel_height;
        t.reply_image_width = l.width;
        t.reply_image_height = l.height;
        EXPECT_EQ(sixel_scale(t), l.scale) << l.what;
    }
    TerminalState t;
    t.sixel_supported = true;
    t.rows = 60;
    t.cols = 200;
    set_video_mode(s, VIDEO_MODE_TEXT_COLOUR);
    EXPECT_EQ(choose_frame(t, s).layout, FrameLayout::Text);
}

// Console text over a sixel image: where the picture's character cells are
// larger than the terminal's the text goes to the cell under its own; where
// they are smaller the text keeps the 80x25 grid and the image is centred
// under it across, while down the picture's top text row is centred in the
// top row, so that the prompts there stand over the picture.
TEST(GraphicsLayout, SixelFramePlacesTextAndImage) {
    struct Case {
        CellPixels cell;
        int scale;
        int rows, cols;
        int image_left, image_top;
        int row_of_24, col_of_79;
    };
    const Case cases[] = {
        {{8, 16}, 1, 25, 80, 0, 0, 24, 79},
        {{9, 18}, 1, 25, 80, 40, 1, 24, 79},
        {{10, 20}, 1, 25, 80, 80, 2, 24, 79},
        {{8, 17}, 1, 25, 80, 0, 0, 24, 79},
        {{10, 24}, 1, 25, 80, 80, 4, 24, 79},
        {{16, 32}, 2, 25, 80, 0, 0, 24, 79},
        {{6, 13}, 1, 31, 107, 0, 0, 29, 105},
        {{8, 16}, 2, 50, 160, 0, 0, 48, 158},
        {{10, 20}, 2, 40, 128, 0, 0, 38, 126},
    };
    for (const Case& c : cases) {
        const FrameMap map = sixel_frame(c.cell, c.scale);
        SCOPED_TRACE(testing::Message() << c.cell.width << "x" << c.cell.height << " at " << c.scale);
        EXPECT_EQ(map.rows, c.rows);
        EXPECT_EQ(map.cols, c.cols);
        EXPECT_EQ(map.image_left, c.image_left);
        EXPECT_EQ(map.image_top, c.image_top);
        EXPECT_EQ(map.row_of[24], c.row_of_24);
        EXPECT_EQ(map.col_of[79], c.col_of_79);
        // Text rows and columns keep their order and never share a cell.
        for (std::size_t r = 1; r < map.row_of.size(); ++r) EXPECT_GT(map.row_of[r], map.row_of[r - 1]);
        for (std::size_t k = 1; k < map.col_of.size(); ++k) EXPECT_GT(map.col_of[k], map.col_of[k - 1]);
        // The image fits the frame.
        EXPECT_LE(map.image_left * 2 + 640 * c.scale, map.cols * c.cell.width);
        EXPECT_LE(map.image_top * 2 + 400 * c.scale, map.rows * c.cell.height);
        // The top three text rows, where the prompts stand, overlap the
        // picture's own top three rows.
        for (int r = 0; r < 3; ++r) {
            const int text_top = map.row_of[static_cast<std::size_t>(r)] * c.cell.height;
            const int picture_top = map.image_top + 16 * c.scale * r;
            EXPECT_LT(text_top, picture_top + 16 * c.scale) << "row " << r;
            EXPECT_LT(picture_top, text_top + c.cell.height) << "row " << r;
        }
    }
}

TEST(GraphicsLayout, SixelCellSizeFromThePixelsElseTheReplyElse8x16) {
    TerminalState t;
    t.rows = 30;
    t.cols = 100;
    EXPECT_EQ(sixel_cell_pixels(t).width, 8);
    EXPECT_EQ(sixel_cell_pixels(t).height, 16);
    t.reply_cell_width = 9;
    t.reply_cell_height = 18;
    EXPECT_EQ(sixel_cell_pixels(t).width, 9);
    EXPECT_EQ(sixel_cell_pixels(t).height, 18);
    t.pixel_width = 1000;
    t.pixel_height = 600;
    EXPECT_EQ(sixel_cell_pixels(t).width, 10);
    EXPECT_EQ(sixel_cell_pixels(t).height, 20);
    t.pixel_width = 100;  // one pixel a cell: not a real report
    EXPECT_EQ(sixel_cell_pixels(t).width, 9);
}

// A single canvas dot lands in one cell of the frame, as one braille dot.
TEST(BrailleMapping, SingleDotsAtTheCornersAndInTheMiddle) {
    struct Case {
        FrameLayout layout;
        int x, y;  // canvas column and row
        int row, col;
        char32_t glyph;
    };
    const Case cases[] = {
        {FrameLayout::Braille80, 0, 0, 0, 0, U'\u2801'},
        {FrameLayout::Braille80, 639, 0, 0, 79, U'\u2808'},
        {FrameLayout::Braille80, 0, 199, 24, 0, U'\u2840'},
        {FrameLayout::Braille80, 639, 199, 24, 79, U'\u2880'},
        {FrameLayout::Braille80, 320, 100, 12, 40, U'\u2804'},
        {FrameLayout::Braille80, 323, 101, 12, 40, U'\u2804'},  // a braille dot is 4x2 dots
        {FrameLayout::Braille80, 324, 101, 12, 40, U'\u2820'},
        {FrameLayout::Braille160, 0, 0, 0, 0, U'\u2801'},
        {FrameLayout::Braille160, 639, 0, 0, 159, U'\u2808'},
        {FrameLayout::Braille160, 0, 199, 49, 0, U'\u2840'},
        {FrameLayout::Braille160, 639, 199, 49, 159, U'\u2880'},
        {FrameLayout::Braille160, 320, 100, 25, 80, U'\u2801'},
        {FrameLayout::Braille160, 321, 100, 25, 80, U'\u2801'},  // a braille dot is 2x1 dots
        {FrameLayout::Braille160, 322, 101, 25, 80, U'\u2810'},
        {FrameLayout::Braille160, 323, 102, 25, 80, U'\u2820'},
        {FrameLayout::Braille160, 319, 99, 24, 79, U'\u2880'},
    };
    for (const Case& c : cases) {
        ScreenModel s;
        set_video_mode(s, VIDEO_MODE_GRAPHICS);
        s.canvas.set(c.x, c.y, 1);
        const FrameMap map = braille_frame(c.layout == FrameLayout::Braille160);
        const int rows = map.rows;
        const int cols = map.cols;
        const std::vector<CellLook> looks = frame_looks(s, map);
        int marked = 0;
        for (int r = 0; r < rows; ++r) {
            for (int col = 0; col < cols; ++col) {
                const CellLook look = looks[static_cast<std::size_t>(r * cols + col)];
                EXPECT_EQ(look.attr, GRAPHICS_ATTRIBUTE);
                if (look.glyph == U'\u2800') continue;
                ++marked;
                EXPECT_EQ(r, c.row) << c.x << "," << c.y;
                EXPECT_EQ(col, c.col) << c.x << "," << c.y;
                EXPECT_EQ(static_cast<unsigned>(look.glyph), static_cast<unsigned>(c.glyph)) << c.x << "," << c.y;
            }
        }
        EXPECT_EQ(marked, 1) << c.x << "," << c.y << " at " << cols << " columns";
    }
}

TEST(BrailleMapping, ConsoleTextShowsAsItsCharacters) {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    for (int x = 0; x < CANVAS_WIDTH; ++x)
        for (int y = 0; y < 24; ++y) s.canvas.set(x, y, 1);  // text rows 0-2 all dots
    write_text(s, 1, 2, "AB");

    // 80x25 and the sixel layout at 8x16 cells: a text cell is a terminal cell.
    const std::vector<CellLook> braille = frame_looks(s, braille_frame(false));
    const std::vector<CellLook> sixel = frame_looks(s, sixel_frame({8, 16}, 1));
    for (const std::vector<CellLook>* looks : {&braille, &sixel}) {
        EXPECT_EQ((*looks)[1 * 80 + 2], (CellLook{U'A', GRAPHICS_ATTRIBUTE}));
        EXPECT_EQ((*looks)[1 * 80 + 3], (CellLook{U'B', GRAPHICS_ATTRIBUTE}));
    }
    EXPECT_EQ(braille[1 * 80 + 4].glyph, U'\u28FF');
    EXPECT_EQ(sixel[1 * 80 + 4].glyph, U' ');  // the image is beneath

    // 160x50: the characters in consecutive cells from the top left one of
    // the first character's 2x2 braille cells, blanks over the rest of them.
    const std::vector<CellLook> wide = frame_looks(s, braille_frame(true));
    const char32_t expected[2][5] = {{U'A', U'B', U' ', U' ', U'\u28FF'}, {U' ', U' ', U' ', U' ', U'\u28FF'}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(wide[static_cast<std::size_t>((2 + r) * 160 + 4 + c)].glyph, expected[r][c]) << r << "," << c;
}

// ---------------------------------------------------------------------------

TEST(GraphicsRedraw, Braille160SendsOnlyTheChangedCellAndPlacesTheCursorAtTwiceItsCell) {
    TerminalState t;
    t.rows = 50;
    t.cols = 160;
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    // Cells without dots are blanks, not the empty braille pattern: a font
    // without braille still shows a black background.
    const std::string full = terminal_update(t, s);
    EXPECT_EQ(full.rfind("\x1b[0m\x1b[2J\x1b[H\x1b[0;97;40m    ", 0), 0u);
    EXPECT_EQ(count(full, "\u2800"), 0u);
    EXPECT_EQ(count(full, " "), 8000u);

    s.canvas.set(5, 9, 1);  // cell (2, 1), braille dot 2
    EXPECT_EQ(terminal_update(t, s), "\x1b[3;2H\u2802\x1b[H");
    EXPECT_EQ(terminal_update(t, s), "");

    // A text cell over dots: its character and three blanks instead of four
    // braille cells.
    for (int x = 80; x < 88; ++x)
        for (int y = 24; y < 32; ++y) s.canvas.set(x, y, 1);
    EXPECT_EQ(terminal_update(t, s), "\x1b[7;21H\u28FF\u28FF\x1b[8;21H\u28FF\u28FF\x1b[H");
    write_text(s, 3, 10, "Q");
    EXPECT_EQ(terminal_update(t, s), "\x1b[7;21HQ \x1b[8;21H  \x1b[7;22H");
}

TEST(GraphicsRedraw, SwitchingBetweenTextAndGraphicsRedrawsFully) {
    for (int rows : {25, 50}) {
        TerminalState t;
        t.rows = rows;
        t.cols = 160;
        ScreenModel s;
        write_text(s, 0, 0, "MENU");
        terminal_update(t, s);
        set_video_mode(s, VIDEO_MODE_GRAPHICS);
        for (int x = 0; x < CANVAS_WIDTH; ++x)
            for (int y = 0; y < CANVAS_HEIGHT; ++y) s.canvas.set(x, y, 1);
        const std::string graphics = terminal_update(t, s);
        EXPECT_EQ(graphics.rfind("\x1b[0m\x1b[2J", 0), 0u) << rows;
        EXPECT_EQ(count(graphics, "\u28FF"), rows == 50 ? 8000u : 2000u);
        set_video_mode(s, VIDEO_MODE_TEXT_COLOUR);
        const std::string text = terminal_update(t, s);
        EXPECT_EQ(text.rfind("\x1b[0m\x1b[2J", 0), 0u) << rows;
        EXPECT_EQ(count(text, "\u28FF"), 0u);
    }
}

struct SixelTerminal : testing::Test {
    SixelTerminal() {
        t.sixel_supported = true;
        t.rows = 25;
        t.cols = 80;
        set_video_mode(s, VIDEO_MODE_GRAPHICS);
    }
    TerminalState t;
    ScreenModel s;
};

// At exactly 25 rows of 16 pixels the image would end at the foot of the
// last row: its last band must start no lower than the top of that row, so
// it leaves out the top 10 of its 400 rows (5 canvas rows of the top text
// row, where the plots draw nothing) and ends 6 pixels into the last row.
TEST_F(SixelTerminal, ImageFirstThenTheTextOverItAtExactly80x25) {
    s.canvas.set(0, 5, 1);  // image rows 10 and 11: after the cut the first band, bits 0 and 1
    write_text(s, 2, 0, "F=");
    const std::string frame = terminal_update(t, s);
    const std::string start = "\x1b[?8452h\x1b[H" + sixel_header(1, 390);  // a dot in column 0
    const std::size_t image = frame.find(start);
    ASSERT_NE(image, std::string::npos);
    EXPECT_EQ(frame.rfind("\x1b[0m\x1b[2J", 0), 0u);
    // Every cell painted black before the image, the text after it.
    EXPECT_EQ(count(frame.substr(0, image), std::string(80, ' ')), 25u);
    const std::size_t end = frame.find(ST, image);
    ASSERT_NE(end, std::string::npos);
    const std::size_t body = image + start.size();
    EXPECT_EQ(frame.substr(body, end - body), "B");
    EXPECT_EQ(frame.substr(end + 2), "\x1b[?8452l\x1b[3;1HF=");
}

TEST(SixelPlacement, TheLastBandStartsInsideTheWindowsLastRow) {
    struct Case {
        const char* what;
        CellPixels cell;
        int scale, frame_top, window_rows;
        int row, top, crop;
    };
    const Case cases[] = {
        {"8x16 cells, exactly 25 rows", {8, 16}, 1, 0, 25, 0, 0, 10},
        {"8x16 cells, 26 rows: a row to spare", {8, 16}, 1, 0, 26, 0, 0, 0},
        {"8x16 cells, 27 rows: the frame one row down", {8, 16}, 1, 1, 27, 1, 0, 0},
        {"10x20 cells: the picture's top row centred in the top row", {10, 20}, 1, 0, 25, 0, 2, 0},
        {"8x17 cells: 25 pixels to spare below", {8, 17}, 1, 0, 25, 0, 0, 0},
        {"16x32 cells at 25 rows, twice", {16, 32}, 2, 0, 25, 0, 0, 26},
        {"8x16 cells at 50 rows, twice", {8, 16}, 2, 0, 50, 0, 0, 14},
        {"6x13 cells at 31 rows", {6, 13}, 1, 0, 31, 0, 0, 4},
        {"6x13 cells at 32 rows", {6, 13}, 1, 0, 32, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameMap map = sixel_frame(c.cell, c.scale);
        const SixelPlacement place = sixel_placement(map, c.frame_top, 0, c.window_rows);
        EXPECT_EQ(place.row, c.row);
        EXPECT_EQ(place.top, c.top);
        EXPECT_EQ(place.crop, c.crop);
        EXPECT_LT(place.top, c.cell.height);
        const int bands = (place.top + 400 * c.scale - place.crop + 5) / 6;
        EXPECT_LE(place.row * c.cell.height + 6 * (bands - 1), (c.window_rows - 1) * c.cell.height);
    }
    // Across: the cell the image starts in and the margin inside it.
    const SixelPlacement place = sixel_placement(sixel_frame({10, 20}, 1), 0, 5, 25);
    EXPECT_EQ(place.col, 13);  // 5 x 10 + 80 pixels
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(sixel_placement(sixel_frame({9, 18}, 1), 0, 0, 25).col, 4);  // 40 pixels: cell 4 and 4 more
    EXPECT_EQ(sixel_placement(sixel_frame({9, 18}, 1), 0, 0, 25).left, 4);
}

// A terminal that takes images exactly as large as the picture gets margins
// and picture within that size: the margins give way.
TEST(SixelPlacement, MarginsGiveWayToTheLargestImage) {
    struct Case {
        const char* what;
        CellPixels cell;
        int scale;
        ImageLimit limit;
        int row, col, left, top, crop;
    };
    const Case cases[] = {
        {"9x18 cells, no limit: 40 and 1 pixels of margin", {9, 18}, 1, NO_IMAGE_LIMIT, 0, 4, 4, 1, 0},
        {"9x18 cells, exactly the picture", {9, 18}, 1, {640, 400}, 0, 4, 0, 0, 0},
        {"9x18 cells, two pixels to spare across", {9, 18}, 1, {642, 400}, 0, 4, 2, 0, 0},
        {"10x20 cells, a margin's worth to spare", {10, 20}, 1, {640, 402}, 0, 8, 0, 2, 0},
        {"16x32 cells, twice, exactly the picture", {16, 32}, 2, {1280, 800}, 0, 0, 0, 0, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameMap map = sixel_frame(c.cell, c.scale);
        const SixelPlacement place = sixel_placement(map, 0, 0, 25, c.limit);
        EXPECT_EQ(place.row, c.row);
        EXPECT_EQ(place.col, c.col);
        EXPECT_EQ(place.left, c.left);
        EXPECT_EQ(place.top, c.top);
        EXPECT_EQ(place.crop, c.crop);
        EXPECT_LE(place.left + 640 * c.scale, c.limit.width);
        EXPECT_LE(place.top + 400 * c.scale - place.crop, c.limit.height);
    }
}

TEST_F(SixelTerminal, TypingOverEmptyPictureSendsOnlyTheTextAndNewDotsSendTheImageAgain) {
    s.canvas.set(100, 150, 1);
    terminal_update(t, s);
    write_text(s, 0, 0, "X");  // where the picture has no dots; the cursor stands there
    EXPECT_EQ(terminal_update(t, s), "X");

    write_text(s, 0, 0, " ");  // erased again: a blank text cell
    EXPECT_EQ(terminal_update(t, s), "\x1b[H ");

    s.canvas.set(600, 190, 1);
    const std::string redraw = terminal_update(t, s);
    EXPECT_EQ(count(redraw, "\x1bP"), 1u);
    EXPECT_EQ(redraw.rfind("\x1b[0m\x1b[2J", 0), 0u);

    // Text over dots of the picture takes them out of the image.
    write_text(s, 23, 75, "Y");
    const std::string over = terminal_update(t, s);
    EXPECT_EQ(count(over, "\x1bP"), 1u);
    EXPECT_NE(over.find("\x1b[24;76HY"), std::string::npos);

    set_video_mode(s, VIDEO_MODE_TEXT_COLOUR);
    const std::string text = terminal_update(t, s);
    EXPECT_EQ(text.rfind("\x1b[0m\x1b[2J", 0), 0u);
    EXPECT_EQ(count(text, "\x1bP"), 0u);
}

TEST_F(SixelTerminal, WindowWithTooFewPixelsFallsBackToBraille) {
    for (int x = 0; x < CANVAS_WIDTH; ++x)
        for (int y = 0; y < CANVAS_HEIGHT; ++y) s.canvas.set(x, y, 1);
    terminal_update(t, s);
    t.pixel_width = 480;  // 6x13 cells
    t.pixel_height = 325;
    invalidate_terminal_frame(t);
    const std::string frame = terminal_update(t, s);
    EXPECT_EQ(count(frame, "\x1bP"), 0u);
    EXPECT_EQ(count(frame, "\u28FF"), 2000u);
}

}  // namespace
}  // namespace pmfir
