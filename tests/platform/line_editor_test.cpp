// The line editor shared by every input kind: echo into the model, erasing,
// line ends and the end of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "platform/io.h"
#include "platform/screen.h"

namespace pmfir {
namespace {

// Console input from a pipe holding the given bytes, then end of file.
struct PipeInput {
    explicit PipeInput(const std::string& bytes, InputKind kind = InputKind::Stream) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fds[1], bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(fds[1]);
        fd = fds[0];
        io.input = kind;
        io.in_fd = fd;
    }
    ~PipeInput() { close(fd); }
    PipeInput(const PipeInput&) = delete;
    PipeInput& operator=(const PipeInput&) = delete;

    // All lines until the end of input.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        std::string line;
        while (platform_read_line(io, screen, line) == LineRead::Line) out.push_back(line);
        return out;
    }

    int fd = -1;
    ConsoleIO io;
    ScreenModel screen;
};

std::string row_text(const ScreenModel& s, int row) {
    std::string out;
    for (int c = 0; c < SCREEN_COLS; ++c) out += static_cast<char>(s.text.at(row, c).ch);
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

void write_text(ScreenModel& s, const std::string& text) {
    for (unsigned char c : text) tty_write(s, c);
}

TEST(LineEditor, EchoesAfterThePromptInThePromptsCells) {
    PipeInput in("12\n");
    fill_row_attribute(in.screen, 0x0F);
    write_text(in.screen, "X=");
    std::string line;
    ASSERT_EQ(platform_read_line(in.io, in.screen, line), LineRead::Line);
    EXPECT_EQ(line, "12");
    EXPECT_EQ(row_text(in.screen, 0), "X=12");
    EXPECT_EQ(in.screen.text.at(0, 3).attr, 0x0F);  // the typed digit took the cell's colour
    EXPECT_EQ(in.screen.text.row, 1);
    EXPECT_EQ(in.screen.text.col, 0);
    EXPECT_EQ(platform_read_line(in.io, in.screen, line), LineRead::EndOfInput);
}

TEST(LineEditor, BackspaceAndDeleteEraseButNeverThePrompt) {
    struct Case {
        const char* input;
        const char* line;
        const char* row;
    };
    const Case cases[] = {
        {"\b\bx\n", "x", "AB:x"},            // backspace at the start of the line does nothing
        {"12\b3\x7f" "4\n", "14", "AB:14"},  // BS and DEL each erase one character
        {"9\b\b\b\n", "", "AB:"},
    };
    for (const Case& c : cases) {
        PipeInput in(c.input);
        write_text(in.screen, "AB:");
        std::string line;
        ASSERT_EQ(platform_read_line(in.io, in.screen, line), LineRead::Line);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(row_text(in.screen, 0), c.row);
    }
}

TEST(LineEditor, BackspaceTakesBackAnEchoThatWrapped) {
    PipeInput in(std::string(80, 'a') + "b\b\b\b\n");
    write_text(in.screen, "P");  // the echo starts in column 1 and wraps after 79 characters
    std::string line;
    ASSERT_EQ(platform_read_line(in.io, in.screen, line), LineRead::Line);
    EXPECT_EQ(line, std::string(78, 'a'));
    EXPECT_EQ(row_text(in.screen, 0), "P" + std::string(78, 'a'));
    EXPECT_EQ(row_text(in.screen, 1), "");
    EXPECT_EQ(in.screen.text.row, 1);
    EXPECT_EQ(in.screen.text.col, 0);
}

TEST(LineEditor, LineEndsOfStreams) {
    struct Case {
        const char* input;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},  // CR LF is one line end; CR or LF alone end a line
        {"a\r\r\nb\n", {"a", "", "b"}},
        {"abc", {"abc"}},  // a last line without a line end is a line
        {"abc\n", {"abc"}},
        {"\n\n", {"", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        PipeInput in(c.input);
        EXPECT_EQ(in.lines(), c.lines) << c.input;
    }
}

TEST(LineEditor, EveryLineEndMovesTheCursorToTheNextLine) {
    PipeInput in("a\r\nb\nc\rd");
    in.lines();
    EXPECT_EQ(in.screen.text.row, 4);
    EXPECT_EQ(in.screen.text.col, 0);
    EXPECT_EQ(row_text(in.screen, 3), "d");
}

TEST(LineEditor, ControlAndUpperHalfBytesAreEchoedAsTheyAre) {
    PipeInput in("\x01\x1b\x80\xe3\x04\n");
    std::string line;
    ASSERT_EQ(platform_read_line(in.io, in.screen, line), LineRead::Line);
    EXPECT_EQ(line, "\x01\x1b\x80\xe3\x04");
    const std::string text = snapshot_text(in.screen);
    EXPECT_EQ(text.substr(0, text.find('\n')), "\u263A\u2190\u00C7\u03C0\u2666");
}

TEST(LineEditor, TenThousandCharacterLineIsKeptToItsFirst4096) {
    std::string typed;
    for (int i = 0; i < 10000; ++i) typed += static_cast<char>('a' + i % 26);
    PipeInput in(typed + "\nnext\n");
    std::string line;
    ASSERT_EQ(platform_read_line(in.io, in.screen, line), LineRead::Line);
    EXPECT_EQ(line, typed.substr(0, 4096));
    // What is kept is echoed: 51 full rows and 16 characters from the top
    // left, wrapping and scrolling; the line end scrolls once more.
    EXPECT_EQ(row_text(in.screen, 22), typed.substr(4000, 80));
    EXPECT_EQ(row_text(in.screen, 23), typed.substr(4080, 16));
    EXPECT_EQ(in.screen.text.row, 24);
    EXPECT_EQ(in.screen.text.col, 0);
    ASSERT_EQ(platform_read_line(in.io, in.screen, line), LineRead::Line);
    EXPECT_EQ(line, "next");
}

TEST(LineEditor, TerminalEndsInputAtCtrlCAndAtCtrlDOnAnEmptyLine) {
    struct Case {
        const char* input;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab\rcd\x03" "ef\r", {"ab"}},
        {"ab\r\x04x\r", {"ab"}},
        {"x\b\x04y\r", {}},             // empty again after the erase
        {"a\x04\r", {"a\x04"}},         // not on an empty line: a character
        {"a\r\nb", {"a", "", "b"}},     // at a terminal CR and LF each end a line
    };
    for (const Case& c : cases) {
        PipeInput in(c.input, InputKind::Terminal);
        EXPECT_EQ(in.lines(), c.lines) << c.input;
    }
}

TEST(LineEditor, TerminalKeySequencesAreIgnoredWholeAndALoneEscIsTyped) {
    struct Case {
        const char* input;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"1\x1b[A" "2\x1b[B\x1b[C\x1b[D\r", {"12"}},          // arrows (CSI)
        {"\x1bOA" "3\x1bOP\x1bOS\r", {"3"}},                  // arrows and F1-F4 in application mode (SS3)
        {"4\x1b[15~\x1b[24~\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[3~\r", {"4"}},  // F5, F12, Home, End, Delete
        {"\x1b[1;5C" "5\x1b[1;2P\r", {"5"}},                  // with modifiers
        {"\x1b[[A" "6\x1b[[E\r", {"6"}},                      // the Linux console's F1 and F5
        {"7\x1b" "x\r", {"7\x1bx"}},                          // ESC before anything else: a lone ESC
        {"\x1b\r", {"\x1b"}},
        {"8\x1b", {"8\x1b"}},                                 // ESC as the last byte of the input
        {"9\x1b[1;2", {"9"}},                                 // a sequence the input cut off
        {"a\x1b[12\rb\r", {"a", "b"}},                        // a control byte ends a broken sequence
    };
    for (const Case& c : cases) {
        PipeInput in(c.input, InputKind::Terminal);
        EXPECT_EQ(in.lines(), c.lines) << c.input;
    }
    // The screen shows the typed characters only; a lone ESC as its glyph.
    PipeInput in("1\x1b[A" "2\x1b\r", InputKind::Terminal);
    write_text(in.screen, "X=");
    ASSERT_EQ(in.lines().size(), 1u);
    EXPECT_EQ(row_text(in.screen, 0), "X=12\x1b");
}

TEST(LineEditor, ScriptLinesAndTheScreensAtEveryWait) {
    ConsoleIO io;
    io.script = {"1", "2\b3"};
    io.capture_screens = true;
    ScreenModel s;
    write_text(s, "Q?");
    std::string line;
    ASSERT_EQ(platform_read_line(io, s, line), LineRead::Line);
    EXPECT_EQ(line, "1");
    ASSERT_EQ(platform_read_line(io, s, line), LineRead::Line);
    EXPECT_EQ(line, "3");
    EXPECT_EQ(platform_read_line(io, s, line), LineRead::EndOfInput);
    EXPECT_EQ(platform_read_line(io, s, line), LineRead::EndOfInput);
    present_final(io, s);
    ASSERT_EQ(io.captured.size(), 5u);
    EXPECT_EQ(io.captured[0].substr(0, 3), "Q?\n");
    EXPECT_EQ(io.captured[1].substr(0, 6), "Q?1\n\n\n");
    EXPECT_EQ(io.captured[2].substr(0, 7), "Q?1\n3\n\n");
    EXPECT_EQ(io.captured[4], snapshot_text(s));
}

TEST(LineEditor, SnapshotPresentationWritesTheScreenAtEachWaitAndAtTheEnd) {
    PipeInput in("a\n");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    in.io.presentation = PresentationKind::Snapshot;
    in.io.out_fd = out[1];
    write_text(in.screen, "P");
    const std::string before = snapshot_text(in.screen);
    std::string line;
    ASSERT_EQ(platform_read_line(in.io, in.screen, line), LineRead::Line);
    present(in.io, in.screen);  // the working indicator shows nothing here
    present_final(in.io, in.screen);
    close(out[1]);
    std::string written;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) written.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    EXPECT_EQ(written, before + snapshot_text(in.screen));
    EXPECT_EQ(before.substr(0, 2), "P\n");
    EXPECT_EQ(snapshot_text(in.screen).substr(0, 3), "Pa\n");
}

}  // namespace
}  // namespace pmfir
