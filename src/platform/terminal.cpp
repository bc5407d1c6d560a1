#include "platform/terminal.h"

#include "platform/cp437.h"
#include "platform/graphics_present.h"

namespace pmfir {

namespace {

// CGA colour bits (0 blue, 1 green, 2 red) to the ANSI colour index
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white).
int ansi_colour(unsigned cga) { return ((cga & 4) ? 1 : 0) | ((cga & 2) ? 2 : 0) | ((cga & 1) ? 4 : 0); }

void append_number(std::string& out, int n) { out += std::to_string(n); }

// Cursor position, 0-based cell to the 1-based escape sequence.
void append_move(std::string& out, int row, int col) {
    if (row == 0 && col == 0) {
        out += "\x1b[H";
        return;
    }
    out += "\x1b[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, col + 1);
    out += 'H';
}

}  // namespace

char32_t braille_of_cell(const Canvas& canvas, int row, int col) {
    return braille_of_dots(canvas, col * 8, row * 8, 4, 2);
}

CellLook cell_look(const ScreenModel& screen, int row, int col) {
    const Cell& cell = screen.text.at(row, col);
    if (!screen.graphics()) return {cp437_to_unicode(cell.ch), cell.attr};
    if (cell.text_on_graphics) return {cp437_to_unicode(cell.ch), GRAPHICS_ATTRIBUTE};
    return {braille_of_cell(screen.canvas, row, col), GRAPHICS_ATTRIBUTE};
}

int sgr_foreground(std::uint8_t attr) { return ((attr & 0x08) ? 90 : 30) + ansi_colour(attr & 0x07u); }

int sgr_background(std::uint8_t attr) { return 40 + ansi_colour((attr >> 4) & 0x07u); }

std::string sgr_change(int from, std::uint8_t to) {
    std::string params;
    auto add = [&params](int n) {
        if (!params.empty()) params += ';';
        params += std::to_string(n);
    };
    if (from < 0) {
        add(0);
        add(sgr_foreground(to));
        add(sgr_background(to));
        if (to & 0x80) add(5);
    } else {
        const auto old = static_cast<std::uint8_t>(from);
        if ((old & 0x0F) != (to & 0x0F)) add(sgr_foreground(to));
        if ((old & 0x70) != (to & 0x70)) add(sgr_background(to));
        if ((old & 0x80) != (to & 0x80)) add((to & 0x80) ? 5 : 25);
    }
    if (params.empty()) return {};
    return "\x1b[" + params + "m";
}

bool terminal_large_enough(const TerminalState& t) {
    const bool unknown = t.rows <= 0 || t.cols <= 0;
    return unknown || (t.rows >= SCREEN_ROWS && t.cols >= SCREEN_COLS);
}

void invalidate_terminal_frame(TerminalState& t) {
    t.frame_valid = false;
    t.notice_shown = false;
    t.sgr = -1;
    t.cursor_row = -1;
    t.cursor_col = -1;
}

namespace {

// Sends one cell's look at (row, col) of the frame, moving the cursor there
// and switching the attribute only when needed.
void send_cell(TerminalState& t, std::string& out, int row, int col, int cols, const CellLook& look) {
    if (t.cursor_row != row || t.cursor_col != col) append_move(out, row, col);
    out += sgr_change(t.sgr, look.attr);
    t.sgr = look.attr;
    append_utf8(out, look.glyph);
    // After the last column the terminal's cursor may wait to wrap: its
    // position is not certain any more.
    if (col + 1 < cols) {
        t.cursor_row = row;
        t.cursor_col = col + 1;
    } else {
        t.cursor_row = -1;
        t.cursor_col = -1;
    }
}

// The sixel layout's image, when the dots it shows changed (or nothing is
// shown yet): the screen cleared, every cell painted a black blank (the image
// is transparent where it has no dots), the image at the top left, and the
// frame left blank so that the console text goes out over the image next.
void send_picture(TerminalState& t, std::string& out, const ScreenModel& screen, bool cleared) {
    Bitmap picture = graphics_picture(screen);
    if (!cleared && picture.dots == t.picture) return;
    if (!cleared) {
        out += "\x1b[0m\x1b[2J";
        t.sgr = -1;
    }
    const CellLook blank{U' ', GRAPHICS_ATTRIBUTE};
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLS; ++c) {
            send_cell(t, out, r, c, SCREEN_COLS, blank);
            t.frame[static_cast<std::size_t>(r * SCREEN_COLS + c)] = blank;
        }
    }
    out += "\x1b[H";
    out += sixel_image(picture, sixel_cell_pixels(t));
    // Where an image leaves the cursor differs between terminals.
    t.cursor_row = -1;
    t.cursor_col = -1;
    t.picture = std::move(picture.dots);
}

}  // namespace

std::string terminal_update(TerminalState& t, const ScreenModel& screen) {
    std::string out;
    if (!terminal_large_enough(t)) {
        if (!t.notice_shown) {
            invalidate_terminal_frame(t);
            out += "\x1b[0m\x1b[2J\x1b[H";
            std::string notice = WINDOW_TOO_SMALL_NOTICE;
            if (t.cols > 0 && notice.size() > static_cast<std::size_t>(t.cols))
                notice.resize(static_cast<std::size_t>(t.cols));
            out += notice;
            t.notice_shown = true;
        }
        return out;
    }

    const FrameLayout layout = choose_frame_layout(t, screen);
    const int rows = frame_rows(layout);
    const int cols = frame_cols(layout);
    bool full = !t.frame_valid || t.layout != layout;
    if (full) {
        invalidate_terminal_frame(t);
        out += "\x1b[0m\x1b[2J";
        t.layout = layout;
        t.frame.assign(static_cast<std::size_t>(rows * cols), CellLook{});
        t.picture.clear();
    }
    if (layout == FrameLayout::Sixel) {
        send_picture(t, out, screen, full);
        full = false;  // the blanks are out; only the text cells differ now
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const CellLook look = frame_cell_look(screen, layout, r, c);
            CellLook& shown = t.frame[static_cast<std::size_t>(r * cols + c)];
            if (!full && look == shown) continue;
            send_cell(t, out, r, c, cols, look);
            shown = look;
        }
    }
    t.frame_valid = true;

    // At 160x50 a text cell is two braille cells wide and two high.
    const int scale = layout == FrameLayout::Braille160 ? 2 : 1;
    const int cursor_row = screen.text.row * scale;
    const int cursor_col = screen.text.col * scale;
    if (t.cursor_row != cursor_row || t.cursor_col != cursor_col) {
        append_move(out, cursor_row, cursor_col);
        t.cursor_row = cursor_row;
        t.cursor_col = cursor_col;
    }
    return out;
}

}  // namespace pmfir
