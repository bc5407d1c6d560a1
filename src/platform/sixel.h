// Sixel pictures: pure, bitmap in and bytes out, so they are checked
// without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pmfir {

// A one-bit picture, row-major, one byte a pixel (0 background, anything
// else foreground).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;

    std::uint8_t get(int x, int y) const { return dots[static_cast<std::size_t>(y * width + x)]; }
};

// The picture resampled to width x height pixels: each target pixel is set
// when any source dot it covers is set (so thin lines survive shrinking;
// enlarging repeats dots, e.g. twice the height doubles every row).
Bitmap scale_bitmap(const Bitmap& source, int width, int height);

// The sixel image (DCS ... ST) of the picture: foreground pixels in white,
// background pixels left transparent, so that what is beneath shows (the
// caller paints the cells black first). Equal neighbouring sixels are
// run-length coded (!n), the unset tail of a band and the empty bands at the
// bottom are not sent. With margins the picture stands `left` pixels right of
// and `top` pixels below the image's top left corner, the margins
// transparent (the raster size includes them).
std::string sixel_encode(const Bitmap& picture, int left = 0, int top = 0);

}  // namespace pmfir
