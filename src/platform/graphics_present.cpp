#include "platform/graphics_present.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"

namespace pmfir {

namespace {

// A cell size that no real terminal font has is taken for a wrong report.
bool plausible(int width, int height) { return width >= 4 && width <= 64 && height >= 6 && height <= 128; }

constexpr int WIDE_ROWS = 2 * SCREEN_ROWS;
constexpr int WIDE_COLS = 2 * SCREEN_COLS;
// The picture at one pixel a canvas column and every canvas row doubled.
constexpr int IMAGE_WIDTH = CANVAS_WIDTH;
constexpr int IMAGE_HEIGHT = 2 * CANVAS_HEIGHT;

// Where the image stands along an axis whose terminal cells are larger than
// the picture's: centred under the text grid, or with its first text cell
// centred in the grid's first cell.
enum class Slack { Centred, FirstCellOver };

// One axis of the sixel frame: `count` text cells of `pitch` image pixels
// over terminal cells of `cell` pixels. Returns the frame's extent in cells;
// fills the text positions and the image's offset in pixels.
template <std::size_t N>
int sixel_axis(int pitch, int cell, Slack slack, std::array<int, N>& position, int& offset) {
    const int count = static_cast<int>(N);
    if (pitch >= cell) {
        for (int i = 0; i < count; ++i) position[static_cast<std::size_t>(i)] = pitch * i / cell;
        offset = 0;
        return (pitch * count + cell - 1) / cell;
    }
    for (int i = 0; i < count; ++i) position[static_cast<std::size_t>(i)] = i;
    offset = slack == Slack::Centred ? (cell * count - pitch * count) / 2 : (cell - pitch) / 2;
    return count;
}

void put(std::vector<CellLook>& looks, const FrameMap& map, int row, int col, char32_t glyph) {
    // The column needs its own check: one at or past map.cols would land in the next row of the
    // vector. Text too long for the frame is cut here.
    if (row < 0 || row >= map.rows || col < 0 || col >= map.cols) return;
    looks[static_cast<std::size_t>(row * map.cols + col)] = {glyph, GRAPHICS_ATTRIBUTE};
}

// Blanks the frame cells that canvas columns left .. right - 1 and rows
// top .. bottom - 1 fall in.
void blank_dots(std::vector<CellLook>& looks, const FrameMap& map, int left, int top, int right, int bottom) {
    // right and bottom are exclusive, hence the - 1. A cell touched by a single dot is blanked
    // whole; columns 80 to 159 at dot_width 4 blank cells 20 to 39.
    for (int r = top / map.dot_height; r <= (bottom - 1) / map.dot_height; ++r)
        for (int c = left / map.dot_width; c <= (right - 1) / map.dot_width; ++c) put(looks, map, r, c, U' ');
}

// The first cell of n cells centred on `centre` (in cells), kept inside the
// frame's `extent` cells.
int centred_start(double centre, int n, int extent) {
    // Rounds to the nearest cell, halves upwards: centre 15.5 with 8 characters starts at 12. Text
    // longer than the extent starts at 0, and the max keeps the upper bound of std::clamp from
    // falling below its lower one.
    const int start = static_cast<int>(std::floor(centre - n / 2.0 + 0.5));
    return std::clamp(start, 0, std::max(0, extent - n));
}

// The canvas without the dots of its lettering, for the braille around the
// lettering's characters.
Canvas without_lettering(const ScreenModel& screen) {
    // A copy, so that the model keeps the lettering's dots, which graphics_picture still passes on
    // to the sixel image.
    Canvas canvas = screen.canvas;
    for (const Lettering& l : screen.lettering)
        for (int row = l.top; row < l.bottom; ++row)
            for (int column = l.left; column < l.right; ++column) canvas.set(column, row, 0);
    return canvas;
}

// The plot's lettering as characters where the picture puts it.
void place_lettering(std::vector<CellLook>& looks, const FrameMap& map, const std::vector<Lettering>& lettering) {
    for (const Lettering& l : lettering) {
        // Dots 100 to 148 have their centre at 124, which is cell 15.5 in the 80-column frame and
        // 31 in the 160-column one: the text keeps its middle, though it takes one cell a
        // character in both.
        const double centre_col = (l.left + l.right) / 2.0 / map.dot_width;
        const double centre_row = (l.top + l.bottom) / 2.0 / map.dot_height;
        const int n = static_cast<int>(std::min<std::size_t>(l.text.size(), WIDE_COLS));
        auto glyph = [&l](int i) {
            // Through unsigned char first, because a negative char would turn into a huge code
            // point.
            return static_cast<char32_t>(static_cast<unsigned char>(l.text[static_cast<std::size_t>(i)]));
        };
        if (l.vertical) {
            const int col = static_cast<int>(centre_col);
            const int start = centred_start(centre_row, n, map.rows);
            for (int i = 0; i < n; ++i) put(looks, map, start + i, col, glyph(i));
        } else {
            const int row = static_cast<int>(centre_row);
            const int start = centred_start(centre_col, n, map.cols);
            for (int i = 0; i < n; ++i) put(looks, map, row, start + i, glyph(i));
        }
    }
}

// Console text over the picture: each run of text cells of a row as its
// characters in consecutive frame cells, the braille cells of its dots
// blank.
void place_console_text(std::vector<CellLook>& looks, const FrameMap& map, const ScreenModel& screen) {
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        int c = 0;
        while (c < SCREEN_COLS) {
            if (!screen.text.at(r, c).text_on_graphics) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < SCREEN_COLS && screen.text.at(r, c).text_on_graphics) ++c;
            // In the wide frame the characters take fewer cells than their dots did, so the run's
            // whole dot area is cleared before they are written. The sixel cells are blank
            // already.
            if (map.layout != FrameLayout::Sixel) blank_dots(looks, map, first * 8, r * 8, c * 8, r * 8 + 8);
            const int row = map.row_of[static_cast<std::size_t>(r)];
            const int col = map.col_of[static_cast<std::size_t>(first)];
            // Counts on from the run's first cell instead of using col_of for each column: in the
            // 160-column frame, text columns 10 to 14 take cells 20 to 24, not every second cell
            // up to 28.
            for (int k = first; k < c; ++k)
                put(looks, map, row, col + (k - first), cp437_to_unicode(screen.text.at(r, k).ch));
        }
    }
}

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
    return BRAILLE_BLANK + bits;
}

