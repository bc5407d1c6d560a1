// The PC display as the program sees it: the 80x25 text screen of character
// and attribute cells with its cursor, and the 640x200 one-bit graphics
// canvas. Everything the program shows is written here first; presentations
// (terminal, snapshot) only mirror this model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pmfir {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int CANVAS_WIDTH = 640;
constexpr int CANVAS_HEIGHT = 200;

// Video modes of the PC BIOS that the program selects.
constexpr int VIDEO_MODE_TEXT_BW = 2;
constexpr int VIDEO_MODE_TEXT_COLOUR = 3;
constexpr int VIDEO_MODE_GRAPHICS = 6;

// Attribute of a cell after a video mode is selected (light grey on black).
constexpr std::uint8_t DEFAULT_ATTRIBUTE = 0x07;

struct Cell {
    unsigned char ch = ' ';
    std::uint8_t attr = DEFAULT_ATTRIBUTE;
    // On the graphics screen: set when console text was written into this
    // cell since the mode was selected (the presentations show it as text).
    bool text_on_graphics = false;
};

struct TextScreen {
    std::array<Cell, SCREEN_ROWS * SCREEN_COLS> cells{};
    int row = 0;  // cursor, 0..24
    int col = 0;  // cursor, 0..79

    Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r * SCREEN_COLS + c)]; }
    const Cell& at(int r, int c) const { return cells[static_cast<std::size_t>(r * SCREEN_COLS + c)]; }
};

// 640x200 dots, one byte each (0 background, 1 foreground); screen position
// (column, row), row 0 at the top.
struct Canvas {
    std::array<std::uint8_t, CANVAS_WIDTH * CANVAS_HEIGHT> dots{};

    std::uint8_t get(int column, int row) const {
        return dots[static_cast<std::size_t>(row * CANVAS_WIDTH + column)];
    }
    void set(int column, int row, std::uint8_t v) {
        dots[static_cast<std::size_t>(row * CANVAS_WIDTH + column)] = v;
    }
};

// Lettering a plot drew into the canvas (titles, axis numbers and labels):
// its characters and the box of canvas dots its character cells cover,
// columns left .. right - 1 and rows top .. bottom - 1, the text running
// across or (vertical) up or down the screen. The presentations that cannot
// show the dots sharply show these characters instead.
struct Lettering {
    std::string text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool vertical = false;
};

struct ScreenModel {
    TextScreen text;
    Canvas canvas;
    // The graphics screen's lettering since the mode was selected.
    std::vector<Lettering> lettering;
    int video_mode = VIDEO_MODE_TEXT_COLOUR;
    // Counts every change of the model; presentations use it to skip redraws.
    std::uint64_t revision = 0;

    bool graphics() const { return video_mode == VIDEO_MODE_GRAPHICS; }
};

// Selects a video mode; selecting any mode clears the screen (text cells
// blank with DEFAULT_ATTRIBUTE, canvas all background) and homes the cursor.
void set_video_mode(ScreenModel& screen, int mode);

// Places the cursor; rows and columns outside the screen are clamped.
void move_cursor(ScreenModel& screen, int row, int col);

// Writes 80 blank cells with the attribute, starting at the cursor and running
// on into the next row(s); the cursor does not move. Cells past row 24 are
// dropped.
void fill_row_attribute(ScreenModel& screen, std::uint8_t attribute);

// PC teletype output of one character: CR to column 0, LF one row down
// (scrolling on row 24), BS one column left (not past 0), FF a blank cell;
// anything else is stored in the cell at the cursor (the cell keeps its
// attribute), and the cursor advances, wrapping past column 79. On the
// graphics screen the character is also drawn into the canvas in its 8x8 cell.
void tty_write(ScreenModel& screen, unsigned char c);

// Stores a character at the cursor without interpreting it as a control
// character (the echo of typed control bytes), then advances like tty_write.
void tty_put_glyph(ScreenModel& screen, unsigned char c);

// Notes lettering drawn into the canvas; its box is clipped to the canvas,
// and lettering that lies wholly off it, or has no characters, is left out.
void add_lettering(ScreenModel& screen, Lettering lettering);

// Draws the 8x8 console glyph of c into canvas cell (row, col): its 64 dots
// are replaced by the glyph in foreground on background.
void draw_console_glyph(Canvas& canvas, int row, int col, unsigned char c);

}  // namespace pmfir
