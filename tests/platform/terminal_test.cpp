// The interactive terminal presentation: colours, the changed cells only,
// the cursor, the window-size notice and the graphics screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/io.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/terminal_grid.h"

namespace pmfir {
namespace {

void write_text(ScreenModel& s, const std::string& text) {
    for (unsigned char c : text) tty_write(s, c);
}

TEST(TerminalColours, AttributeBytesToSgr) {
    struct Case {
        std::uint8_t attr;
        const char* sgr;
    };
    const Case cases[] = {
        {0x07, "\x1b[0;37;40m"},    // light grey on black
        {0x0F, "\x1b[0;97;40m"},    // bright white
        {0x0B, "\x1b[0;96;40m"},    // bright cyan
        {0x68, "\x1b[0;90;43m"},    // dark grey on brown
        {0x58, "\x1b[0;90;45m"},    // dark grey on magenta
        {0x28, "\x1b[0;90;42m"},    // dark grey on green
        {0x48, "\x1b[0;90;41m"},    // dark grey on red
        {0xC8, "\x1b[0;90;41;5m"},  // blinking dark grey on red
        {0x8F, "\x1b[0;97;40;5m"},  // blinking bright white
        {0x01, "\x1b[0;34;40m"},    // blue
        {0x1E, "\x1b[0;93;44m"},    // yellow on blue
        {0x70, "\x1b[0;30;47m"},    // black on light grey
    };
    for (const Case& c : cases) EXPECT_EQ(sgr_change(-1, c.attr), c.sgr) << int(c.attr);
}

TEST(TerminalColours, ChangesSendOnlyWhatDiffers) {
    struct Case {
        int from;
        std::uint8_t to;
        const char* sgr;
    };
    const Case cases[] = {
        {0x07, 0x07, ""},          {0x07, 0x0F, "\x1b[97m"},    {0x0F, 0x68, "\x1b[90;43m"},
        {0x68, 0xE8, "\x1b[5m"},   {0xC8, 0x48, "\x1b[25m"},    {0x0F, 0xC8, "\x1b[90;41;5m"},
        {0x68, 0x6F, "\x1b[97m"},  {0x0F, 0x1F, "\x1b[44m"},
    };
    for (const Case& c : cases) EXPECT_EQ(sgr_change(c.from, c.to), c.sgr) << c.from << " -> " << int(c.to);
}

// The terminal presentation writing into a pipe, as it writes to the tty.
struct PipeTerminal {
    PipeTerminal() {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        read_fd = fds[0];
        io.out_fd = fds[1];
        io.presentation = PresentationKind::Terminal;
        io.terminal = std::make_shared<TerminalState>();
        io.terminal->rows = 25;
        io.terminal->cols = 80;
    }
    ~PipeTerminal() {
        close(read_fd);
        close(io.out_fd);
    }
    PipeTerminal(const PipeTerminal&) = delete;
    PipeTerminal& operator=(const PipeTerminal&) = delete;

