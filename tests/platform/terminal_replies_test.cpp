// The terminal's replies to the queries at start, read from the bytes that
// arrive on the input among the keys the user types.
#include "platform/terminal_replies.h"

#include <gtest/gtest.h>

#include <string>

namespace pmfir {
namespace {

TEST(TerminalReplies, DeviceAttributesCellSizeGarbageAndPartialAnswers) {
    struct Case {
        const char* bytes;
        ReplyKind kind;
        std::size_t begin;
        std::size_t end;
        bool sixel;
    };
    const Case cases[] = {
        {"\x1b[?62;4;6c", ReplyKind::DeviceAttributes, 0, 10, true},
        {"\x1b[?4c", ReplyKind::DeviceAttributes, 0, 5, true},
        {"\x1b[?64;1;2;6;9;15;18;21;22c", ReplyKind::DeviceAttributes, 0, 26, false},
        {"\x1b[?1;2c", ReplyKind::DeviceAttributes, 0, 7, false},
        {"\x1b[?42;14;44c", ReplyKind::DeviceAttributes, 0, 12, false},  // 4 only as a whole attribute
        {"\x1b[?;4c", ReplyKind::DeviceAttributes, 0, 6, true},
        {"\x1b[?99999999999999999999;4c", ReplyKind::DeviceAttributes, 0, 26, true},
        {"ab\x1b[?62;4c7", ReplyKind::DeviceAttributes, 2, 10, true},  // typed keys around it
        {"\x1b\x1b[?6c", ReplyKind::DeviceAttributes, 1, 6, false},    // a lone Escape key first
        {"\x1b[A\x1b[?1;4c", ReplyKind::DeviceAttributes, 3, 10, true},  // an arrow key first
        {"", ReplyKind::None, 0, 0, false},
        {"12.5\r", ReplyKind::None, 0, 0, false},
        {"\x1b[A", ReplyKind::None, 0, 0, false},
        {"\x1b[?62;4x", ReplyKind::None, 0, 0, false},
        {"\x1b[62;4c", ReplyKind::None, 0, 0, false},  // the answer always has the ?
        {"\x1bOP", ReplyKind::None, 0, 0, false},
        {"\x1b", ReplyKind::Partial, 0, 1, false},
        {"\x1b[", ReplyKind::Partial, 0, 2, false},
        {"x\x1b[?62;", ReplyKind::Partial, 1, 7, false},
        {"\x1b[A\x1b[?6", ReplyKind::Partial, 3, 7, false},
    };
    for (const Case& c : cases) {
        const TerminalReply r = find_terminal_reply(c.bytes);
        EXPECT_EQ(r.kind, c.kind) << testing::PrintToString(std::string(c.bytes));
        if (r.kind == ReplyKind::None) continue;
        EXPECT_EQ(r.begin, c.begin) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(r.end, c.end) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(r.sixel, c.sixel) << testing::PrintToString(std::string(c.bytes));
    }

    const TerminalReply cell = find_terminal_reply("5\x1b[6;20;10t\x1b[?62;4c");
    EXPECT_EQ(cell.kind, ReplyKind::CellSize);
    EXPECT_EQ(cell.begin, 1u);
    EXPECT_EQ(cell.end, 11u);
    EXPECT_EQ(cell.cell_height, 20);
    EXPECT_EQ(cell.cell_width, 10);
    EXPECT_EQ(find_terminal_reply("\x1b[8;25;80t").kind, ReplyKind::None);  // a window size report

}

// The replies to the largest image query as terminals send them: a size, or
// their word that they cannot say, which is taken out of the input whole.
TEST(TerminalReplies, LargestImageOrCannotSay) {
    struct Case {
        const char* what;
        const char* bytes;
        std::size_t begin, end;
        int width, height;
    };
    const Case cases[] = {
        {"xterm at 80x25 of 16x32 cells, maxGraphicSize 2000x2000", "\x1b[?2;0;1280;800S", 0, 16, 1280, 800},
        {"xterm's default limit, keys around it", "x\x1b[?2;0;1000;1000S\x1b[?62;4c", 1, 18, 1000, 1000},
        {"foot: its window", "\x1b[?2;0;640;425S", 0, 15, 640, 425},
        {"mlterm: a failure status for item 1", "\x1b[?1;3;0S", 0, 9, 0, 0},
        {"item 1 with status 0: colour registers, no size", "\x1b[?1;0;256S", 0, 11, 0, 0},
        {"item 2, failure status", "\x1b[?2;3;0S", 0, 9, 0, 0},
        {"item 2, no values", "\x1b[?2;1S", 0, 7, 0, 0},
        {"item 2, a zero size", "\x1b[?2;0;0;0S", 0, 11, 0, 0},
        {"item 2, one value", "\x1b[?2;0;640S", 0, 11, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TerminalReply r = find_terminal_reply(c.bytes);
        EXPECT_EQ(r.kind, ReplyKind::GraphicsSize);
        EXPECT_EQ(r.begin, c.begin);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.image_width, c.width);
        EXPECT_EQ(r.image_height, c.height);
    }
    EXPECT_EQ(find_terminal_reply("\x1b[?2;0;1280;8").kind, ReplyKind::Partial);
    // Without the ? it is no reply of ours (CSI n S scrolls).
    EXPECT_EQ(find_terminal_reply("\x1b[2;0;640;400S").kind, ReplyKind::None);
}

}  // namespace
}  // namespace pmfir
