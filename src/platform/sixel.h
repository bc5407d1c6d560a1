// Sixel pictures and the replies a terminal sends to our queries. Both are
// pure: bytes in, bytes or facts out, so they are checked without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// What the program asks a terminal at start: the size of a character cell in
// pixels (the reply is CSI 6;height;width t), the largest sixel image it
// takes (CSI ? 2;0;width;height S, another status than 0 when it cannot
// say), then the primary device attributes (CSI ? params c; attribute 4 is
// sixel graphics). Terminals answer in order, so the attributes come last.
constexpr const char* TERMINAL_QUERIES = "\x1b[16t\x1b[?2;1S\x1b[c";

enum class ReplyKind {
    None,              // no reply in the bytes
    Partial,           // the bytes end inside what may become a reply
    DeviceAttributes,  // CSI ? params c
    CellSize,          // CSI 6 ; height ; width t
    GraphicsSize,      // CSI ? 2 ; status ; width ; height S
};

struct TerminalReply {
    ReplyKind kind = ReplyKind::None;
    std::size_t begin = 0;  // first byte of the reply (Partial: of its start)
    std::size_t end = 0;    // one past its last byte
    bool sixel = false;     // DeviceAttributes: attribute 4 listed
    int cell_height = 0;    // CellSize, in pixels
    int cell_width = 0;
    int image_width = 0;    // GraphicsSize, in pixels; 0 when the terminal could not say
    int image_height = 0;
};

// The first reply in the bytes; anything else in them (keys the user typed
// meanwhile) is left for the caller to keep.
TerminalReply find_terminal_reply(std::string_view bytes);

}  // namespace pmfir
