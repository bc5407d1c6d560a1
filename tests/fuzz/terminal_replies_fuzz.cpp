// The reader of the terminal's replies on any bytes the input may bring
// (replies, keys typed among them, replies cut short), taken out one after
// another as the program takes them, with the properties it relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/terminal_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (;;) {
        const pmfir::TerminalReply r = pmfir::find_terminal_reply(bytes);
        if (r.kind == pmfir::ReplyKind::None) return 0;
        // A reply starts with ESC and lies within the bytes; a partial one
        // runs to their end.
        if (r.begin >= r.end || r.end > bytes.size() || bytes[r.begin] != '\x1b') std::abort();
        if (r.kind == pmfir::ReplyKind::Partial) {
            if (r.end != bytes.size()) std::abort();
            return 0;
        }
        if (r.cell_width < 0 || r.cell_height < 0 || r.image_width < 0 || r.image_height < 0) std::abort();
        if ((r.image_width == 0) != (r.image_height == 0)) std::abort();  // a size, or none
        bytes.erase(r.begin, r.end - r.begin);
    }
}
