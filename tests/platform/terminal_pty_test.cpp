// The real terminal on a pseudo-terminal: raw input with echo into the model,
// and the terminal given back on every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/io.h"
#include "platform/pty_child.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace pmfir {
namespace {

// A child process whose standard input and output are the slave side of a
// pseudo-terminal; the test talks to it through the master side.
struct PtyChild {
    explicit PtyChild(const std::function<int()>& body) {
        std::string name;
        if (!test::open_pty(master, name)) return;
        // Kept open here to look at the terminal's modes after the child is gone.
        slave = open(name.c_str(), O_RDWR | O_NOCTTY);
        tcgetattr(slave, &modes_before);
        pid = fork();
        if (pid == 0) {
            test::attach_to_pty(name, master);
            close(slave);
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            _exit(body());
        }
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~PtyChild() {
        test::kill_child(pid, exited, status);
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    bool ok() const { return pid > 0; }

    void pump(int wait_ms) { test::read_pty(master, output, wait_ms); }

    // Reads the child's output until it holds `text` after position `from`;
    // false if the child gave up or a generous safety limit passed.
    bool wait_for(const std::string& text, std::size_t from = 0) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limit) {
            if (output.find(text, from) != std::string::npos) return true;
            pump(50);
            if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
            if (exited) {
                pump(0);
                return output.find(text, from) != std::string::npos;
            }
        }
        return false;
    }

    bool wait_exit() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!exited && std::chrono::steady_clock::now() < limit) {
            pump(50);
            if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
        }
        pump(0);
        return exited;
    }

    void type(const std::string& bytes) const { test::write_pty(master, bytes); }

    bool modes_restored() const {
        termios now{};
        tcgetattr(slave, &now);
        return now.c_lflag == modes_before.c_lflag && now.c_iflag == modes_before.c_iflag &&
               now.c_cc[VMIN] == modes_before.c_cc[VMIN] && now.c_cc[VSUSP] == modes_before.c_cc[VSUSP];
    }

    // True when the terminal is in the program's modes: no line editing, no echo.
    bool in_program_modes() const {
        termios now{};
        tcgetattr(slave, &now);
        return (now.c_lflag & (ICANON | ECHO)) == 0 && (now.c_lflag & ISIG) != 0;
    }

    // Waits until the child has stopped (a job stopped by its shell).
    bool wait_stopped() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limit) {
            pump(20);
            int s = 0;
            if (waitpid(pid, &s, WNOHANG | WUNTRACED) == pid) {
                if (WIFSTOPPED(s)) {
                    pump(50);
                    return true;
                }
                exited = true;
                status = s;
                return false;
            }
        }
        return false;
    }

    bool ends_restored() const {
        const std::string restore = TERMINAL_RESTORE;
        return output.size() >= restore.size() && output.compare(output.size() - restore.size(), restore.size(), restore) == 0;
    }

    int master = -1;
    int slave = -1;
    pid_t pid = -1;
    termios modes_before{};
    bool exited = false;
    int status = 0;
    std::string output;
};

// The child: a prompt, then lines until the end of input. Exit status: the
// number of lines read, plus 100 when a terminating signal ended it.
int prompt_and_read() {
    ConsoleIO io = open_console_io();
    if (io.input != InputKind::Terminal || io.presentation != PresentationKind::Terminal) return 99;
    ScreenModel screen;
    set_video_mode(screen, VIDEO_MODE_TEXT_COLOUR);
    for (unsigned char c : std::string("X=")) tty_write(screen, c);
    std::string line;
    int lines = 0;
    while (platform_read_line(io, screen, line) == LineRead::Line) {
        ++lines;
        if (line == "crash") std::abort();
    }
    close_console_io(io);
    return lines + (terminating_signal() == SIGTERM ? 100 : 0);
}

// The child: a prompt and one answer, which it writes after giving the
// terminal back as ANSWER<hex bytes>.
int prompt_and_report() {
    ConsoleIO io = open_console_io();
    ScreenModel screen;
    set_video_mode(screen, VIDEO_MODE_TEXT_COLOUR);
    for (unsigned char c : std::string("X=")) tty_write(screen, c);
    std::string line;
    const bool got = platform_read_line(io, screen, line) == LineRead::Line;
    close_console_io(io);
    std::string report = "ANSWER<";
    for (unsigned char c : line) {
        const char* digits = "0123456789abcdef";
        report += digits[c >> 4];
        report += digits[c & 15];
    }
    report += ">";
    const ssize_t n = write(1, report.data(), report.size());
    static_cast<void>(n);
    return got ? 0 : 1;
}

TEST(TerminalPty, KeySequencesNeverReachTheAnswerButALoneEscDoes) {
    PtyChild child(prompt_and_report);
    ASSERT_TRUE(child.ok());
    ASSERT_TRUE(child.wait_for("X="));
    ASSERT_TRUE(child.wait_for("\x1b[1;3H"));  // the whole first frame is out: the cursor after the prompt
    // Arrows, Home, Delete, F1 and F5 as the keys send them, each in one piece.
    const std::size_t prompt = child.output.size();
    child.type("1\x1b[A\x1b[D\x1b[H\x1b[3~\x1bOP\x1b[15~2");
    ASSERT_TRUE(child.wait_for("2", prompt));
    // An ESC alone: nothing follows it for a while, so it is typed (its echo
    // shows the wait is over); the "[A" typed after it is text.
    const std::size_t typed = child.output.size();
    const std::size_t before = typed;
    child.type("\x1b");
    ASSERT_TRUE(child.wait_for("\u2190", before));  // the PC's glyph of ESC
    child.type("[A\r");
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_NE(child.output.find("ANSWER<31321b5b41>"), std::string::npos) << child.output;
    // The screen never showed a byte of a key's sequence: the echo of what
    // was typed before the ESC holds the digits and nothing else.
    const std::string echo = child.output.substr(prompt, typed - prompt);
    EXPECT_EQ(echo, "12");
    for (const char* part : {"[A", "[D", "[3~", "OP", "[15~", "~"}) EXPECT_EQ(echo.find(part), std::string::npos) << part;
}