    // What the presentation sent since the last call.
    std::string sent() {
        std::string out;
        char buf[65536];
        ssize_t n;
        while ((n = read(read_fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
        return out;
    }

    int read_fd = -1;
    ConsoleIO io;
};

TEST(TerminalRedraw, OneTypedCharacterSendsOnlyThatCharacter) {
    PipeTerminal term;
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_TEXT_COLOUR);
    fill_row_attribute(s, 0x0F);
    write_text(s, " OPTION DESIRED =");

    present(term.io, s);
    const std::string first = term.sent();
    EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u);  // the first redraw draws everything
    EXPECT_GT(first.size(), 2000u);

    present(term.io, s);
    EXPECT_EQ(term.sent(), "");  // nothing changed, nothing sent

    tty_put_glyph(s, '5');
    present(term.io, s);
    // The last cell of the full redraw left light grey selected; the cursor
    // already stands where the digit goes and moves on with it.
    EXPECT_EQ(term.sent(), "\x1b[97m5");

    tty_put_glyph(s, '6');
    present(term.io, s);
    EXPECT_EQ(term.sent(), "6");
}

TEST(TerminalRedraw, CursorIsMovedToAChangedCellAndBackToTheModelsCursor) {
    TerminalState t;
    t.rows = 25;
    t.cols = 80;
    ScreenModel s;
    terminal_update(t, s);
    move_cursor(s, 10, 20);
    tty_write(s, 'Q');
    tty_write(s, 'R');
    move_cursor(s, 0, 0);
    EXPECT_EQ(terminal_update(t, s), "\x1b[11;21HQR\x1b[H");

    // In a larger window the screen stands in its middle.
    t.rows = 30;
    t.cols = 100;
    invalidate_terminal_frame(t);
    terminal_update(t, s);
    move_cursor(s, 5, 5);
    tty_write(s, 'S');
    EXPECT_EQ(terminal_update(t, s), "\x1b[8;16HS");
}

// Every window size shows the whole screen in the middle of the window,
// the rest painted black, and a new size (after the resize signal the frame
// is invalidated) centres it again.
TEST(TerminalRedraw, TheScreenStandsInTheMiddleOfABlackWindow) {
    ScreenModel s;
    write_text(s, "TOP LEFT");
    move_cursor(s, 24, 78);
    tty_put_glyph(s, 'Z');
    struct Size {
        int rows, cols;
    };
    TerminalState t;
    for (const Size size : {Size{25, 80}, Size{30, 100}, Size{50, 160}, Size{60, 200}, Size{31, 81}}) {
        SCOPED_TRACE(testing::Message() << size.cols << "x" << size.rows);
        t.rows = size.rows;
        t.cols = size.cols;
        invalidate_terminal_frame(t);
        test::TerminalGrid grid(size.rows, size.cols);
        grid.apply(terminal_update(t, s));
        const int top = (size.rows - SCREEN_ROWS) / 2;
        const int left = (size.cols - SCREEN_COLS) / 2;
        int surround = 0;
        int black = 0;
        for (int r = 0; r < size.rows; ++r) {
            for (int c = 0; c < size.cols; ++c) {
                if (r >= top && r < top + SCREEN_ROWS && c >= left && c < left + SCREEN_COLS) continue;
                ++surround;
                if (grid.at(r, c).background() == 40 && grid.at(r, c).glyph == U' ') ++black;
            }
        }
        EXPECT_EQ(black, surround);
        EXPECT_EQ(grid.text(top).substr(static_cast<std::size_t>(left), 8), U"TOP LEFT");
        EXPECT_EQ(grid.at(top + 24, left + 78).glyph, U'Z');
        EXPECT_EQ(grid.at(top, left).background(), 40);  // the screen's own black
    }
}

TEST(TerminalRedraw, ASmallWindowShowsANoticeUntilItGrows) {
    TerminalState t;
    t.rows = 24;
    t.cols = 100;
    ScreenModel s;
    write_text(s, "HELLO");
    EXPECT_EQ(terminal_update(t, s), std::string("\x1b[0m\x1b[2J\x1b[H") + WINDOW_TOO_SMALL_NOTICE);
    EXPECT_EQ(terminal_update(t, s), "");

    // Still too narrow: the notice wraps between words, a word longer than
    // the window inside it, and as many lines as the window has rows.
    struct Narrow {
        int rows, cols;
        const char* lines;
    };
    const Narrow narrow[] = {
        {25, 60, "\x1b[Hpmfir needs a window of at least 80 x 25 characters - please\x1b[2;1Hmake it larger"},
        {25, 20, "\x1b[Hpmfir needs a window\x1b[2;1Hof at least 80 x 25\x1b[3;1Hcharacters - please\x1b[4;1Hmake it larger"},
        {6, 4, "\x1b[Hpmfi\x1b[2;1Hr\x1b[3;1Hneed\x1b[4;1Hs a\x1b[5;1Hwind\x1b[6;1How"},
        {2, 20, "\x1b[Hpmfir needs a window\x1b[2;1Hof at least 80 x 25"},
    };
    for (const Narrow& n : narrow) {
        t.rows = n.rows;
        t.cols = n.cols;
        invalidate_terminal_frame(t);
        EXPECT_EQ(terminal_update(t, s), std::string("\x1b[0m\x1b[2J") + n.lines) << n.cols << "x" << n.rows;
    }
    t.rows = 25;

    t.cols = 80;
    invalidate_terminal_frame(t);
    const std::string grown = terminal_update(t, s);
    EXPECT_EQ(grown.rfind("\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40mHELLO", 0), 0u);
    EXPECT_EQ(grown.find(WINDOW_TOO_SMALL_NOTICE), std::string::npos);
}

TEST(TerminalRedraw, GraphicsScreenIsDrawnInBrailleWithConsoleText) {
    TerminalState t;
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    s.canvas.set(0, 0, 1);
    s.canvas.set(7, 7, 1);
    move_cursor(s, 0, 1);
    tty_write(s, 'A');
    const std::string frame = terminal_update(t, s);
    EXPECT_EQ(frame.rfind("\x1b[0m\x1b[2J\x1b[H\x1b[0;97;40m\u2881A ", 0), 0u);  // no dots: a blank
}

TEST(TerminalRedraw, ControlBytesNeverReachTheTerminalRaw) {
    TerminalState t;
    ScreenModel s;
    for (int c = 0; c < 256; ++c) tty_put_glyph(s, static_cast<unsigned char>(c));
    const std::string frame = terminal_update(t, s);
    for (unsigned char b : frame) {
        const bool control = b < 0x20 || b == 0x7F;
        if (control) {
            EXPECT_EQ(b, 0x1B) << "raw control byte " << int(b);
        }
    }
    EXPECT_NE(frame.find("\u263A\u263B\u2665"), std::string::npos);
}

}  // namespace
}  // namespace pmfir
