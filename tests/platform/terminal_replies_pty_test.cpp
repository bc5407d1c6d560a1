// The queries at start on a pseudo-terminal: the device attributes, cell
// size and graphics replies are taken out of the input, and keys typed
// around them are kept, whether the replies come in time, late or not at
// all.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/graphics_present.h"
#include "platform/io.h"
#include "platform/pty_child.h"
#include "platform/screen.h"
#include "platform/terminal_replies.h"
#include "platform/terminal.h"

namespace pmfir {
namespace {

// What the child saw, as its exit status: bit 0 sixel graphics, bit 1 a cell
// of 10x20 pixels, bits 2-7 the number typed on the first line (63: not a
// number below 63).
int child_body(bool wait_for_typing) {
    if (wait_for_typing) {
        // The test types the replies before the queries go out; the program's
        // modes are set early so that those bytes can be read at once.
        termios m{};
        tcgetattr(0, &m);
        m.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        m.c_cc[VMIN] = 1;
        m.c_cc[VTIME] = 0;
        tcsetattr(0, TCSANOW, &m);
        pollfd p{0, POLLIN, 0};
        poll(&p, 1, -1);
    }
    ConsoleIO io = open_console_io();
    if (io.input != InputKind::Terminal || !io.terminal) return 255;
    ScreenModel screen;
    set_video_mode(screen, VIDEO_MODE_TEXT_COLOUR);
    for (unsigned char c : std::string("X=")) tty_write(screen, c);
    std::string line;
    const LineRead read = platform_read_line(io, screen, line);
    const TerminalState& t = *io.terminal;
    int status = t.sixel_supported ? 1 : 0;
    const CellPixels cell = sixel_cell_pixels(t);
    if (cell.width == 10 && cell.height == 20) status |= 2;
    int number = 63;
    if (read == LineRead::Line && !line.empty() && line.size() <= 2 &&
        line.find_first_not_of("0123456789") == std::string::npos)
        number = std::min(63, std::stoi(line));
    close_console_io(io);
    return status | number << 2;
}

struct Child {
    explicit Child(bool wait_for_typing) {
        std::string name;
        if (!test::open_pty(master, name)) return;
        pid = fork();
        if (pid == 0) {
            test::attach_to_pty(name, master);
            _exit(child_body(wait_for_typing));
        }
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Child() {
        test::kill_child(pid, exited, status);
        if (master >= 0) close(master);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void pump(int wait_ms) {
        test::read_pty(master, output, wait_ms);
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
    }
    // Reads the output until it holds `text`; false past a generous limit.
    bool wait_for(const std::string& text) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (output.find(text) == std::string::npos && !exited && std::chrono::steady_clock::now() < limit)
            pump(50);
        pump(0);
        return output.find(text) != std::string::npos;
    }
    // The child's exit status, -1 when it did not exit normally.
    int result() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!exited && std::chrono::steady_clock::now() < limit) pump(50);
        return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void type(const std::string& bytes) const { test::write_pty(master, bytes); }

    int master = -1;
    pid_t pid = -1;
    bool exited = false;
    int status = 0;
    std::string output;
};

TEST(TerminalQueries, RepliesAreTakenOutAndKeysTypedMeanwhileKept) {
    Child child(true);
    ASSERT_GT(child.pid, 0);
    child.type("1\x1b[6;20;10t\x1b[?62;4;22c");
    ASSERT_TRUE(child.wait_for(TERMINAL_QUERIES));
    ASSERT_TRUE(child.wait_for("X="));
    child.type("2\r");
    EXPECT_EQ(child.result(), 1 | 2 | 12 << 2);
}

// mlterm 3.9 answers the largest image query with a failure status for
// another item: taken out of the input like any reply, not typed.
TEST(TerminalQueries, AGraphicsReplyForAnotherItemIsNoTyping) {
    Child child(true);
    ASSERT_GT(child.pid, 0);
    child.type("1\x1b[6;20;10t\x1b[?1;3;0S\x1b[?63;1;2;3;4;7;29c");
    ASSERT_TRUE(child.wait_for(TERMINAL_QUERIES));
    ASSERT_TRUE(child.wait_for("X="));
    child.type("2\r");
    EXPECT_EQ(child.result(), 1 | 2 | 12 << 2);
}

TEST(TerminalQueries, NoReplyMeansNoSixel) {
    Child child(false);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.wait_for(TERMINAL_QUERIES));
    child.type("5\r");  // perhaps while the program still waits for a reply
    EXPECT_EQ(child.result(), 5 << 2);
}

TEST(TerminalQueries, ALateReplyIsNoTyping) {
    Child child(false);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.wait_for("X="));  // the wait at start is over
    child.type("3\x1b[?1;2;4c");
    child.type("\r");
    EXPECT_EQ(child.result(), 1 | 3 << 2);
}

TEST(TerminalQueries, ATerminalWithoutSixelSaysSoAndAnEscapeKeyIsKept) {
    Child child(true);
    ASSERT_GT(child.pid, 0);
    child.type("\x1b[?64;1;2;6;22c");
    ASSERT_TRUE(child.wait_for("X="));
    child.type("\x1b");
    child.type("\r");
    // The line holds the Escape byte: not a number.
    EXPECT_EQ(child.result(), 63 << 2);
}

}  // namespace
}  // namespace pmfir