TEST(TerminalPty, CtrlZAndSigtstpSuspendWithTheTerminalGivenBackAndFgRedraws) {
    PtyChild child(prompt_and_report);
    ASSERT_TRUE(child.ok());
    ASSERT_TRUE(child.wait_for("X="));
    ASSERT_TRUE(child.wait_for("\x1b[1;3H"));
    const std::size_t prompt = child.output.size();
    child.type("12");
    ASSERT_TRUE(child.wait_for("2", prompt));  // read and echoed: Ctrl-Z flushes what is not read yet
    EXPECT_TRUE(child.in_program_modes());
    // Ctrl-Z typed, then SIGTSTP sent from outside: the same way both times.
    const std::function<void()> suspends[] = {[&] { child.type("\x1a"); }, [&] { kill(child.pid, SIGTSTP); }};
    for (const auto& suspend : suspends) {
        suspend();
        ASSERT_TRUE(child.wait_stopped());
        EXPECT_TRUE(child.ends_restored());
        EXPECT_TRUE(child.modes_restored());
        const std::size_t before = child.output.size();
        kill(child.pid, SIGCONT);
        // The screen comes back whole, with the answer typed so far.
        ASSERT_TRUE(child.wait_for(TERMINAL_ENTER, before));
        ASSERT_TRUE(child.wait_for("X=12", before)) << child.output.substr(before, 300);
        EXPECT_TRUE(child.in_program_modes());
    }
    child.type("3\r");
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_NE(child.output.find("ANSWER<313233>"), std::string::npos);
    EXPECT_TRUE(child.modes_restored());
}

TEST(TerminalPty, TypedLineIsEchoedAndCtrlDRestoresTheTerminal) {
    PtyChild child(prompt_and_read);
    ASSERT_TRUE(child.ok());
    ASSERT_TRUE(child.wait_for("X="));
    EXPECT_EQ(child.output.rfind(TERMINAL_ENTER, 0), 0u);
    const std::size_t before = child.output.size();
    child.type("ab\x7f" "c\r");
    ASSERT_TRUE(child.wait_for("c", before));
    child.type("\x04");
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 1);
    EXPECT_TRUE(child.ends_restored());
    EXPECT_TRUE(child.modes_restored());
}

TEST(TerminalPty, SigtermEndsTheInputAndRestoresTheTerminal) {
    PtyChild child(prompt_and_read);
    ASSERT_TRUE(child.ok());
    ASSERT_TRUE(child.wait_for("X="));
    kill(child.pid, SIGTERM);
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 100);
    EXPECT_TRUE(child.ends_restored());
    EXPECT_TRUE(child.modes_restored());
}

TEST(TerminalPty, CtrlCEndsTheInputLikeTheEndOfFile) {
    PtyChild child(prompt_and_read);
    ASSERT_TRUE(child.ok());
    ASSERT_TRUE(child.wait_for("X="));
    const std::size_t before = child.output.size();
    child.type("1\r");
    ASSERT_TRUE(child.wait_for("\x1b[2;1H", before));  // the line is in: the cursor went to row 2
    child.type("\x03");
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 1);
    EXPECT_TRUE(child.ends_restored());
    EXPECT_TRUE(child.modes_restored());
}

TEST(TerminalPty, FatalSignalRestoresTheTerminalAndStillKills) {
    PtyChild child(prompt_and_read);
    ASSERT_TRUE(child.ok());
    ASSERT_TRUE(child.wait_for("X="));
    child.type("crash\r");
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), SIGABRT);
    EXPECT_TRUE(child.ends_restored());
    EXPECT_TRUE(child.modes_restored());
}

TEST(TerminalPty, ShrinkingTheWindowShowsTheNoticeAndGrowingRedraws) {
    PtyChild child(prompt_and_read);
    ASSERT_TRUE(child.ok());
    ASSERT_TRUE(child.wait_for("X="));
    winsize small{};
    small.ws_row = 20;
    small.ws_col = 100;
    ioctl(child.master, TIOCSWINSZ, &small);  // the child gets SIGWINCH
    ASSERT_TRUE(child.wait_for(WINDOW_TOO_SMALL_NOTICE));
    const std::size_t before = child.output.size();
    winsize large{};
    large.ws_row = 30;
    large.ws_col = 100;
    ioctl(child.master, TIOCSWINSZ, &large);
    ASSERT_TRUE(child.wait_for("X=", before));
    EXPECT_NE(child.output.find("\x1b[2J", before), std::string::npos);
    child.type("\x04");
    ASSERT_TRUE(child.wait_exit());
    EXPECT_TRUE(child.ends_restored());
}

}  // namespace
}  // namespace pmfir
