#include "platform/io.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/sixel.h"
#include "platform/terminal.h"

namespace pmfir {

namespace {

// ---------------------------------------------------------------------------
// Signals. A handler can reach nothing but process-wide data, so this record
// is the one piece of it: flags the input wait looks at, the self-pipe that
// wakes the wait, and what a fatal signal needs to give the terminal back.

struct SignalShared {
    volatile std::sig_atomic_t terminating = 0;  // number of the signal that came
    volatile std::sig_atomic_t resized = 0;      // SIGWINCH
    volatile std::sig_atomic_t continued = 0;    // SIGCONT after a stop
    int wake_read = -1;
    int wake_write = -1;

    volatile std::sig_atomic_t restore_armed = 0;
    int restore_out_fd = -1;
    int restore_tty_fd = -1;
    bool restore_modes = false;
    termios restore_termios{};

    bool installed = false;
};

SignalShared g_signal;

constexpr std::size_t RESTORE_LENGTH = std::char_traits<char>::length(TERMINAL_RESTORE);

void wake_waiter() {
    const int saved = errno;
    if (g_signal.wake_write >= 0) {
        const ssize_t n = write(g_signal.wake_write, "!", 1);
        static_cast<void>(n);
    }
    errno = saved;
}

void on_terminating(int sig) {
    if (g_signal.terminating == 0) g_signal.terminating = sig;
    wake_waiter();
}

void on_resize(int) {
    g_signal.resized = 1;
    wake_waiter();
}

void on_continue(int) {
    g_signal.continued = 1;
    wake_waiter();
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void restore_from_handler() {
    if (!g_signal.restore_armed) return;
    g_signal.restore_armed = 0;
    const char* p = TERMINAL_RESTORE;
    std::size_t left = RESTORE_LENGTH;
    while (left > 0) {
        const ssize_t n = write(g_signal.restore_out_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (g_signal.restore_modes) tcsetattr(g_signal.restore_tty_fd, TCSANOW, &g_signal.restore_termios);
}

// A fatal signal: give the terminal back, then die of the same signal (it is
// blocked while this handler runs and is delivered, with the default action,
// when the handler returns).
void on_fatal(int sig) {
    const int saved = errno;
    restore_from_handler();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    errno = saved;
}

void set_flags(int fd, int fd_flags, int status_flags) {
    const int f = fcntl(fd, F_GETFD);
    if (f >= 0) fcntl(fd, F_SETFD, f | fd_flags);
    const int s = fcntl(fd, F_GETFL);
    if (s >= 0) fcntl(fd, F_SETFL, s | status_flags);
}

void install(int sig, void (*handler)(int), bool keep_ignored) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking wait returns and looks at the flags
    sa.sa_handler = handler;
    struct sigaction old {};
    if (keep_ignored && sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    sigaction(sig, &sa, nullptr);
}

void install_signal_handlers() {
    if (g_signal.installed) return;
    g_signal.installed = true;
    int fds[2];
    if (pipe(fds) == 0) {
        set_flags(fds[0], FD_CLOEXEC, O_NONBLOCK);
        set_flags(fds[1], FD_CLOEXEC, O_NONBLOCK);
        g_signal.wake_read = fds[0];
        g_signal.wake_write = fds[1];
    }
    // A signal ignored by whoever started us (nohup, a background job) stays
    // ignored.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) install(sig, on_terminating, true);
    install(SIGWINCH, on_resize, false);
    install(SIGCONT, on_continue, false);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) install(sig, on_fatal, false);
    // A reader that went away, or a file that would grow past the size
    // limit (a quota, ulimit -f), makes the write fail instead of killing us
    // with a partial file left behind.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void drain_wake_pipe() {
    if (g_signal.wake_read < 0) return;
    char buf[64];
    while (read(g_signal.wake_read, buf, sizeof buf) > 0) {
    }
}

// ---------------------------------------------------------------------------
// Output.

// Writes all bytes; gives up quietly when the output is gone.
void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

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

TerminalState& terminal_of(ConsoleIO& io) {
    if (!io.terminal) {
        io.terminal = std::make_shared<TerminalState>();
        query_window_size(io.out_fd, *io.terminal);
    }
    return *io.terminal;
}

// Brings the terminal up to date with the model, after looking at what the
// signals reported: a window size change or a return from a stop redraws
// everything.
void redraw_terminal(ConsoleIO& io, const ScreenModel& screen) {
    TerminalState& t = terminal_of(io);
    if (g_signal.continued) {
        g_signal.continued = 0;
        if (t.modes_saved) tcsetattr(t.tty_fd, TCSANOW, &t.program_modes);
        if (t.screen_entered) write_all(io.out_fd, TERMINAL_ENTER);
        invalidate_terminal_frame(t);
    }
    if (g_signal.resized) {
        g_signal.resized = 0;
        query_window_size(io.out_fd, t);
        invalidate_terminal_frame(t);
    }
    write_all(io.out_fd, terminal_update(t, screen));
}

// The screen at a wait for input (and at the end of the run).
void present_at_wait(ConsoleIO& io, const ScreenModel& screen) {
    if (io.capture_screens || io.presentation == PresentationKind::Snapshot) {
        std::string text = snapshot_text(screen);
        if (io.presentation == PresentationKind::Snapshot) write_all(io.out_fd, text);
        if (io.capture_screens) io.captured.push_back(std::move(text));
    }
    if (io.presentation == PresentationKind::Terminal) redraw_terminal(io, screen);
}

// ---------------------------------------------------------------------------
// Input.

constexpr unsigned char CTRL_C = 0x03;
constexpr unsigned char CTRL_D = 0x04;
constexpr unsigned char BACKSPACE = 0x08;
constexpr unsigned char DELETE = 0x7F;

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

// ---------------------------------------------------------------------------
// The terminal's replies to TERMINAL_QUERIES. They arrive on the input, among
// whatever the user types; they are taken out and every other byte is kept.

constexpr int REPLY_WAIT_MS = 200;      // for the replies at start
constexpr int LATE_REPLY_WAIT_MS = 50;  // for the rest of a reply cut in two

// Waits up to `ms` milliseconds for input bytes and appends them to
// in_buffer. False when none came: the time is up, a terminating signal came
// or the input ended (in_eof is set then).
bool read_more(ConsoleIO& io, int ms) {
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (g_signal.terminating != 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) return false;
        pollfd fds[2] = {{io.in_fd, POLLIN, 0}, {g_signal.wake_read, POLLIN, 0}};
        const nfds_t count = g_signal.wake_read >= 0 ? 2 : 1;
        const int ready = poll(fds, count, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // The signal flags stay set for the input wait to look at.
        if (count == 2 && fds[1].revents != 0) drain_wake_pipe();
        if (fds[0].revents == 0) continue;
        char buf[4096];
        const ssize_t n = read(io.in_fd, buf, sizeof buf);
        if (n > 0) {
            io.in_buffer.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        io.in_eof = true;
        return false;
    }
}

// Takes the complete replies out of in_buffer and notes what they say.
// Returns DeviceAttributes once that reply (the last one asked for) is in,
// Partial when the bytes end inside what may be the start of a reply, else
// None.
ReplyKind take_replies(ConsoleIO& io, TerminalState& t) {
    for (;;) {
        const TerminalReply reply = find_terminal_reply(io.in_buffer);
        if (reply.kind == ReplyKind::None || reply.kind == ReplyKind::Partial) return reply.kind;
        io.in_buffer.erase(reply.begin, reply.end - reply.begin);
        if (reply.kind == ReplyKind::CellSize) {
            t.reply_cell_width = reply.cell_width;
            t.reply_cell_height = reply.cell_height;
            continue;
        }
        t.sixel_supported = reply.sixel;
        t.replies_pending = false;
        return ReplyKind::DeviceAttributes;
    }
}

// At start, with the terminal in the program's modes: asks for the cell size
// and the device attributes and waits a moment for the answers. A terminal
// that does not answer gets braille pictures.
void query_terminal(ConsoleIO& io, TerminalState& t) {
    write_all(io.out_fd, TERMINAL_QUERIES);
    t.replies_pending = true;
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + std::chrono::milliseconds(REPLY_WAIT_MS);
    while (take_replies(io, t) != ReplyKind::DeviceAttributes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0 || !read_more(io, static_cast<int>(left))) return;
    }
}

// A reply that comes after the wait at start (a slow line) is no typing
// either. What it says takes effect at the next redraw.
void take_late_replies(ConsoleIO& io, TerminalState& t) {
    const bool sixel = t.sixel_supported;
    const int width = t.reply_cell_width;
    const int height = t.reply_cell_height;
    while (take_replies(io, t) == ReplyKind::Partial && read_more(io, LATE_REPLY_WAIT_MS)) {
    }
    if (t.sixel_supported != sixel || t.reply_cell_width != width || t.reply_cell_height != height)
        invalidate_terminal_frame(t);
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
        if (g_signal.terminating != 0) return false;
        // The echo of what was typed so far is shown before waiting again.
        if (io.presentation == PresentationKind::Terminal) redraw_terminal(io, screen);

        pollfd fds[2] = {{io.in_fd, POLLIN, 0}, {g_signal.wake_read, POLLIN, 0}};
        const nfds_t count = g_signal.wake_read >= 0 ? 2 : 1;
        const int ready = poll(fds, count, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            io.in_eof = true;
            return true;
        }
        if (count == 2 && fds[1].revents != 0) drain_wake_pipe();
        if (fds[0].revents == 0) continue;

        char buf[4096];
        const ssize_t n = read(io.in_fd, buf, sizeof buf);
        if (n > 0) {
            io.in_buffer.append(buf, static_cast<std::size_t>(n));
            if (io.input == InputKind::Terminal && io.terminal && io.terminal->replies_pending)
                take_late_replies(io, *io.terminal);
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        io.in_eof = true;  // end of file, or an input that cannot be read
        return true;
    }
}

}  // namespace

LineRead platform_read_line(ConsoleIO& io, ScreenModel& screen, std::string& line) {
    line.clear();
    if (g_signal.terminating != 0) return LineRead::EndOfInput;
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
                end_line(screen);
                return LineRead::Line;
            }
            if (terminal && (b == CTRL_C || (b == CTRL_D && line.empty()))) {
                io.in_buffer.clear();
                io.in_eof = true;
                return LineRead::EndOfInput;
            }
            got_bytes = true;
            if (b == BACKSPACE || b == DELETE) {
                erase_last(screen, line);
            } else {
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
        if (!fill_buffer(io, screen)) return LineRead::EndOfInput;
    }
}

void present(ConsoleIO& io, const ScreenModel& screen) {
    if (io.presentation == PresentationKind::Terminal) redraw_terminal(io, screen);
}

void present_final(ConsoleIO& io, const ScreenModel& screen) { present_at_wait(io, screen); }

ConsoleIO open_console_io() {
    // A standard stream the program was started without is given /dev/null
    // (no input, output dropped) before anything else is opened, so that no
    // pipe or file of the program takes its number: the wake-up pipe in
    // place of a closed input would be waited on for ever.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
    }
    ConsoleIO io;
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
    if (!out_tty) return io;

