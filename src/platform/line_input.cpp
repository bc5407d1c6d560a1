// The line editor every console input goes through: bytes are echoed into
// the model as they are typed, Backspace erases, Enter ends the line.
#include "platform/io_parts.h"
#include "platform/signals.h"

namespace pmfir {

namespace {

constexpr unsigned char CTRL_C = 0x03;
constexpr unsigned char CTRL_D = 0x04;
constexpr unsigned char BACKSPACE = 0x08;
constexpr unsigned char DELETE = 0x7F;
constexpr unsigned char ESCAPE = 0x1B;

// The keys of a terminal that have no character (arrows, function keys,
// Home/End, Insert/Delete, Page Up/Down) come as escape sequences: ESC [
// parameters and a final byte (CSI, e.g. ESC [ A, ESC [ 3 ~, ESC [ 1 ; 5 C),
// ESC [ [ and one letter (the Linux console's F1-F5), or ESC O and one byte
// (SS3, e.g. ESC O P). The rest of a sequence follows its ESC at once; an ESC
// that nothing follows within ESCAPE_WAIT_MS, or that is followed by
// anything but [ or O, is a lone ESC and is typed like any other character.
constexpr int ESCAPE_WAIT_MS = 50;
// A sequence longer than this is no key: what came of it is dropped.
constexpr std::size_t ESCAPE_MAX_LENGTH = 32;

// The length of the escape sequence at the start of `bytes` (which starts
// with ESC): 1 for a lone ESC, 0 when the sequence is not complete yet.
std::size_t escape_length(std::string_view bytes) {
    if (bytes.size() < 2) return 0;
    if (bytes[1] == 'O') return bytes.size() >= 3 ? 3 : 0;
    if (bytes[1] != '[') return 1;
    if (bytes.size() >= 3 && bytes[2] == '[') return bytes.size() >= 4 ? 4 : 0;
    for (std::size_t k = 2; k < bytes.size() && k < ESCAPE_MAX_LENGTH; ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        if (c >= 0x40 && c <= 0x7E) return k + 1;            // the final byte
        if (c < 0x20 || c > 0x3F) return k;                  // no sequence byte: it ends here
    }
    return bytes.size() >= ESCAPE_MAX_LENGTH ? ESCAPE_MAX_LENGTH : 0;
}

// With in_buffer starting with ESC: waits a moment for the rest of the
// sequence, and returns how many bytes of in_buffer it takes (1 for a lone
// ESC; a sequence that stays incomplete takes what came of it).
std::size_t take_escape(ConsoleIO& io) {
    for (;;) {
        const std::size_t n = escape_length(io.in_buffer);
        if (n > 0) return n;
        if (io.in_eof || terminating_signal() != 0) return io.in_buffer.size();
        const InputWait w = wait_for_input(io, ESCAPE_WAIT_MS);
        if (w == InputWait::TimedOut || w == InputWait::Ended) return io.in_buffer.size();
    }
}

// The longest line kept, far above any answer: the rest of a longer line is
// read and dropped (not echoed), so that an endless line costs no memory.
constexpr std::size_t LINE_LIMIT = 4096;

// Takes back the echo of the last character of the line. The echo may have
// wrapped onto the next row; then the character stands in the last column of
// the row above.
void erase_last(ScreenModel& screen, std::string& line) {
    if (line.empty()) return;
    line.pop_back();
    TextScreen& text = screen.text;
    if (text.col > 0) {
        tty_write(screen, '\b');
        tty_put_glyph(screen, ' ');
        tty_write(screen, '\b');
    } else if (text.row > 0) {
        const int row = text.row - 1;
        move_cursor(screen, row, SCREEN_COLS - 1);
        tty_put_glyph(screen, ' ');
        move_cursor(screen, row, SCREEN_COLS - 1);
    }
    // In row 0, column 0 the character has scrolled off the screen.
}

void end_line(ScreenModel& screen) {
    tty_write(screen, '\r');
    tty_write(screen, '\n');
}

// Waits for more input bytes (or a signal) and appends them to in_buffer;
// sets in_eof at end of input. Returns false when a terminating signal came.
bool fill_buffer(ConsoleIO& io, const ScreenModel& screen) {
    if (io.input == InputKind::Script) {
        if (io.script_pos < io.script.size()) {
            io.in_buffer = io.script[io.script_pos++];
            io.in_buffer += '\n';
        } else {
            io.in_eof = true;
        }
        return true;
    }
    for (;;) {
        if (terminating_signal() != 0) return false;
        // The echo of what was typed so far is shown before waiting again.
        if (io.presentation == PresentationKind::Terminal) redraw_terminal(io, screen);
        switch (wait_for_input(io, -1)) {
        case InputWait::Bytes:
            if (io.input == InputKind::Terminal && io.terminal && io.terminal->replies_pending)
                take_late_replies(io, *io.terminal);
            return true;
        case InputWait::Ended: return true;
        case InputWait::Woken:
        case InputWait::TimedOut: continue;
        }
    }
}

}  // namespace

LineRead platform_read_line(ConsoleIO& io, ScreenModel& screen, std::string& line) {
    line.clear();
    if (terminating_signal() != 0 || io.out_error != 0) return LineRead::EndOfInput;
    present_at_wait(io, screen);

    const bool terminal = io.input == InputKind::Terminal;
    bool got_bytes = false;  // a last line without a line end still counts
    for (;;) {
        std::size_t i = 0;
        while (i < io.in_buffer.size()) {
            const auto b = static_cast<unsigned char>(io.in_buffer[i++]);
            if (io.after_cr) {
                io.after_cr = false;
                if (b == '\n' && !terminal) continue;
            }
            if (b == '\r' || b == '\n') {
                io.after_cr = b == '\r';
                io.in_buffer.erase(0, i);
                io.notice.clear();
                end_line(screen);
                return LineRead::Line;
            }
            if (terminal && (b == CTRL_C || (b == CTRL_D && line.empty()))) {
                io.in_buffer.clear();
                io.in_eof = true;
                return LineRead::EndOfInput;
            }
            if (terminal && b == ESCAPE) {
                io.in_buffer.erase(0, i - 1);
                i = take_escape(io);
                if (i > 1) continue;  // a key without a character: ignored
            }
            got_bytes = true;
            if (b == BACKSPACE || b == DELETE) {
                erase_last(screen, line);
            } else if (line.size() < LINE_LIMIT) {
                line.push_back(static_cast<char>(b));
                tty_put_glyph(screen, b);
            }
        }
        io.in_buffer.clear();
        if (io.in_eof) {
            if (got_bytes) {
                end_line(screen);
                return LineRead::Line;
            }
            return LineRead::EndOfInput;
        }
        if (!fill_buffer(io, screen) || io.out_error != 0) return LineRead::EndOfInput;
    }
}

}  // namespace pmfir
