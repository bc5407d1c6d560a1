// The graphics screen on an interactive terminal: which layout shows the
// canvas (braille at two sizes, or a sixel image), what each cell of that
// layout looks like, and the picture the sixel image is made of.
#pragma once

#include <string>

#include "platform/screen.h"
#include "platform/sixel.h"
#include "platform/terminal.h"

namespace pmfir {

// The braille character (U+2800 + dot bits) of the canvas block whose top
// left dot is (left, top): each of its 2x4 braille dots covers dot_width
// columns by dot_height rows and is set when any of them is set.
// 80x25 cells: 4x2 dots a braille dot; 160x50 cells: 2x1.
char32_t braille_of_dots(const Canvas& canvas, int left, int top, int dot_width, int dot_height);

// The size of a layout's frame in terminal cells.
int frame_rows(FrameLayout layout);
int frame_cols(FrameLayout layout);

// The layout the terminal shows the model in: the text screen as text; the
// graphics screen as a sixel image where the terminal has sixel graphics and
// room for the image, else in braille at 160x50 cells where the window has
// room for them, else at 80x25.
FrameLayout choose_frame_layout(const TerminalState& terminal, const ScreenModel& screen);

// The look of cell (row, col) of the layout's frame. On the graphics screen
// a cell with console text shows its character: at 160x50 a text cell covers
// 2x2 braille cells and its character stands in the top left one, blanks in
// the other three; in the sixel layout the text cells are drawn over the
// image and every other cell is a blank under it.
CellLook frame_cell_look(const ScreenModel& screen, FrameLayout layout, int row, int col);

// A character cell's size in pixels.
struct CellPixels {
    int width = 8;
    int height = 16;
};

// The cell size the sixel image is made for: from the window's pixel size
// when the terminal driver reports it, else from the terminal's reply to the
// cell size query, else 8x16 (a 640x400 image, every canvas row doubled).
CellPixels sixel_cell_pixels(const TerminalState& terminal);

// True when the image of the 80x25 area fits the window with a row to spare
// below it: terminals leave the cursor under an image, and a cursor pushed
// past the last row would scroll the screen.
bool sixel_fits(const TerminalState& terminal);

// The canvas dots the image shows (640x200): those of cells that hold
// console text are left blank, as the text is drawn over them.
Bitmap graphics_picture(const ScreenModel& screen);

// The sixel image of the picture over 80x25 cells of the given size.
std::string sixel_image(const Bitmap& picture, CellPixels cell);

}  // namespace pmfir
