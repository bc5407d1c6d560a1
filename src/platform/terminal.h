// The interactive terminal presentation: what each cell of the model looks
// like, and the escape sequences that bring a terminal from its last frame to
// the current model. Rendering is pure (state in, bytes out) so that it can be
// checked without a terminal; io.cpp owns the device and its modes, signals.cpp the signals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/screen.h"

namespace pmfir {

// What one cell shows: a character and the attribute it is drawn with.
struct CellLook {
    char32_t glyph = U' ';
    std::uint8_t attr = DEFAULT_ATTRIBUTE;
    bool operator==(const CellLook&) const = default;
};

// The graphics screen has two colours: bright white dots on black.
constexpr std::uint8_t GRAPHICS_ATTRIBUTE = 0x0F;
// The window around the screen: black, like the PC's display around its
// picture.
constexpr std::uint8_t SURROUND_ATTRIBUTE = 0x00;

// The look of text screen cell (row, col): its character (CP437) and
// attribute. The graphics screen's looks come from frame_looks
// (graphics_present.h).
CellLook cell_look(const ScreenModel& screen, int row, int col);

// The SGR parameters of an attribute byte: foreground bits 0-2 with the
// intensity bit 3 -> 30-37 / 90-97, background bits 4-6 -> 40-47, blink bit 7
// -> 5.
int sgr_foreground(std::uint8_t attr);
int sgr_background(std::uint8_t attr);

// The escape sequence that switches the terminal from attribute `from` to
// `to`: only the parts that differ (blink off is 25); empty when nothing
// differs. With `from` < 0 (the terminal's state is unknown) a complete
// sequence starting with a reset, e.g. ESC[0;90;43m for 0x68.
std::string sgr_change(int from, std::uint8_t to);

// How the terminal shows the model: the text screen cell for cell; the
// graphics screen in braille at 80x25 cells (8x8 dots a cell) or at 160x50
// cells (4x4 dots a cell), or as a sixel image under the console text.
enum class FrameLayout { Text, Braille80, Braille160, Sixel };

constexpr const char* WINDOW_TOO_SMALL_NOTICE =
    "pmfir needs a window of at least 80 x 25 characters - please make it larger";

struct TerminalState {
    // Window size in characters; 0 when unknown (drawn as if large enough).
    int rows = 0;
    int cols = 0;

    // Window size in pixels from the terminal driver; 0 when not reported.
    int pixel_width = 0;
    int pixel_height = 0;

    // What the terminal answered to TERMINAL_QUERIES: sixel graphics, the
    // character cell size in pixels (0 when it did not say).
    bool sixel_supported = false;
    int reply_cell_width = 0;
    int reply_cell_height = 0;
    // The largest sixel image it takes, in pixels; 0 when it did not say.
    int reply_image_width = 0;
    int reply_image_height = 0;
    // The device attributes reply has not come yet: when it comes late it is
    // taken out of the input instead of being typed.
    bool replies_pending = false;

    // The frame the terminal shows now, valid after the first full redraw:
    // its layout, where it stands in the window and its size (cells), the
    // sixel image's scale, and the look of each of its cells (row-major).
    bool frame_valid = false;
    FrameLayout layout = FrameLayout::Text;
    int frame_top = 0;
    int frame_left = 0;
    int frame_rows = 0;
    int frame_cols = 0;
    int frame_scale = 0;
    std::vector<CellLook> frame;
    // Sixel layout: the canvas dots the image on the terminal shows (the
    // dots under console text left out).
    std::vector<std::uint8_t> picture;
    int sgr = -1;         // attribute the terminal draws with; -1 unknown
    int cursor_row = -1;  // where the terminal's cursor stands; -1 unknown
    int cursor_col = -1;
    bool notice_shown = false;

    // The real device (set up by open_console_io only).
    int tty_fd = -1;          // the terminal whose modes were changed
    bool modes_saved = false;
    termios saved_modes{};
    termios program_modes{};
    bool screen_entered = false;  // in the alternate screen buffer
};

// True when the window can hold the 80x25 screen.
bool terminal_large_enough(const TerminalState& terminal);

// Forgets the last frame: the next update redraws everything.
void invalidate_terminal_frame(TerminalState& terminal);

// The bytes that bring the terminal from its last frame to the model: the
// changed cells (all of them after invalidate or a change of frame, e.g.
// between the text and the graphics screen), then the cursor placed at the
// model's cursor. The frame stands in the middle of the window, the rest of
// the window painted black. In the sixel layout the image is sent again only
// when the dots it shows changed, placed and with the cursor left beside it
// so that an image reaching the last row does not scroll the screen;
// console text is sent as cells over it. A window smaller than 80x25 gets the one-line
// notice instead, once. Updates the state to the frame sent.
std::string terminal_update(TerminalState& terminal, const ScreenModel& screen);

// Escape sequences around the program's use of the terminal. Leaving clears
// the alternate screen first, so that no image stays behind in terminals that
// keep images across the switch.
constexpr const char* TERMINAL_ENTER = "\x1b[?1049h\x1b[0m\x1b[2J";
constexpr const char* TERMINAL_RESTORE = "\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l";

}  // namespace pmfir
