#include "platform/graphics_present.h"

#include "platform/cp437.h"

namespace pmfir {

namespace {

// A cell size that no real terminal font has is taken for a wrong report.
bool plausible(int width, int height) { return width >= 4 && width <= 64 && height >= 6 && height <= 128; }

constexpr int WIDE_ROWS = 2 * SCREEN_ROWS;
constexpr int WIDE_COLS = 2 * SCREEN_COLS;

}  // namespace

char32_t braille_of_dots(const Canvas& canvas, int left, int top, int dot_width, int dot_height) {
    // Braille dot bits by (dot row, dot column) of the 2x4 pattern.
    static constexpr unsigned BIT[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    unsigned bits = 0;
    for (int by = 0; by < 4; ++by) {
        for (int bx = 0; bx < 2; ++bx) {
            bool any = false;
            for (int y = 0; y < dot_height && !any; ++y) {
                const int row = top + by * dot_height + y;
                if (row < 0 || row >= CANVAS_HEIGHT) continue;
                for (int x = 0; x < dot_width && !any; ++x) {
                    const int column = left + bx * dot_width + x;
                    if (column >= 0 && column < CANVAS_WIDTH) any = canvas.get(column, row) != 0;
                }
            }
            if (any) bits |= BIT[by][bx];
        }
    }
    return static_cast<char32_t>(0x2800 + bits);
}

int frame_rows(FrameLayout layout) { return layout == FrameLayout::Braille160 ? WIDE_ROWS : SCREEN_ROWS; }

int frame_cols(FrameLayout layout) { return layout == FrameLayout::Braille160 ? WIDE_COLS : SCREEN_COLS; }

FrameLayout choose_frame_layout(const TerminalState& t, const ScreenModel& screen) {
    if (!screen.graphics()) return FrameLayout::Text;
    if (t.sixel_supported && sixel_fits(t)) return FrameLayout::Sixel;
    if (t.rows >= WIDE_ROWS && t.cols >= WIDE_COLS) return FrameLayout::Braille160;
    return FrameLayout::Braille80;
}

CellLook frame_cell_look(const ScreenModel& screen, FrameLayout layout, int row, int col) {
    switch (layout) {
        case FrameLayout::Text:
        case FrameLayout::Braille80:
            return cell_look(screen, row, col);
        case FrameLayout::Braille160: {
            const Cell& cell = screen.text.at(row / 2, col / 2);
            if (!cell.text_on_graphics)
                return {braille_of_dots(screen.canvas, col * 4, row * 4, 2, 1), GRAPHICS_ATTRIBUTE};
            const bool first = row % 2 == 0 && col % 2 == 0;
            return {first ? cp437_to_unicode(cell.ch) : U' ', GRAPHICS_ATTRIBUTE};
        }
        case FrameLayout::Sixel: {
            const Cell& cell = screen.text.at(row, col);
            return {cell.text_on_graphics ? cp437_to_unicode(cell.ch) : U' ', GRAPHICS_ATTRIBUTE};
        }
    }
    return {};
}

CellPixels sixel_cell_pixels(const TerminalState& t) {
    if (t.rows > 0 && t.cols > 0 && t.pixel_width > 0 && t.pixel_height > 0) {
        const CellPixels cell{t.pixel_width / t.cols, t.pixel_height / t.rows};
        if (plausible(cell.width, cell.height)) return cell;
    }
    if (plausible(t.reply_cell_width, t.reply_cell_height)) return {t.reply_cell_width, t.reply_cell_height};
    return {};
}

bool sixel_fits(const TerminalState& t) {
    if (t.rows <= 0 || t.cols < SCREEN_COLS) return false;
    const CellPixels cell = sixel_cell_pixels(t);
    const int drawn = (SCREEN_ROWS * cell.height + 5) / 6 * 6;  // drawn in bands of six rows
    const int rows_covered = (drawn + cell.height - 1) / cell.height;
    return t.rows > rows_covered;
}

Bitmap graphics_picture(const ScreenModel& screen) {
    Bitmap picture;
    picture.width = CANVAS_WIDTH;
    picture.height = CANVAS_HEIGHT;
    picture.dots.assign(screen.canvas.dots.begin(), screen.canvas.dots.end());
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLS; ++c) {
            if (!screen.text.at(r, c).text_on_graphics) continue;
            for (int y = 0; y < 8; ++y) {
                const auto start = static_cast<std::size_t>((r * 8 + y) * CANVAS_WIDTH + c * 8);
                for (std::size_t x = 0; x < 8; ++x) picture.dots[start + x] = 0;
            }
        }
    }
    return picture;
}

std::string sixel_image(const Bitmap& picture, CellPixels cell) {
    return sixel_encode(scale_bitmap(picture, SCREEN_COLS * cell.width, SCREEN_ROWS * cell.height));
}

}  // namespace pmfir