FrameMap text_frame() {
    FrameMap map;
    for (int r = 0; r < SCREEN_ROWS; ++r) map.row_of[static_cast<std::size_t>(r)] = r;
    for (int c = 0; c < SCREEN_COLS; ++c) map.col_of[static_cast<std::size_t>(c)] = c;
    return map;
}

FrameMap braille_frame(bool wide) {
    FrameMap map = text_frame();
    const int k = wide ? 2 : 1;
    map.layout = wide ? FrameLayout::Braille160 : FrameLayout::Braille80;
    map.rows = SCREEN_ROWS * k;
    map.cols = SCREEN_COLS * k;
    map.dot_width = 8 / k;
    map.dot_height = 8 / k;
    // text_frame filled in the identity, so this moves text row 3 to frame row 6 when k is 2.
    for (int& r : map.row_of) r *= k;
    for (int& c : map.col_of) c *= k;
    return map;
}

FrameMap sixel_frame(CellPixels cell, int scale) {
    FrameMap map;
    map.layout = FrameLayout::Sixel;
    map.scale = scale;
    map.cell = cell;
    map.cols = sixel_axis(8 * scale, cell.width, Slack::Centred, map.col_of, map.image_left);
    // The prompts stand in the top rows: those rows of the picture go under them.
    map.rows = sixel_axis(16 * scale, cell.height, Slack::FirstCellOver, map.row_of, map.image_top);
    return map;
}

CellPixels sixel_cell_pixels(const TerminalState& t) {
    if (t.rows > 0 && t.cols > 0 && t.pixel_width > 0 && t.pixel_height > 0) {
        const CellPixels cell{t.pixel_width / t.cols, t.pixel_height / t.rows};
        if (plausible(cell.width, cell.height)) return cell;
    }
    if (plausible(t.reply_cell_width, t.reply_cell_height)) return {t.reply_cell_width, t.reply_cell_height};
    return {};
}

ImageLimit sixel_image_limit(const TerminalState& t) {
    if (t.reply_image_width > 0 && t.reply_image_height > 0) return {t.reply_image_width, t.reply_image_height};
    return {SIXEL_IMAGE_LIMIT, SIXEL_IMAGE_LIMIT};
}

int sixel_scale(const TerminalState& t) {
    if (t.rows <= 0 || t.cols <= 0) return 0;
    const CellPixels cell = sixel_cell_pixels(t);
    const ImageLimit limit = sixel_image_limit(t);
    const int in_window = std::min(t.cols * cell.width / IMAGE_WIDTH, t.rows * cell.height / IMAGE_HEIGHT);
    const int taken = std::min(limit.width / IMAGE_WIDTH, limit.height / IMAGE_HEIGHT);
    return std::max(0, std::min(in_window, taken));
}

FrameMap choose_frame(const TerminalState& t, const ScreenModel& screen) {
    if (!screen.graphics()) return text_frame();
    if (t.sixel_supported) {
        const int scale = sixel_scale(t);
        if (scale > 0) return sixel_frame(sixel_cell_pixels(t), scale);
    }
    // Also reached with sixel support when no whole factor fits. A window size of 0 fails the test
    // and gives the 80x25 frame.
    return braille_frame(t.rows >= WIDE_ROWS && t.cols >= WIDE_COLS);
}

