#include "platform/terminal.h"

#include "platform/cp437.h"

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
    // Braille dot bits by (dot row, dot column) of the 2x4 pattern.
    static constexpr unsigned BIT[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    unsigned bits = 0;
    for (int by = 0; by < 4; ++by) {
        for (int bx = 0; bx < 2; ++bx) {
            bool any = false;
            for (int y = 0; y < 2 && !any; ++y)
                for (int x = 0; x < 4 && !any; ++x)
                    any = canvas.get(col * 8 + bx * 4 + x, row * 8 + by * 2 + y) != 0;
            if (any) bits |= BIT[by][bx];
        }
    }
    return static_cast<char32_t>(0x2800 + bits);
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

    const bool full = !t.frame_valid;
    if (full) {
        invalidate_terminal_frame(t);
        out += "\x1b[0m\x1b[2J";
    }
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLS; ++c) {
            const CellLook look = cell_look(screen, r, c);
            CellLook& shown = t.frame[static_cast<std::size_t>(r * SCREEN_COLS + c)];
            if (!full && look == shown) continue;
            if (t.cursor_row != r || t.cursor_col != c) append_move(out, r, c);
            out += sgr_change(t.sgr, look.attr);
            t.sgr = look.attr;
            append_utf8(out, look.glyph);
            shown = look;
            // After the last column the terminal's cursor may wait to wrap:
            // its position is not certain any more.
            if (c + 1 < SCREEN_COLS) {
                t.cursor_row = r;
                t.cursor_col = c + 1;
            } else {
                t.cursor_row = -1;
                t.cursor_col = -1;
            }
        }
    }
    t.frame_valid = true;

    if (t.cursor_row != screen.text.row || t.cursor_col != screen.text.col) {
        append_move(out, screen.text.row, screen.text.col);
        t.cursor_row = screen.text.row;
        t.cursor_col = screen.text.col;
    }
    return out;
}

}  // namespace pmfir
