#include "platform/screen.h"

namespace pmfir {

// Console characters on the graphics screen. Until the program's own 8x8
// character set is in place, a character clears its cell.
void draw_console_glyph(Canvas& canvas, int row, int col, unsigned char /*c*/) {
    if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) canvas.set(col * 8 + x, row * 8 + y, 0);
}

}  // namespace pmfir
