#include "platform/signals.h"

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/terminal.h"
#include "platform/termination.h"

namespace pmfir {

namespace {

struct SignalShared {
    volatile std::sig_atomic_t resized = 0;      // SIGWINCH
    volatile std::sig_atomic_t continued = 0;    // SIGCONT after a stop
    int wake_read = -1;
    int wake_write = -1;

    volatile std::sig_atomic_t restore_armed = 0;
    int restore_out_fd = -1;
    int restore_tty_fd = -1;
    bool restore_modes = false;
    termios restore_termios{};
    bool resume_modes = false;  // the program's modes, put back after a stop
    termios resume_termios{};

    bool installed = false;
};

SignalShared g_signal;

constexpr std::size_t RESTORE_LENGTH = std::char_traits<char>::length(TERMINAL_RESTORE);
constexpr std::size_t ENTER_LENGTH = std::char_traits<char>::length(TERMINAL_ENTER);

void wake_waiter() {
    const int saved = errno;
    if (g_signal.wake_write >= 0) {
        const ssize_t n = write(g_signal.wake_write, "!", 1);
        static_cast<void>(n);
    }
    errno = saved;
}

void on_terminating(int sig) {
    note_terminating(sig);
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

// Async-signal-safe: write(2) only.
void write_from_handler(const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = write(g_signal.restore_out_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void restore_from_handler() {
    if (!g_signal.restore_armed) return;
    g_signal.restore_armed = 0;
    write_from_handler(TERMINAL_RESTORE, RESTORE_LENGTH);
    if (g_signal.restore_modes) tcsetattr(g_signal.restore_tty_fd, TCSANOW, &g_signal.restore_termios);
}

// Ctrl-Z, or a SIGTSTP from outside: give the terminal back (when the
// program has it) and stop. Going on, take the terminal again at once (a
// write the stop interrupted goes on into the program's screen, not the
// shell's) and note the return, so that the next redraw draws everything.
// SIGSTOP stops even a process group that no shell controls any more.
void on_suspend(int) {
    const int saved = errno;
    const bool had_terminal = g_signal.restore_armed != 0;
    restore_from_handler();
    raise(SIGSTOP);
    if (had_terminal) {
        if (g_signal.resume_modes) tcsetattr(g_signal.restore_tty_fd, TCSANOW, &g_signal.resume_termios);
        write_from_handler(TERMINAL_ENTER, ENTER_LENGTH);
        g_signal.restore_armed = 1;
    }
    g_signal.continued = 1;
    wake_waiter();
    errno = saved;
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

}  // namespace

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
    install(SIGTSTP, on_suspend, true);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) install(sig, on_fatal, false);
    ignore_write_signals();
}

int signal_wake_fd() { return g_signal.wake_read; }

void drain_signal_wake() {
    if (g_signal.wake_read < 0) return;
    char buf[64];
    while (read(g_signal.wake_read, buf, sizeof buf) > 0) {
    }
}

bool take_resized() {
    if (!g_signal.resized) return false;
    g_signal.resized = 0;
    return true;
}

bool take_continued() {
    if (!g_signal.continued) return false;
    g_signal.continued = 0;
    return true;
}

void arm_terminal_restore(int out_fd, int tty_fd, bool restore_modes, const termios& modes) {
    g_signal.restore_out_fd = out_fd;
    g_signal.restore_tty_fd = tty_fd;
    g_signal.restore_modes = restore_modes;
    g_signal.restore_termios = modes;
    g_signal.restore_armed = 1;
}

void arm_terminal_resume(bool resume_modes, const termios& program_modes) {
    g_signal.resume_modes = resume_modes;
    g_signal.resume_termios = program_modes;
}

void disarm_terminal_restore() { g_signal.restore_armed = 0; }

}  // namespace pmfir
