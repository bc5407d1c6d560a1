/*
 * Turns program output into changes of the one screen model. Characters pass through store, which
 * fills the cell at the cursor, draws the glyph on the graphics screen and advances; a wrap or a
 * line feed on the last row scrolls cells, canvas and lettering together. The functions outside
 * the unnamed namespace raise revision once their change is made, while the helpers leave that to
 * their callers.
 */
#include "platform/screen.h"

#include <algorithm>

namespace pmfir {

namespace {

void clear_text(TextScreen& text) {
    for (Cell& cell : text.cells) cell = Cell{};
    text.row = 0;
    text.col = 0;
}

// Scrolls the text rows (and on the graphics screen the canvas) up by one
// row; the row that comes in at the bottom is blank.
void scroll_up(ScreenModel& screen) {
    TextScreen& text = screen.text;
    std::copy(text.cells.begin() + SCREEN_COLS, text.cells.end(), text.cells.begin());
    // The copy leaves the old bottom row in place, so this reads its first cell's attribute before
    // the loop blanks it; in text modes the new row keeps that colour.
    const std::uint8_t attr = text.at(SCREEN_ROWS - 1, 0).attr;
    for (int c = 0; c < SCREEN_COLS; ++c) {
        Cell& cell = text.at(SCREEN_ROWS - 1, c);
        cell = Cell{};
        cell.attr = screen.graphics() ? DEFAULT_ATTRIBUTE : attr;
    }
    if (screen.graphics()) {
        auto& dots = screen.canvas.dots;
        constexpr std::size_t band = static_cast<std::size_t>(8 * CANVAS_WIDTH);
        std::copy(dots.begin() + band, dots.end(), dots.begin());
        std::fill(dots.end() - band, dots.end(), std::uint8_t{0});
        // The lettering goes up with its dots; what leaves the top is gone.
        std::vector<Lettering> kept;
        for (Lettering& l : screen.lettering) {
            // Only top is held at 0, so bottom tells what is left: rows 4..12 become 0..4 and
            // stay, rows 0..8 become 0..0 and are dropped.
            l.top = std::max(l.top - 8, 0);
            l.bottom -= 8;
            if (l.bottom > 0) kept.push_back(std::move(l));
        }
        screen.lettering = std::move(kept);
    }
}

void line_feed(ScreenModel& screen) {
    if (screen.text.row >= SCREEN_ROWS - 1) {
        screen.text.row = SCREEN_ROWS - 1;
        scroll_up(screen);
    } else {
        ++screen.text.row;
    }
}

void store(ScreenModel& screen, unsigned char c) {
    TextScreen& text = screen.text;
    Cell& cell = text.at(text.row, text.col);
    cell.ch = c;
    if (screen.graphics()) {
        cell.text_on_graphics = true;
        draw_console_glyph(screen.canvas, text.row, text.col, c);
    }
    // The wrap happens at once: a character stored at row 24, column 79 scrolls up to row 23 and
    // the cursor lands at row 24, column 0. erase_last counts on this when it looks in the row
    // above.
    if (++text.col >= SCREEN_COLS) {
        text.col = 0;
        line_feed(screen);
    }
}

}  // namespace

void set_video_mode(ScreenModel& screen, int mode) {
    screen.video_mode = mode;
    clear_text(screen.text);
    screen.canvas.dots.fill(0);
    screen.lettering.clear();
    ++screen.revision;
}

void add_lettering(ScreenModel& screen, Lettering lettering) {
    lettering.left = std::max(lettering.left, 0);
    lettering.top = std::max(lettering.top, 0);
    lettering.right = std::min(lettering.right, CANVAS_WIDTH);
    lettering.bottom = std::min(lettering.bottom, CANVAS_HEIGHT);
    // Clipping comes first, so a box wholly off the canvas shows up as empty: columns 700..720
    // become 700..640.
    if (lettering.text.empty() || lettering.left >= lettering.right || lettering.top >= lettering.bottom) return;
    screen.lettering.push_back(std::move(lettering));
    ++screen.revision;
}

void move_cursor(ScreenModel& screen, int row, int col) {
    screen.text.row = std::clamp(row, 0, SCREEN_ROWS - 1);
    screen.text.col = std::clamp(col, 0, SCREEN_COLS - 1);
    ++screen.revision;
}

void fill_row_attribute(ScreenModel& screen, std::uint8_t attribute) {
    TextScreen& text = screen.text;
    int r = text.row;
    int c = text.col;
    // From column 10 this blanks 70 cells of the row and 10 of the next.
    for (int n = 0; n < SCREEN_COLS && r < SCREEN_ROWS; ++n) {
        Cell& cell = text.at(r, c);
        cell.ch = ' ';
        cell.attr = attribute;
        if (++c >= SCREEN_COLS) {
            c = 0;
            ++r;
        }
    }
    ++screen.revision;
}

void tty_write(ScreenModel& screen, unsigned char c) {
    TextScreen& text = screen.text;
    switch (c) {
        case '\r':
            text.col = 0;
            break;
        case '\n':
            line_feed(screen);
            break;
        case '\b':
            if (text.col > 0) --text.col;
            break;
        case '\f':
            store(screen, ' ');
            break;
        default:
            store(screen, c);
            break;
    }
    ++screen.revision;
}

// Each byte takes exactly one cell, even a control byte, so erase_last can undo one byte by
// blanking one cell.
void tty_put_glyph(ScreenModel& screen, unsigned char c) {
    store(screen, c);
    ++screen.revision;
}

}  // namespace pmfir
