/*
 * Checks the dot shapes of console characters in two ways. One test writes through the screen
 * model and reads the canvas back as text rows, so cursor, cell position and erasing are covered
 * together. The others ask for glyphs directly and compare them whole, without a screen.
 */
#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace pmfir {
namespace {

// The 64 dots of text cell (row, col), top row first, '#' foreground.
std::vector<std::string> cell_dots(const Canvas& canvas, int row, int col) {
    std::vector<std::string> out;
    for (int y = 0; y < 8; ++y) {
        std::string line;
        // The canvas takes x before y, the reverse of (row, col): cell (2, 3) starts at x 24, y
        // 16.
        for (int x = 0; x < 8; ++x) line += canvas.get(col * 8 + x, row * 8 + y) ? '#' : '.';
        out.push_back(line);
    }
    return out;
}

bool empty(const ConsoleGlyph& g) {
    for (auto row : g)
        if (row) return false;
    return true;
}

TEST(ConsoleFont, TextOnTheGraphicsScreenReplacesItsCell) {
    ScreenModel screen;
    set_video_mode(screen, VIDEO_MODE_GRAPHICS);
    // Filled after the mode is set, since setting it blanks the canvas. With every dot lit, a '.'
    // read back proves the write cleared background dots too.
    screen.canvas.dots.fill(1);  // a plot under the text
    move_cursor(screen, 2, 3);
    tty_write(screen, '0');
    // The plot lettering's 0 in the cell, one column in, the bottom row free.
    const std::vector<std::string> zero = {"..###...", ".#...#..", ".#..##..", ".#.#.#..",
                                           ".##..#..", ".#...#..", "..###...", "........"};
    EXPECT_EQ(cell_dots(screen.canvas, 2, 3), zero);
    EXPECT_EQ(screen.canvas.get(3 * 8 - 1, 2 * 8), 1) << "the cell to the left is untouched";
    EXPECT_EQ(screen.canvas.get(4 * 8, 2 * 8 + 7), 1) << "the cell to the right is untouched";
    EXPECT_EQ(screen.canvas.get(3 * 8, 3 * 8), 1) << "the cell below is untouched";

    // Writing the '0' moved the cursor on, so it is put back.
    move_cursor(screen, 2, 3);
    tty_write(screen, ' ');  // a blank erases the cell
    EXPECT_EQ(cell_dots(screen.canvas, 2, 3), std::vector<std::string>(8, "........"));
}

TEST(ConsoleFont, EveryPrintableAsciiCharacterHasItsOwnShape) {
    std::map<ConsoleGlyph, unsigned char> seen;
    for (int c = 33; c <= 126; ++c) {
        const ConsoleGlyph g = console_glyph(static_cast<unsigned char>(c));
        EXPECT_FALSE(empty(g)) << "code " << c;
        // A shape already present is not inserted, and the iterator then gives the earlier code
        // for the message.
        const auto [it, fresh] = seen.emplace(g, static_cast<unsigned char>(c));
        EXPECT_TRUE(fresh) << "code " << c << " looks like code " << int(it->second);
    }
    EXPECT_TRUE(empty(console_glyph(' ')));
    EXPECT_TRUE(empty(console_glyph(0)));
}

TEST(ConsoleFont, OtherCodesShowABoxOrTheirPcShape) {
    const ConsoleGlyph box = console_glyph(0x01);
    EXPECT_FALSE(empty(box));
    EXPECT_EQ(console_glyph(0x80), box);
    // Each byte is one row of dots, so below a lone 0xFF is a horizontal line and one repeated bit
    // a vertical line.
    EXPECT_EQ(console_glyph(0xDB), (ConsoleGlyph{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(console_glyph(0xC4), (ConsoleGlyph{0, 0, 0, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(console_glyph(0xB3), (ConsoleGlyph{0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}));
    EXPECT_NE(console_glyph(0xDA), box);
}

}  // namespace
}  // namespace pmfir
