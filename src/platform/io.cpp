#include "platform/io.h"

namespace pmfir {

// Placeholder until the presentations land: scripted input only.
LineRead platform_read_line(ConsoleIO& io, ScreenModel& screen, std::string& line) {
    if (io.script_pos >= io.script.size()) return LineRead::EndOfInput;
    line = io.script[io.script_pos++];
    for (unsigned char c : line) tty_put_glyph(screen, c);
    tty_write(screen, '\r');
    tty_write(screen, '\n');
    return LineRead::Line;
}
void present(ConsoleIO&, const ScreenModel&) {}
void present_final(ConsoleIO&, const ScreenModel&) {}
std::string snapshot_text(const ScreenModel&) { return {}; }
ConsoleIO open_console_io() { return {}; }
void close_console_io(ConsoleIO&) {}
int terminating_signal() { return 0; }

}  // namespace pmfir
