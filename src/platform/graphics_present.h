// The graphics screen on an interactive terminal and in snapshots: which
// frame shows the canvas (braille at two sizes, or a sixel image under the
// console text), how the model's cells map onto that frame, what each of its
// cells looks like, and the image the sixel frame is made of.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/sixel.h"
#include "platform/terminal.h"

namespace pmfir {

// The braille pattern without dots; the patterns are BRAILLE_BLANK + dot bits.
constexpr char32_t BRAILLE_BLANK = U'\u2800';

// The braille character (BRAILLE_BLANK + dot bits) of the canvas block whose top
// left dot is (left, top): each of its 2x4 braille dots covers dot_width
// columns by dot_height rows and is set when any of them is set.
// 80x25 cells: 4x2 dots a braille dot; 160x50 cells: 2x1.
char32_t braille_of_dots(const Canvas& canvas, int left, int top, int dot_width, int dot_height);

// A character cell's size in pixels.
struct CellPixels {
    int width = 8;
    int height = 16;
};

// How the model is laid out on the terminal's cells.
struct FrameMap {
    FrameLayout layout = FrameLayout::Text;
    // The frame's size in terminal cells.
    int rows = SCREEN_ROWS;
    int cols = SCREEN_COLS;
    // Braille: the canvas dots one frame cell covers.
    int dot_width = 8;
    int dot_height = 8;
    // Console text: the frame row of each text row, and the frame column of
    // each text column; a run of console text starting at column c stands in
    // consecutive cells from col_of[c] on.
    std::array<int, SCREEN_ROWS> row_of{};
    std::array<int, SCREEN_COLS> col_of{};
    // Sixel: the image's whole factor (scale pixels a canvas column, twice
    // that a canvas row), the cell size it is made for, and where its top
    // left pixel stands from the frame's top left.
    int scale = 0;
    CellPixels cell;
    int image_left = 0;
    int image_top = 0;
};

// The text screen cell for cell.
FrameMap text_frame();
// The canvas in braille: 80x25 cells of 8x8 dots, or (wide) 160x50 of 4x4,
// console text in consecutive cells from the top left cell of its own.
FrameMap braille_frame(bool wide);
// The canvas as a sixel image of 640 x scale by 400 x scale pixels in cells
// of the given size. Along each axis, where the picture's character cells
// are at least as large as the terminal's, the frame is the image and
// console text goes to the cell under its own; where they are smaller, the
// frame is the 80x25 text grid, the image centred under it across and, down,
// with its top text row centred in the frame's top row (the prompts stand in
// the top rows, over the picture's own).
FrameMap sixel_frame(CellPixels cell, int scale);

// The cell size the sixel image is made for: from the window's pixel size
// when the terminal driver reports it, else from the terminal's reply to the
// cell size query, else 8x16.
CellPixels sixel_cell_pixels(const TerminalState& terminal);

// The largest sixel image a terminal that does not say takes: xterm's
// default limit (and images may pass through to such a terminal, as tmux
// passes them on).
constexpr int SIXEL_IMAGE_LIMIT = 1000;

// The largest sixel image the terminal takes, in pixels: what it said, else
// SIXEL_IMAGE_LIMIT both ways.
struct ImageLimit {
    int width = 0;
    int height = 0;
};
ImageLimit sixel_image_limit(const TerminalState& terminal);

// The largest whole factor at which the sixel image (every canvas row
// doubled, so 640 x k by 400 x k pixels) fits the window and the largest
// image the terminal takes (an image exactly that large included); 0 when
// even one pixel a canvas column does not fit, or the window's size is
// unknown.
int sixel_scale(const TerminalState& terminal);

// The frame the terminal shows the model in: the text screen as text; the
// graphics screen as a sixel image where the terminal has sixel graphics and
// the window has room for the image at a whole factor, else in braille at
// 160x50 cells where the window has room for them, else at 80x25.
FrameMap choose_frame(const TerminalState& terminal, const ScreenModel& screen);

// The look of every cell of the frame, row-major. On the graphics screen
// console text shows as its characters from the frame cell of its first
// character on; in braille the plot's lettering shows as its characters
// too, centred where the picture puts it (text running up or down stands
// in a column, read downwards), the cells its dots cover blank around it,
// every other cell the braille of its dots; in the sixel frame every cell
// without console text is a blank over the image.
std::vector<CellLook> frame_looks(const ScreenModel& screen, const FrameMap& map);

// The frame cell the model's cursor stands in: after console text, in the
// cell after its last character.
struct FramePosition {
    int row = 0;
    int col = 0;
};
FramePosition frame_cursor(const ScreenModel& screen, const FrameMap& map);

// The canvas dots the image shows (640x200): those of cells that hold
// console text are left blank, as the text is drawn over them.
Bitmap graphics_picture(const ScreenModel& screen);

// Where the sixel image goes: the window cell it starts in (where the
// cursor is put before it), its transparent margins in pixels inside that
// cell, and how many of its top pixel rows are left out. Some terminals
// scroll, or stop drawing, at a graphics new line once the band before it
// reaches into the window's last row, so the last band must start no lower
// than the top of that row: where the image would reach further down it
// goes up, into its top margin and then into the picture's top text row,
// which holds no plot dots (console text there is drawn as characters).
// Margins and picture together stay within the largest image the terminal
// takes: the margins give way, the picture moving up or left inside its
// first cell.
struct SixelPlacement {
    int row = 0;
    int col = 0;
    int left = 0;
    int top = 0;
    int crop = 0;
};
constexpr ImageLimit NO_IMAGE_LIMIT{1 << 30, 1 << 30};
SixelPlacement sixel_placement(const FrameMap& map, int frame_top, int frame_left, int window_rows,
                               ImageLimit limit = NO_IMAGE_LIMIT);

// The sixel image of the picture at the frame's scale (every canvas row
// doubled), its top `crop` pixel rows left out and its columns after the
// last with a dot (at least one column kept), with left x top transparent
// pixels before it.
std::string sixel_image(const Bitmap& picture, int scale, int left, int top, int crop = 0);

}  // namespace pmfir