std::vector<CellLook> frame_looks(const ScreenModel& screen, const FrameMap& map) {
    std::vector<CellLook> looks(static_cast<std::size_t>(map.rows * map.cols));
    if (map.layout == FrameLayout::Text) {
        for (int r = 0; r < map.rows; ++r)
            for (int c = 0; c < map.cols; ++c)
                looks[static_cast<std::size_t>(r * map.cols + c)] = cell_look(screen, r, c);
        return looks;
    }
    if (map.layout == FrameLayout::Sixel) {
        for (CellLook& look : looks) look = {U' ', GRAPHICS_ATTRIBUTE};
    } else {
        const Canvas canvas = without_lettering(screen);
        for (int r = 0; r < map.rows; ++r) {
            for (int c = 0; c < map.cols; ++c) {
                // A braille character is 2 dots wide and 4 high, so an 8x8 cell is read in blocks
                // of 4x2 and a 4x4 cell in blocks of 2x1.
                const char32_t glyph = braille_of_dots(canvas, c * map.dot_width, r * map.dot_height,
                                                       map.dot_width / 2, map.dot_height / 4);
                looks[static_cast<std::size_t>(r * map.cols + c)] = {glyph, GRAPHICS_ATTRIBUTE};
            }
        }
        place_lettering(looks, map, screen.lettering);
    }
    // Comes last so that console text wins over lettering in the same cell.
    place_console_text(looks, map, screen);
    return looks;
}

FramePosition frame_cursor(const ScreenModel& screen, const FrameMap& map) {
    const int r = screen.text.row;
    const int c = screen.text.col;
    if (map.layout == FrameLayout::Text || !screen.graphics()) return {r, c};
    // Back to the start of the console text the cursor stands in or after.
    int first = c;
    while (first > 0 && screen.text.at(r, first - 1).text_on_graphics) --first;
    // Follows the run placement of place_console_text: after text in columns 10 to 14 of the wide
    // frame, a cursor at 15 stands in cell 20 + 5 = 25, where col_of alone would give 30.
    const int col = map.col_of[static_cast<std::size_t>(first)] + (c - first);
    return {map.row_of[static_cast<std::size_t>(r)], std::min(col, map.cols - 1)};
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

SixelPlacement sixel_placement(const FrameMap& map, int frame_top, int frame_left, int window_rows,
                               ImageLimit limit) {
    const int cw = map.cell.width;
    const int ch = map.cell.height;
    int x = frame_left * cw + map.image_left;
    const int width = IMAGE_WIDTH * map.scale;
    const int height = IMAGE_HEIGHT * map.scale;
    int y = frame_top * ch + map.image_top;
    int crop = 0;
    // The bands run from the top of the image's first cell row.
    auto last_band_fits = [&]() {
        if (window_rows <= 0) return true;
        const int origin = y / ch * ch;
        const int rows = y - origin + height - crop;
        return origin + (rows + 5) / 6 * 6 - 6 <= (window_rows - 1) * ch;
    };
    while (!last_band_fits() && y > 0) --y;
    while (!last_band_fits() && crop < 16 * map.scale) ++crop;
    // Margins and picture within the largest image the terminal takes: the
    // margins give way (the picture moves left or up inside its first cell).
    x -= std::clamp(x % cw + width - limit.width, 0, x % cw);
    y -= std::clamp(y % ch + height - crop - limit.height, 0, y % ch);
    return {y / ch, x / cw, x % cw, y % ch, crop};
}

std::string sixel_image(const Bitmap& picture, int scale, int left, int top, int crop) {
    const Bitmap scaled = scale_bitmap(picture, IMAGE_WIDTH * scale, IMAGE_HEIGHT * scale);
    crop = std::clamp(crop, 0, scaled.height - 1);
    // Up to its last column with a dot: an image that stops short of the
    // window's right edge leaves the cursor beside it on every terminal.
    int width = 1;
    // Each row is scanned from the right only down to the width found so far, so the width can
    // only grow; a blank picture keeps 1.
    for (int y = crop; y < scaled.height; ++y)
        for (int x = scaled.width - 1; x >= width; --x)
            if (scaled.get(x, y) != 0) {
                width = x + 1;
                break;
            }
    Bitmap image;
    image.width = width;
    image.height = scaled.height - crop;
    image.dots.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = crop; y < scaled.height; ++y) {
        // The source rows are scaled.width apart and the trimmed ones only width, so the dots are
        // copied row by row.
        const auto row = scaled.dots.begin() + static_cast<std::ptrdiff_t>(y) * scaled.width;
        image.dots.insert(image.dots.end(), row, row + width);
    }
    return sixel_encode(image, left, top);
}

}  // namespace pmfir