    TerminalState& t = terminal_of(io);
    const int tty_fd = in_tty ? io.in_fd : io.out_fd;
    if (tcgetattr(tty_fd, &t.saved_modes) == 0) {
        t.tty_fd = tty_fd;
        t.modes_saved = true;
        termios modes = t.saved_modes;
        // Bytes one at a time without echo; Enter arrives as CR. Ctrl-C still
        // interrupts (ISIG); Ctrl-Z is no suspend key here, it is a character.
        modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
        modes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
        modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
        t.program_modes = modes;
    }
    g_signal.restore_out_fd = io.out_fd;
    g_signal.restore_tty_fd = t.tty_fd;
    g_signal.restore_modes = t.modes_saved;
    g_signal.restore_termios = t.saved_modes;
    g_signal.restore_armed = 1;
    if (t.modes_saved) tcsetattr(t.tty_fd, TCSANOW, &t.program_modes);
    write_all(io.out_fd, TERMINAL_ENTER);
    t.screen_entered = true;
    // The replies come on the input: only a terminal on both ends can ask.
    if (io.input == InputKind::Terminal) query_terminal(io, t);
    invalidate_terminal_frame(t);
    return io;
}

void close_console_io(ConsoleIO& io) {
    if (!io.terminal) return;
    TerminalState& t = *io.terminal;
    if (!t.screen_entered && !t.modes_saved) return;
    g_signal.restore_armed = 0;
    if (t.screen_entered) {
        write_all(io.out_fd, TERMINAL_RESTORE);
        t.screen_entered = false;
    }
    if (t.modes_saved) {
        tcsetattr(t.tty_fd, TCSANOW, &t.saved_modes);
        t.modes_saved = false;
    }
}

int terminating_signal() { return static_cast<int>(g_signal.terminating); }

}  // namespace pmfir
