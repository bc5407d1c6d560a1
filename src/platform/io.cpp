// Console set-up and the presentations: which input and output the run
// has, the terminal's modes, and mirroring the model at every wait.
#include "platform/io.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/io_parts.h"
#include "platform/signals.h"

namespace pmfir {

namespace {

void query_window_size(int fd, TerminalState& t) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0) {
        t.rows = ws.ws_row;
        t.cols = ws.ws_col;
        t.pixel_width = ws.ws_xpixel;
        t.pixel_height = ws.ws_ypixel;
    } else {
        t.rows = 0;
        t.cols = 0;
        t.pixel_width = 0;
        t.pixel_height = 0;
    }
}

// A standard stream the program was started without is given /dev/null (no
// input, output dropped) before anything else is opened, so that no pipe or
// file of the program takes its number: the wake-up pipe in place of a closed
// input would be waited on for ever.
// Returns false when standard output was closed: its output is lost.
bool reopen_closed_standard_streams() {
    bool output_open = true;
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            if (fd == STDOUT_FILENO) output_open = false;
            const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
    }
    return output_open;
}

// The program's terminal modes: bytes one at a time without echo; Enter
// arrives as CR. Ctrl-C still interrupts and Ctrl-Z still suspends (ISIG).
termios program_modes_from(const termios& saved) {
    termios modes = saved;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// Puts the terminal into the program's modes and its alternate screen, and
// asks it what it can show.
void enter_terminal(ConsoleIO& io, bool in_tty) {
    TerminalState& t = terminal_of(io);
    const int tty_fd = in_tty ? io.in_fd : io.out_fd;
    if (tcgetattr(tty_fd, &t.saved_modes) == 0) {
        t.tty_fd = tty_fd;
        t.modes_saved = true;
        t.program_modes = program_modes_from(t.saved_modes);
    }
    arm_terminal_restore(io.out_fd, t.tty_fd, t.modes_saved, t.saved_modes);
    arm_terminal_resume(t.modes_saved, t.program_modes);
    if (t.modes_saved) tcsetattr(t.tty_fd, TCSANOW, &t.program_modes);
    write_all(io, TERMINAL_ENTER);
    t.screen_entered = true;
    // The replies come on the input: only a terminal on both ends can ask.
    if (io.input == InputKind::Terminal) query_terminal(io, t);
    invalidate_terminal_frame(t);
}

// The cursor moved to a cell of the window (0-based).
std::string move_to(int row, int col) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// Reverse video of the screen's light grey on black: black on light grey in
// every terminal, whatever its own default colours (reverse video of
// xterm's default black on white would look like the screen's own text).
constexpr const char* NOTICE_SGR = "\x1b[0;7;37;40m";

// The notice on the text frame's last row (where the frame stands in the
// window), in reverse video, unless the cursor stands there; the row is
// marked stale, so that the next update draws the screen's own row again
// where the notice no longer is.
void show_notice(ConsoleIO& io, TerminalState& t, const ScreenModel& screen) {
    const int last = SCREEN_ROWS - 1;
    if (!t.frame_valid || t.layout != FrameLayout::Text || screen.text.row == last) return;
    if (t.frame.size() != static_cast<std::size_t>(SCREEN_ROWS * SCREEN_COLS)) return;
    std::string text = io.notice.substr(0, SCREEN_COLS);
    text.resize(SCREEN_COLS - 1, ' ');
    const int cursor_row = t.frame_top + screen.text.row;
    const int cursor_col = t.frame_left + screen.text.col;
    write_all(io, move_to(t.frame_top + last, t.frame_left) + NOTICE_SGR + text + "\x1b[0m" +
                      move_to(cursor_row, cursor_col));
    for (int c = 0; c < SCREEN_COLS; ++c) t.frame[static_cast<std::size_t>(last * SCREEN_COLS + c)] = CellLook{U'\0', 0};
    t.sgr = -1;
    t.cursor_row = cursor_row;
    t.cursor_col = cursor_col;
}

}  // namespace

TerminalState& terminal_of(ConsoleIO& io) {
    if (!io.terminal) {
        io.terminal = std::make_shared<TerminalState>();
        query_window_size(io.out_fd, *io.terminal);
    }
    return *io.terminal;
}

void redraw_terminal(ConsoleIO& io, const ScreenModel& screen) {
    TerminalState& t = terminal_of(io);
    if (take_continued()) {
        if (t.modes_saved) tcsetattr(t.tty_fd, TCSANOW, &t.program_modes);
        if (t.screen_entered) write_all(io, TERMINAL_ENTER);
        invalidate_terminal_frame(t);
    }
    if (take_resized()) {
        query_window_size(io.out_fd, t);
        invalidate_terminal_frame(t);
    }
    write_all(io, terminal_update(t, screen));
    if (!io.notice.empty()) show_notice(io, t, screen);
}

void present_at_wait(ConsoleIO& io, const ScreenModel& screen) {
    if (io.capture_screens || io.presentation == PresentationKind::Snapshot) {
        std::string text = snapshot_text(screen);
        if (io.presentation == PresentationKind::Snapshot) write_all(io, text);
        if (io.capture_screens) io.captured.push_back(std::move(text));
    }
    if (io.presentation == PresentationKind::Terminal) redraw_terminal(io, screen);
}

void present(ConsoleIO& io, const ScreenModel& screen) {
    if (io.presentation == PresentationKind::Terminal) redraw_terminal(io, screen);
}

void present_final(ConsoleIO& io, const ScreenModel& screen) { present_at_wait(io, screen); }

ConsoleIO open_console_io() {
    const bool output_open = reopen_closed_standard_streams();
    ConsoleIO io;
    if (!output_open) io.out_error = EBADF;
    io.in_fd = STDIN_FILENO;
    io.out_fd = STDOUT_FILENO;
    const bool in_tty = isatty(io.in_fd) == 1;
    const bool out_tty = isatty(io.out_fd) == 1;
    // Keyboard input is read raw only when the screen is on the same kind of
    // device; typing into a terminal while the screens go elsewhere is left
    // to the terminal's own line editing and read as a stream.
    io.input = in_tty && out_tty ? InputKind::Terminal : InputKind::Stream;
    io.presentation = out_tty ? PresentationKind::Terminal : PresentationKind::Snapshot;
    install_signal_handlers();
    if (out_tty) enter_terminal(io, in_tty);
    return io;
}

void close_console_io(ConsoleIO& io) {
    if (!io.terminal) return;
    TerminalState& t = *io.terminal;
    if (!t.screen_entered && !t.modes_saved) return;
    disarm_terminal_restore();
    if (t.screen_entered) {
        write_all(io, TERMINAL_RESTORE);
        t.screen_entered = false;
    }
    if (t.modes_saved) {
        tcsetattr(t.tty_fd, TCSANOW, &t.saved_modes);
        t.modes_saved = false;
    }
}

}  // namespace pmfir
