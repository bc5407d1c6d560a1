// The snapshot presentation: the screen as text, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/io.h"
#include "platform/screen.h"

namespace pmfir {
namespace {

void write_text(ScreenModel& s, int row, int col, const std::string& text) {
    move_cursor(s, row, col);
    for (unsigned char c : text) tty_write(s, c);
}

std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(Snapshot, TextScreenIs25TrimmedLinesAndAFormFeedLine) {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_TEXT_COLOUR);
    write_text(s, 0, 0, "HELLO");
    write_text(s, 2, 5, "X  ");  // trailing blanks are not written
    move_cursor(s, 24, 0);
    fill_row_attribute(s, 0x68);  // attributes are not shown
    write_text(s, 24, 78, "Z");
    const std::string expected = "HELLO\n\n     X\n" + repeat("\n", 21) + std::string(78, ' ') + "Z\n" + "\f\n";
    EXPECT_EQ(snapshot_text(s), expected);
}

TEST(Snapshot, GraphicsScreenShowsBrailleAndConsoleText) {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    // Cell (0,0): dot (0,0) is braille dot 1, dot (7,7) braille dot 8.
    s.canvas.set(0, 0, 1);
    s.canvas.set(7, 7, 1);
    // Cell (0,1): dot (13,2) lies in the right half, second dot row: dot 5.
    s.canvas.set(13, 2, 1);
    write_text(s, 0, 2, "A");
    // Text blanks at the end of a row are trailing blanks like any other.
    write_text(s, 1, 78, "  ");
    const std::string empty = "\u2800";
    const std::string expected = "\u2881\u2810A" + repeat(empty, 77) + "\n" +  //
                                 repeat(empty, 78) + "\n" +                      //
                                 repeat(repeat(empty, 80) + "\n", 23) + "\f\n";
    EXPECT_EQ(snapshot_text(s), expected);
}

TEST(Snapshot, BytesOutsidePrintableAsciiShowAsCp437) {
    struct Case {
        unsigned char byte;
        const char* shown;
    };
    const Case cases[] = {
        {0x01, "\u263A"}, {0x03, "\u2665"}, {0x07, "\u2022"}, {0x0D, "\u266A"}, {0x1A, "\u2192"},
        {0x1B, "\u2190"}, {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0xB3, "\u2502"}, {0xDB, "\u2588"},
        {0xE1, "\u00DF"}, {0xE3, "\u03C0"}, {0xFE, "\u25A0"}, {'~', "~"},     {'A', "A"},
    };
    for (const Case& c : cases) {
        ScreenModel s;
        tty_put_glyph(s, c.byte);
        const std::string text = snapshot_text(s);
        EXPECT_EQ(text.substr(0, text.find('\n')), c.shown) << "byte " << int(c.byte);
    }
    // Byte 0 shows as a blank.
    EXPECT_EQ(cp437_to_unicode(0), U' ');
}

}  // namespace
}  // namespace pmfir
