#include "platform/sixel.h"

#include <algorithm>

namespace pmfir {

Bitmap scale_bitmap(const Bitmap& source, int width, int height) {
    Bitmap out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.dots.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // The dots are already zeroed, so an empty source gives a blank picture of the requested size,
    // while an empty target gives a 0 x 0 one.
    if (source.width <= 0 || source.height <= 0) return out;
    // Source span [first, last] of target pixel i of n over a source of m.
    auto first = [](int i, int m, int n) { return static_cast<int>(static_cast<long long>(i) * m / n); };
    // Spans may share a source dot when shrinking: 5 dots onto 2 pixels gives 0-2 and 2-4. When
    // enlarging, 2 onto 4 gives 0, 0, 1, 1, so a span is never empty.
    auto last = [](int i, int m, int n) {
        return static_cast<int>((static_cast<long long>(i + 1) * m - 1) / n);
    };
    for (int y = 0; y < height; ++y) {
        const int y0 = first(y, source.height, height);
        const int y1 = last(y, source.height, height);
        for (int x = 0; x < width; ++x) {
            const int x0 = first(x, source.width, width);
            const int x1 = last(x, source.width, width);
            bool any = false;
            for (int sy = y0; sy <= y1 && !any; ++sy)
                for (int sx = x0; sx <= x1 && !any; ++sx) any = source.get(sx, sy) != 0;
            if (any) out.dots[static_cast<std::size_t>(y * width + x)] = 1;
        }
    }
    return out;
}

namespace {

// A run of n equal sixel characters; a repeat introducer pays off from four on.
void append_run(std::string& out, char sixel, int n) {
    // At four, "!4x" takes three bytes instead of four; at three both forms are equally long.
    if (n >= 4) {
        out += '!';
        out += std::to_string(n);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(n), sixel);
    }
}

}  // namespace

std::string sixel_encode(const Bitmap& picture, int left, int top) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    // P2 = 1: pixels not drawn keep what is beneath. Raster attributes: square
    // pixels and the image size. Register 0 black, register 1 white.
    std::string out = "\x1bP9;1q\"1;1;";
    out += std::to_string(left + picture.width);
    out += ';';
    out += std::to_string(top + picture.height);
    out += "#0;2;0;0;0#1;2;100;100;100#1";
    // Too few dots would let get() read past the vector, so such a picture becomes an image with a
    // header and no data.
    const bool sound = picture.width > 0 && picture.height > 0 &&
                       picture.dots.size() >= static_cast<std::size_t>(picture.width) *
                                                  static_cast<std::size_t>(picture.height);
    if (!sound) return out + "\x1b\\";

    // Bands are separated by '-'; the separators of empty bands are owed
    // until a band with dots comes, so empty bands at the top and the bottom
    // cost next to nothing.
    int owed = 0;
    std::string band_text;
    // Rounded up to whole bands of six rows: top 3 and height 10 make 3 bands, whose rows 13 to 17
    // stay blank.
    const int bands = (top + picture.height + 5) / 6;
    for (int band = 0; band < bands; ++band) {
        if (band > 0) ++owed;
        band_text.clear();
        char run_char = '?';
        // The left margin opens the run as blank sixels, so blank first columns join it.
        int run = left;
        for (int x = 0; x < picture.width; ++x) {
            int bits = 0;
            for (int k = 0; k < 6; ++k) {
                // Negative inside the top margin. With top 4, band 0 meets picture row 0 at k = 4,
                // which alone gives bits 16 and the character 'O'.
                const int y = band * 6 + k - top;
                if (y >= 0 && y < picture.height && picture.get(x, y) != 0) bits |= 1 << k;
            }
            const char sixel = static_cast<char>('?' + bits);
            if (run > 0 && sixel == run_char) {
                ++run;
                continue;
            }
            if (run > 0) append_run(band_text, run_char, run);
            run_char = sixel;
            run = 1;
        }
        if (run > 0 && run_char != '?') append_run(band_text, run_char, run);  // no blank tail
        // A blank band is one unflushed run of '?', so its separator stays owed.
        if (band_text.empty()) continue;
        out.append(static_cast<std::size_t>(owed), '-');
        owed = 0;
        out += band_text;
    }
    out += "\x1b\\";
    return out;
}

}  // namespace pmfir
