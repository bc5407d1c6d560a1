#include "platform/terminal.h"

#include <algorithm>
#include <string_view>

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

// The text in lines of at most `width` characters, broken at blanks (a word
// longer than a line is broken inside it).
std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, blank - at);
        at = blank + 1;
        while (!word.empty()) {
            const std::size_t need = line.empty() ? word.size() : line.size() + 1 + word.size();
            if (need <= width) {
                if (!line.empty()) line += ' ';
                line += word;
                break;
            }
            if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
                continue;
            }
            lines.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

CellLook cell_look(const ScreenModel& screen, int row, int col) {
    const Cell& cell = screen.text.at(row, col);
    return {cp437_to_unicode(cell.ch), cell.attr};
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

// The window's cells outside the frame, painted black.
void paint_surround(TerminalState& t, std::string& out) {
    if (t.rows <= 0 || t.cols <= 0) return;
    const CellLook black{U' ', SURROUND_ATTRIBUTE};
    for (int r = 0; r < t.rows; ++r) {
        const bool beside = r >= t.frame_top && r < t.frame_top + t.frame_rows;
        for (int c = 0; c < t.cols; ++c) {
            if (beside && c >= t.frame_left && c < t.frame_left + t.frame_cols) continue;
            send_cell(t, out, r, c, t.cols, black);
        }
    }
}

// The cursor left beside the image's last row rather than below it, so that
// an image reaching the last row does not scroll the screen; back to normal
// after it.
constexpr const char* SIXEL_CURSOR_BESIDE = "\x1b[?8452h";
constexpr const char* SIXEL_CURSOR_BELOW = "\x1b[?8452l";

// The sixel layout's image, when the dots it shows changed (or nothing is
// shown yet): the screen cleared, every cell of the frame painted a black
// blank (the image is transparent where it has no dots), the image placed
// from the cell it starts in, and the frame left blank so that the console
// text goes out over the image next.
void send_picture(TerminalState& t, std::string& out, const ScreenModel& screen, const FrameMap& map, bool cleared) {
    Bitmap picture = graphics_picture(screen);
    if (!cleared && picture.dots == t.picture) return;
    if (!cleared) {
        out += "\x1b[0m\x1b[2J";
        t.sgr = -1;
        paint_surround(t, out);
    }
    const int window_cols = std::max(t.cols, t.frame_left + map.cols);
    const CellLook blank{U' ', GRAPHICS_ATTRIBUTE};
    for (int r = 0; r < map.rows; ++r) {
        for (int c = 0; c < map.cols; ++c) {
            send_cell(t, out, t.frame_top + r, t.frame_left + c, window_cols, blank);
            t.frame[static_cast<std::size_t>(r * map.cols + c)] = blank;
        }
    }
    const SixelPlacement place = sixel_placement(map, t.frame_top, t.frame_left, t.rows, sixel_image_limit(t));
    out += SIXEL_CURSOR_BESIDE;
    append_move(out, place.row, place.col);
    out += sixel_image(picture, map.scale, place.left, place.top, place.crop);
    out += SIXEL_CURSOR_BELOW;
    // Where an image leaves the cursor differs between terminals.
    t.cursor_row = -1;
    t.cursor_col = -1;
    t.picture = std::move(picture.dots);
}

// Starts a frame afresh: the screen cleared, the frame's place and shape
// noted, the surround painted.
void start_frame(TerminalState& t, std::string& out, const FrameMap& map, int top, int left) {
    invalidate_terminal_frame(t);
    out += "\x1b[0m\x1b[2J";
    t.layout = map.layout;
    t.frame_top = top;
    t.frame_left = left;
    t.frame_rows = map.rows;
    t.frame_cols = map.cols;
    t.frame_scale = map.scale;
    t.frame.assign(static_cast<std::size_t>(map.rows * map.cols), CellLook{});
    t.picture.clear();
    paint_surround(t, out);
}

}  // namespace

std::string terminal_update(TerminalState& t, const ScreenModel& screen) {
    std::string out;
    if (!terminal_large_enough(t)) {
        if (!t.notice_shown) {
            invalidate_terminal_frame(t);
            out += "\x1b[0m\x1b[2J";
            const std::size_t width = t.cols > 0 ? static_cast<std::size_t>(t.cols) : std::string_view::npos;
            const std::vector<std::string> lines = wrap_words(WINDOW_TOO_SMALL_NOTICE, width);
            for (std::size_t i = 0; i < lines.size() && (t.rows <= 0 || i < static_cast<std::size_t>(t.rows)); ++i) {
                append_move(out, static_cast<int>(i), 0);
                out += lines[i];
            }
            t.notice_shown = true;
        }
        return out;
    }

    const FrameMap map = choose_frame(t, screen);
    const int top = std::max(0, (t.rows - map.rows) / 2);
    const int left = std::max(0, (t.cols - map.cols) / 2);
    bool full = !t.frame_valid || t.layout != map.layout || t.frame_rows != map.rows || t.frame_cols != map.cols ||
                t.frame_top != top || t.frame_left != left || t.frame_scale != map.scale;
    if (full) start_frame(t, out, map, top, left);
    if (map.layout == FrameLayout::Sixel) {
        send_picture(t, out, screen, map, full);
        full = false;  // the blanks are out; only the text cells differ now
    }
    const int window_cols = std::max(t.cols, left + map.cols);
    std::vector<CellLook> looks = frame_looks(screen, map);
    // Braille cells without a dot go out as blanks: a font without braille
    // then still shows a blank background.
    for (CellLook& look : looks)
        if (look.glyph == BRAILLE_BLANK) look.glyph = U' ';
    for (int r = 0; r < map.rows; ++r) {
        for (int c = 0; c < map.cols; ++c) {
            const auto at = static_cast<std::size_t>(r * map.cols + c);
            if (!full && looks[at] == t.frame[at]) continue;
            send_cell(t, out, top + r, left + c, window_cols, looks[at]);
            t.frame[at] = looks[at];
        }
    }
    t.frame_valid = true;

    const FramePosition cursor = frame_cursor(screen, map);
    const int cursor_row = top + cursor.row;
    const int cursor_col = left + cursor.col;
    if (t.cursor_row != cursor_row || t.cursor_col != cursor_col) {
        append_move(out, cursor_row, cursor_col);
        t.cursor_row = cursor_row;
        t.cursor_col = cursor_col;
    }
    return out;
}

}  // namespace pmfir
