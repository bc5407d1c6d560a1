#include "platform/cp437.h"
#include "platform/graphics_present.h"
#include "platform/io.h"
#include "platform/terminal.h"

namespace pmfir {

std::string snapshot_text(const ScreenModel& screen) {
    std::string out;
    out.reserve(static_cast<std::size_t>(SCREEN_ROWS * (SCREEN_COLS * 3 + 1) + 2));
    // The graphics screen as 80x25 braille cells with the plot's lettering
    // and the console text as characters.
    const FrameMap map = screen.graphics() ? braille_frame(false) : text_frame();
    const std::vector<CellLook> looks = frame_looks(screen, map);
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        const std::size_t row_start = out.size();
        std::size_t keep = row_start;  // end of the last non-blank character
        for (int c = 0; c < SCREEN_COLS; ++c) {
            const char32_t glyph = looks[static_cast<std::size_t>(r * SCREEN_COLS + c)].glyph;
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
