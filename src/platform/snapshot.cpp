#include "platform/cp437.h"
#include "platform/io.h"
#include "platform/terminal.h"

namespace pmfir {

std::string snapshot_text(const ScreenModel& screen) {
    std::string out;
    out.reserve(static_cast<std::size_t>(SCREEN_ROWS * (SCREEN_COLS * 3 + 1) + 2));
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        const std::size_t row_start = out.size();
        std::size_t keep = row_start;  // end of the last non-blank character
        for (int c = 0; c < SCREEN_COLS; ++c) {
            const char32_t glyph = cell_look(screen, r, c).glyph;
            append_utf8(out, glyph);
            if (glyph != U' ') keep = out.size();
        }
        out.resize(keep);
        out += '\n';
    }
    out += "\f\n";
    return out;
}

}  // namespace pmfir
