// Colours, screen modes, the pause and the working indicator on the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_fixture.h"

namespace pmfir {
namespace {

using test::ConsoleFixture;

// Pairs a style with the attribute byte it must give on a colour and on a black and white display.
// The low four bits of the byte are the foreground, the next three the background and the top bit
// is blinking, as in PC text mode.
struct StyleCase {
    const char* name;
    int style;
    std::uint8_t colour;
    std::uint8_t black_white;
};

// Shared by the attribute tests and the painting test, so a new style added here is covered by
// both. Example: 0x58 is background 5 (magenta) with foreground 8, and the blinking variant adds
// 0x80 to give 0xD8. In black and white the background colours are lost, and all six styles that
// have one become 0x8F.
const std::vector<StyleCase> STYLES = {
    {"STYLE_NORMAL", STYLE_NORMAL, 0x0F, 0x0F},
    {"STYLE_CYAN", STYLE_CYAN, 0x0B, 0x0F},
    {"STYLE_ON_MAGENTA", STYLE_ON_MAGENTA, 0x58, 0x8F},
    {"STYLE_ON_BROWN", STYLE_ON_BROWN, 0x68, 0x8F},
    {"STYLE_ON_MAGENTA_BLINK", STYLE_ON_MAGENTA_BLINK, 0xD8, 0x8F},
    {"STYLE_ON_RED_BLINK", STYLE_ON_RED_BLINK, 0xC8, 0x8F},
    {"STYLE_ON_GREEN", STYLE_ON_GREEN, 0x28, 0x8F},
    {"STYLE_ON_RED", STYLE_ON_RED, 0x48, 0x8F},
};

TEST(StyleAttribute, AllStylesOnBothDisplays) {
    for (const StyleCase& tc : STYLES) {
        EXPECT_EQ(style_attribute(tc.style, DISPLAY_COLOUR), tc.colour) << tc.name;
        EXPECT_EQ(style_attribute(tc.style, DISPLAY_BLACK_WHITE), tc.black_white) << tc.name;
        // Before the parameter file is read, and for any unknown display,
        // the display counts as black and white.
        EXPECT_EQ(style_attribute(tc.style, 0), tc.black_white) << tc.name;
        EXPECT_EQ(style_attribute(tc.style, 3), tc.black_white) << tc.name;
    }
}

// Flips bit 32 whichever way the style has it, and sets bits 128 and 1024. The attribute must stay
// the same, so style_attribute has to ignore these bits rather than match the style number as a
// whole.
TEST(StyleAttribute, UnusedBitsHaveNoEffect) {
    for (const StyleCase& tc : STYLES) {
        for (int display : {DISPLAY_COLOUR, DISPLAY_BLACK_WHITE}) {
            const std::uint8_t plain = style_attribute(tc.style, display);
            EXPECT_EQ(style_attribute(tc.style ^ 32, display), plain) << tc.name;
            EXPECT_EQ(style_attribute(tc.style | 128 | 1024, display), plain) << tc.name;
        }
    }
}

using PaintLine = ConsoleFixture;

// Painting starts at column 0, so one row's worth of cells ends exactly at the right edge and row
// 2 must keep 0x0F.
TEST_F(PaintLine, FillsTheRowWithBlanksInTheStyleAndLeavesTheCursor) {
    for (int display : {DISPLAY_COLOUR, DISPLAY_BLACK_WHITE}) {
        for (const StyleCase& tc : STYLES) {
            SCOPED_TRACE(std::string(tc.name) + (display == DISPLAY_COLOUR ? " colour" : " b/w"));
            // Sets the fixture up again for each combination, so that paint from the previous pass
            // cannot satisfy the checks.
            SetUp();
            c.display_type = display;
            // Puts text on row 1 first; otherwise the check for blanks would pass even if
            // paint_line changed only the colours.
            write_record(c, " OLD TEXT ON ROW ONE");
            move_cursor(c, 1, 0);
            paint_line(c, tc.style);
            const std::uint8_t want = display == DISPLAY_COLOUR ? tc.colour : tc.black_white;
            for (int col = 0; col < SCREEN_COLS; ++col) {
                EXPECT_EQ(attr(1, col), want) << col;
                EXPECT_EQ(c.screen.text.at(1, col).ch, ' ') << col;
                EXPECT_EQ(attr(2, col), 0x0F) << col;
            }
            EXPECT_EQ(cursor_row(), 1);
            EXPECT_EQ(cursor_col(), 0);
        }
    }
}

// The paint covers a full row's worth of cells from the cursor and does not stop at the edge. With
// 80 columns, starting at column 12 gives 68 cells on row 5 and the remaining 12 on row 6. Callers
// that want a shorter coloured stretch must paint over the rest.
TEST_F(PaintLine, FromColumnTwelveRunsIntoTheNextRow) {
    move_cursor(c, 5, 12);
    paint_line(c, STYLE_ON_GREEN);
    for (int col = 0; col < SCREEN_COLS; ++col) {
        EXPECT_EQ(attr(5, col), col >= 12 ? 0x28 : 0x0F) << "row 5 col " << col;
        EXPECT_EQ(attr(6, col), col < 12 ? 0x28 : 0x0F) << "row 6 col " << col;
    }
    EXPECT_EQ(cursor_row(), 5);
    EXPECT_EQ(cursor_col(), 12);
}

TEST_F(PaintLine, DoesNothingOnTheGraphicsScreen) {
    set_screen_mode(c, GRAPHICS_SCREEN);
    write_record(c, " TEXT");
    move_cursor(c, 3, 0);
    // Taken after the record and the cursor move, so that a difference found below can only come
    // from paint_line.
    const ScreenModel before = c.screen;
    paint_line(c, STYLE_ON_RED);
    for (std::size_t i = 0; i < before.text.cells.size(); ++i) {
        EXPECT_EQ(c.screen.text.cells[i].ch, before.text.cells[i].ch) << i;
        EXPECT_EQ(c.screen.text.cells[i].attr, before.text.cells[i].attr) << i;
    }
    EXPECT_TRUE(c.screen.canvas.dots == before.canvas.dots);
}

using DefaultAnswer = ConsoleFixture;

// Y is shown on red (0x48), N on green (0x28), and another letter such as X in the normal 0x0F.
// Only the letter's own cell may keep the colour.
TEST_F(DefaultAnswer, LetterStandsInOneColouredCell) {
    struct Case {
        char letter;
        std::uint8_t attribute;
    };
    for (const Case& tc : std::vector<Case>{{'Y', 0x48}, {'N', 0x28}, {'X', 0x0F}}) {
        SCOPED_TRACE(tc.letter);
        SetUp();
        write_record(c, " DO YOU WISH TO CHANGE SPECS? (Y OR N) ", RecordEnd::LEAVE_OPEN);
        // Read before the call, because show_default_answer leaves the cursor one column further
        // on.
        const int col = cursor_col();
        show_default_answer(c, tc.letter);
        EXPECT_EQ(row(1), std::string("DO YOU WISH TO CHANGE SPECS? (Y OR N) ") + tc.letter);
        EXPECT_EQ(attr(1, col), tc.attribute);
        EXPECT_EQ(attr(1, col - 1), 0x0F);
        for (int k = col + 1; k < SCREEN_COLS; ++k) EXPECT_EQ(attr(1, k), 0x0F) << k;
        EXPECT_EQ(attr(2, col), 0x0F);  // the paint ran on into row 2 and was painted over
        EXPECT_EQ(cursor_col(), col + 1);
        EXPECT_EQ(c.line_state, LineState::LINE_OPEN);
    }
}

using ScreenMode = ConsoleFixture;

// The display type picks the text mode, and an unknown type leaves the current mode alone. In
// either case the screen is cleared, the cursor goes to row 1, column 0, and the line state
// survives.
TEST_F(ScreenMode, TextModeByDisplayTypeClearsAndKeepsTheLineState) {
    struct Case {
        int display;
        int mode_before;
        int mode_after;
    };
    const std::vector<Case> cases = {
        {DISPLAY_COLOUR, VIDEO_MODE_GRAPHICS, VIDEO_MODE_TEXT_COLOUR},
        {DISPLAY_BLACK_WHITE, VIDEO_MODE_TEXT_COLOUR, VIDEO_MODE_TEXT_BW},
        {0, VIDEO_MODE_TEXT_COLOUR, VIDEO_MODE_TEXT_COLOUR},  // no mode is set
        {5, VIDEO_MODE_TEXT_BW, VIDEO_MODE_TEXT_BW},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.display);
        SetUp();
        set_video_mode(c.screen, tc.mode_before);
        c.display_type = tc.display;
        // Set directly rather than through set_screen_mode, which would select the graphics video
        // mode and overwrite mode_before.
        c.graphics_active = GRAPHICS_SCREEN;
        move_cursor(c, 7, 0);
        // The completed record turns this fresh state into LINE_OWED, and that is the value that
        // must still be there after the clear.
        c.line_state = LineState::LINE_FRESH;
        write_record(c, " SOMETHING");
        set_screen_mode(c, TEXT_SCREEN);
        EXPECT_EQ(c.screen.video_mode, tc.mode_after);
        EXPECT_EQ(c.graphics_active, TEXT_SCREEN);
        for (int r = 0; r < SCREEN_ROWS; ++r) {
            EXPECT_EQ(row(r), "") << r;
            for (int col = 0; col < SCREEN_COLS; ++col) ASSERT_EQ(attr(r, col), 0x0F) << r << "," << col;
        }
        EXPECT_EQ(cursor_row(), 1);
        EXPECT_EQ(cursor_col(), 0);
        EXPECT_EQ(c.line_state, LineState::LINE_OWED);
    }
}

// The clear puts the cursor on row 1 but does not touch the line state. Input leaves no line owed,
// so the next record is written on row 1 itself. That record then leaves a line owed, so after the
// second clear the following record first moves down to row 2.
TEST_F(ScreenMode, FirstRecordAfterAClearObeysTheStateBeforeIt) {
    // After input the text starts on row 1 ...
    type({"1"});
    read_real(c, "OPTION DESIRED = \\", "option");
    set_screen_mode(c, TEXT_SCREEN);
    write_record(c, " ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ");
    EXPECT_EQ(row(1), "ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ");
    // ... after a completed line on row 2.
    set_screen_mode(c, TEXT_SCREEN);
    write_record(c, " ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ");
}

// Unlike the switch to text, this one leaves the cursor on row 0. The line state is set to
// LINE_OPEN beforehand to show that it is kept here as well.
TEST_F(ScreenMode, GraphicsSelectsModeSixAndPaintsNothing) {
    c.line_state = LineState::LINE_OPEN;
    set_screen_mode(c, GRAPHICS_SCREEN);
    EXPECT_EQ(c.screen.video_mode, VIDEO_MODE_GRAPHICS);
    EXPECT_EQ(c.graphics_active, GRAPHICS_SCREEN);
    EXPECT_EQ(attr(0, 0), DEFAULT_ATTRIBUTE);
    EXPECT_EQ(c.line_state, LineState::LINE_OPEN);
    EXPECT_EQ(cursor_row(), 0);
}

// ---------------------------------------------------------------- row 23 labels

using Pause = ConsoleFixture;

// Checks a label on row 23 for both the pause and the working indicator. label_cols counts painted
// cells, including the label's trailing blank, which the row text does not show: " CR TO CONT" has
// 11 characters but 12 coloured cells. The row below must be blank and normal, since a paint begun
// past column 0 runs on into it.
void expect_label_row(const ConsoleFixture& f, const std::string& text, int label_cols,
                      std::uint8_t label_attr) {
    EXPECT_EQ(f.row(PAUSE_ROW), text);
    for (int col = 0; col < SCREEN_COLS; ++col) {
        EXPECT_EQ(f.attr(PAUSE_ROW, col), col < label_cols ? label_attr : 0x0F) << col;
        EXPECT_EQ(f.attr(PAUSE_ROW + 1, col), 0x0F) << col;
    }
    EXPECT_EQ(f.row(PAUSE_ROW + 1), "");
    EXPECT_EQ(f.cursor_row(), PAUSE_ROW);
    EXPECT_EQ(f.cursor_col(), 0);
    EXPECT_EQ(f.c.line_state, LineState::LINE_OPEN);
}

// The label goes to its fixed row whatever the line state was before, and the state afterwards is
// LINE_OPEN each time.
TEST_F(Pause, LabelShownWhileWaiting) {
    for (LineState state : {LineState::LINE_FRESH, LineState::LINE_OWED, LineState::LINE_OPEN}) {
        SetUp();
        c.line_state = state;
        show_status_label(c, " CR TO CONT ", STYLE_ON_GREEN);
        expect_label_row(*this, " CR TO CONT", 12, 0x28);
    }
    SetUp();
    c.display_type = DISPLAY_BLACK_WHITE;
    show_status_label(c, " CR TO CONT ", STYLE_ON_GREEN);
    expect_label_row(*this, " CR TO CONT", 12, 0x8F);
}

TEST_F(Pause, WaitForReturnTakesOneLineAndLeavesElevenBlanksOwed) {
    for (const std::string& typed : {std::string(""), std::string("anything")}) {
        SCOPED_TRACE(typed);
        SetUp();
        write_record(c, "                PARKS-McCLELLAN FIR FILTER DESIGN PROGRAM ");
        // The second line must stay unread: the pause takes exactly one line, whether it is empty
        // or has text in it.
        type({typed, "next"});
        c.io.capture_screens = true;
        wait_for_return(c);
        EXPECT_EQ(unread_lines(), 1u);
        // The record begins with 16 blanks and the row with 15, because the first character of a
        // record that starts a new line is carriage control and is not shown.
        EXPECT_EQ(row(1), "               PARKS-McCLELLAN FIR FILTER DESIGN PROGRAM");
        EXPECT_EQ(row(PAUSE_ROW), "");
        for (int col = 0; col < SCREEN_COLS; ++col) {
            EXPECT_EQ(attr(PAUSE_ROW, col), 0x0F) << col;
            EXPECT_EQ(attr(PAUSE_ROW + 1, col), 0x0F) << col;
        }
        EXPECT_EQ(cursor_row(), PAUSE_ROW);
        // Eleven blanks from column 0 end here. They cover the label's visible text and the typed
        // "anything"; the label's twelfth cell was a blank already.
        EXPECT_EQ(cursor_col(), 11);
        EXPECT_EQ(c.line_state, LineState::LINE_OWED);
        // The next record starts on the row below the pause.
        write_record(c, " AFTER");
        EXPECT_EQ(row(PAUSE_ROW + 1), "AFTER");

        // Where the platform records the screen at the input wait, the
        // label stands on row 23 with the typing cursor on its first cell.
        if (!c.io.captured.empty() && !c.io.captured.front().empty()) {
            std::vector<std::string> lines;
            std::string s = c.io.captured.front();
            // Each pass cuts off the text up to the next newline and erases it, so the search can
            // start from 0 again. Anything after the last newline is not stored.
            for (std::size_t p = 0; (p = s.find('\n')) != std::string::npos; s.erase(0, p + 1))
                lines.push_back(s.substr(0, p));
            // Must come before the indexing below: a failed ASSERT leaves the test, so a capture
            // with too few rows is reported instead of being read past its end.
            ASSERT_GT(lines.size(), static_cast<std::size_t>(PAUSE_ROW));
            EXPECT_EQ(lines[PAUSE_ROW], " CR TO CONT");
        }
    }
}

TEST_F(Pause, LabelAtTheWaitKeepsItsAttributesUnderTheTyping) {
    // The typing overwrites the label's characters but not its colours; a line
    // of 80 characters wraps, and its Enter scrolls the label row up to row
    // 22, where its colours can still be seen after the pause.
    type({std::string(80, 'z')});
    wait_for_return(c);
    EXPECT_EQ(row(PAUSE_ROW - 1), std::string(80, 'z'));
    for (int col = 0; col < SCREEN_COLS; ++col)
        EXPECT_EQ(attr(PAUSE_ROW - 1, col), col < 12 ? 0x28 : 0x0F) << col;
}

using Working = ConsoleFixture;

// The question and the echoed answer must stay on row 1 while the label appears on row 23. The
// label is 10 cells wide, one more than its visible text, and blinks on red (0xC8) or takes 0x8F
// in black and white.
TEST_F(Working, RedBlinkingLabelAndTheLineLeftOpen) {
    for (int display : {DISPLAY_COLOUR, DISPLAY_BLACK_WHITE}) {
        SetUp();
        c.display_type = display;
        write_record(c, " DO YOU WISH TO QUANTIZE COEFFICIENTS? (Y OR N) ", RecordEnd::LEAVE_OPEN);
        // The answer has to be queued before read_answer asks for it.
        type({"n"});
        read_answer(c);
        show_working(c);
        expect_label_row(*this, "  WORKING", 10, display == DISPLAY_COLOUR ? 0xC8 : 0x8F);
        EXPECT_EQ(row(1), "DO YOU WISH TO QUANTIZE COEFFICIENTS? (Y OR N) n");
        // The next record continues the open line at row 23, column 0.
        write_record(c, "X", RecordEnd::LEAVE_OPEN);
        EXPECT_EQ(row(PAUSE_ROW), "X WORKING");
    }
}

}  // namespace
}  // namespace pmfir
