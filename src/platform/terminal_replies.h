// The queries the program sends a terminal at start and the replies it
// reads back. The reader is pure (bytes in, facts out), so it is checked
// without a terminal.
#pragma once

#include <cstddef>
#include <string_view>

namespace pmfir {

// What the program asks a terminal at start: the size of a character cell in
// pixels (the reply is CSI 6;height;width t), the largest sixel image it
// takes in the window (item 2, read, with the value parameter that the
// terminals which answer want: the reply is CSI ? 2;0;width;height S, another
// status or item when it cannot say), then the primary device attributes
// (CSI ? params c; attribute 4 is sixel graphics). Terminals answer in order,
// so the attributes come last.
constexpr const char* TERMINAL_QUERIES = "\x1b[16t\x1b[?2;1;0S\x1b[c";

enum class ReplyKind {
    None,              // no reply in the bytes
    Partial,           // the bytes end inside what may become a reply
    DeviceAttributes,  // CSI ? params c
    CellSize,          // CSI 6 ; height ; width t
    GraphicsSize,      // CSI ? item ; status ; values S
};

struct TerminalReply {
    ReplyKind kind = ReplyKind::None;
    std::size_t begin = 0;  // first byte of the reply (Partial: of its start)
    std::size_t end = 0;    // one past its last byte
    bool sixel = false;     // DeviceAttributes: attribute 4 listed
    int cell_height = 0;    // CellSize, in pixels
    int cell_width = 0;
    // GraphicsSize, in pixels: the largest image, 0 when the terminal could
    // not say (a failure status, or a reply about another item).
    int image_width = 0;
    int image_height = 0;
};

// The first reply in the bytes; anything else in them (keys the user typed
// meanwhile) is left for the caller to keep.
TerminalReply find_terminal_reply(std::string_view bytes);

}  // namespace pmfir
