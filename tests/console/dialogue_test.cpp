// Records, line states, prompts and read_real, checked on the screen model.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "console/console_fixture.h"

namespace pmfir {
namespace {

using test::ConsoleFixture;

// Drives the console with scripted input lines and then compares the screen model, the cursor and
// the line state with exact expected values. Output goes through write_record or the prompt calls,
// and input through read_line, read_real or read_answer, all sharing the one Console held by the
// fixture. The line state left by one call decides where the next begins: in place, on a new line,
// or as a continuation. Input has to be queued before the call that reads it, because an exhausted
// script counts as end of input. Table tests call SetUp again for each case, so text, script and
// remembered values do not leak between cases.
const char* state_name(LineState s) {
    switch (s) {
        case LineState::LINE_FRESH: return "FRESH";
        case LineState::LINE_OWED: return "OWED";
        case LineState::LINE_OPEN: return "OPEN";
    }
    // Reached only for a value outside the three enumerators; it keeps the trace text printable
    // instead of running off the end of the function.
    return "?";
}

// ---------------------------------------------------------------- records

struct RecordCase {
    LineState before;  // reached by writing "ABC" on row 1 (FRESH: nothing written)
    std::string record;
    RecordEnd end;
    int row, col;                // cursor afterwards
    std::vector<std::string> rows;  // rows 1..3 afterwards
    LineState after;
};

using WriteRecord = ConsoleFixture;

// Covers control character, prior line state and record end together, since the same first
// character acts differently by state. A blank moves down no line from FRESH and one from OWED,
// while in OPEN it is ordinary text.
TEST_F(WriteRecord, ControlCharactersInEachLineState) {
    using enum LineState;
    using enum RecordEnd;
    // Two rows traced: "+XY" after a completed ABC returns to column 0 of row 1 without moving
    // down, so XY replaces AB, C survives, and the cursor stops at 2. "0HELLO" on an open ABC
    // prints its 0 as well, so six characters from column 3 end at column 9. An empty record after
    // a completed line moves down one line, as a blank does.
    const std::vector<RecordCase> cases = {
        // At the start of an empty line a blank moves nothing; the others do.
        {LINE_FRESH, " HELLO", COMPLETE, 1, 5, {"HELLO", "", ""}, LINE_OWED},
        {LINE_FRESH, "+HELLO", COMPLETE, 1, 5, {"HELLO", "", ""}, LINE_OWED},
        {LINE_FRESH, "XHELLO", COMPLETE, 2, 5, {"", "HELLO", ""}, LINE_OWED},
        {LINE_FRESH, "0HELLO", COMPLETE, 3, 5, {"", "", "HELLO"}, LINE_OWED},
        {LINE_FRESH, "1HELLO", COMPLETE, 2, 5, {"", "HELLO", ""}, LINE_OWED},
        {LINE_FRESH, "", COMPLETE, 1, 0, {"", "", ""}, LINE_OWED},
        {LINE_FRESH, " HELLO", LEAVE_OPEN, 1, 5, {"HELLO", "", ""}, LINE_OPEN},
        // A completed line: the owed line end comes first.
        {LINE_OWED, " HELLO", COMPLETE, 2, 5, {"ABC", "HELLO", ""}, LINE_OWED},
        {LINE_OWED, "XHELLO", COMPLETE, 2, 5, {"ABC", "HELLO", ""}, LINE_OWED},
        {LINE_OWED, "0HELLO", COMPLETE, 3, 5, {"ABC", "", "HELLO"}, LINE_OWED},
        {LINE_OWED, "1HELLO", COMPLETE, 2, 5, {"ABC", "HELLO", ""}, LINE_OWED},
        {LINE_OWED, "1", COMPLETE, 2, 0, {"ABC", "", ""}, LINE_OWED},
        {LINE_OWED, "+XY", COMPLETE, 1, 2, {"XYC", "", ""}, LINE_OWED},
        {LINE_OWED, "", COMPLETE, 2, 0, {"ABC", "", ""}, LINE_OWED},
        {LINE_OWED, "", LEAVE_OPEN, 2, 0, {"ABC", "", ""}, LINE_OPEN},
        // An open line: every character continues it, the first included.
        {LINE_OPEN, " HELLO", COMPLETE, 1, 9, {"ABC HELLO", "", ""}, LINE_OWED},
        {LINE_OPEN, "0HELLO", COMPLETE, 1, 9, {"ABC0HELLO", "", ""}, LINE_OWED},
        {LINE_OPEN, "+", LEAVE_OPEN, 1, 4, {"ABC+", "", ""}, LINE_OPEN},
        {LINE_OPEN, "", COMPLETE, 1, 3, {"ABC", "", ""}, LINE_OWED},
        {LINE_OPEN, "", LEAVE_OPEN, 1, 3, {"ABC", "", ""}, LINE_OPEN},
    };
    for (const RecordCase& tc : cases) {
        SCOPED_TRACE(std::string(state_name(tc.before)) + " \"" + tc.record + "\"" +
                     (tc.end == LEAVE_OPEN ? " open" : ""));
        // The framework runs SetUp once per test, not once per loop pass, so it is called here to
        // give each case a cleared screen with the cursor back on row 1.
        SetUp();
        c.line_state = LineState::LINE_FRESH;
        // The leading blank is the control character and is not shown, so ABC fills columns 0 to 2
        // and leaves the cursor at 3. The record end alone decides whether the state becomes OPEN
        // or OWED.
        if (tc.before != LINE_FRESH) write_record(c, " ABC", tc.before == LINE_OPEN ? LEAVE_OPEN : COMPLETE);
        // A wrong starting state would make the remaining checks meaningless, so this ends the
        // whole test, not just the current case.
        ASSERT_EQ(c.line_state, tc.before);
        write_record(c, tc.record, tc.end);
        EXPECT_EQ(cursor_row(), tc.row);
        EXPECT_EQ(cursor_col(), tc.col);
        // rows[0] describes screen row 1, hence the minus one. Each case must list three strings,
        // or this index runs past the vector.
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(row(r), tc.rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
        EXPECT_EQ(c.line_state, tc.after);
    }
}

TEST_F(WriteRecord, NewPageOverwritesOnlyTheFirstCellOfTheNextLine) {
    // CR LF FF BS blank CR: the form feed's cell is rubbed out by the blank.
    write_record(c, " ABC");
    // The cursor is placed by hand and the record starts with '+', so WXYZ lands on row 2 itself;
    // a blank on a completed line would move it down to row 3.
    move_cursor(c, 2, 0);
    write_record(c, "+WXYZ", RecordEnd::LEAVE_OPEN);
    move_cursor(c, 1, 3);
    // The previous write left the line open, and in that state the "1" would be printed as text.
    // Setting OWED makes it a control character again, as if ABC had just been completed.
    c.line_state = LineState::LINE_OWED;
    write_record(c, "1", RecordEnd::LEAVE_OPEN);
    // Only the W is gone. The row helper trims trailing blanks but keeps leading ones, so the
    // erased cell shows up as the blank before XYZ.
    EXPECT_EQ(row(2), " XYZ");
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_col(), 0);
}

// Painting comes between two writes: the first only moves to row 5 and leaves the line open, so
// the N of NOTE is text and not a control character.
TEST_F(WriteRecord, TextTakesThePaintedAttribute) {
    c.line_state = LineState::LINE_OWED;
    move_cursor(c, 4, 0);
    write_record(c, " ", RecordEnd::LEAVE_OPEN);  // to row 5
    paint_line(c, STYLE_ON_BROWN);
    write_record(c, "NOTE");
    EXPECT_EQ(row(5), "NOTE");
    // The whole row is checked, so a write that reset the attribute under its four letters would
    // fail, and so would a paint that stopped short of the right edge.
    for (int col = 0; col < SCREEN_COLS; ++col) EXPECT_EQ(attr(5, col), 0x68) << col;
}

// ---------------------------------------------------------------- read_line

using ReadLine = ConsoleFixture;

// Typing obeys the line state as output does: after a completed line it starts on the next row,
// and on an open line it follows the text already there. Afterwards the cursor is at the start of
// the row below and the state is FRESH, so a following blank record would not skip a line.
TEST_F(ReadLine, WhereTypingStartsInEachState) {
    struct Case {
        LineState before;
        int row;
        std::string text;  // the row the typing is on
    };
    const std::vector<Case> cases = {
        {LineState::LINE_FRESH, 1, "typed"},
        {LineState::LINE_OWED, 2, "typed"},
        {LineState::LINE_OPEN, 1, "ABCtyped"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(state_name(tc.before));
        SetUp();
        c.line_state = LineState::LINE_FRESH;
        if (tc.before != LineState::LINE_FRESH) write_record(c, " ABC", tc.before == LineState::LINE_OPEN ? RecordEnd::LEAVE_OPEN : RecordEnd::COMPLETE);
        type({"typed"});
        std::string line;
        ASSERT_TRUE(read_line(c, line));
        EXPECT_EQ(line, "typed");
        EXPECT_EQ(row(tc.row), tc.text);
        EXPECT_EQ(cursor_row(), tc.row + 1);
        EXPECT_EQ(cursor_col(), 0);
        EXPECT_EQ(c.line_state, LineState::LINE_FRESH);
    }
}

// ---------------------------------------------------------------- prompts

TEST(PromptLength, VisiblePartOfPrompt) {
    struct Case {
        std::string prompt;
        int length;
    };
    // The length counts characters before the backslash, less trailing blanks. "OPTION DESIRED = "
    // has 17 characters and loses one, giving 16. With 71 blanks before "AB", the A is character
    // 72 and counts while B is cut off; with 72 blanks the A itself is cut off, leaving only
    // blanks and so 0.
    const std::vector<Case> cases = {
        {"OPTION DESIRED = \\", 16},
        {"     GAIN = \\", 11},
        {" \\", 0},
        {"\\", 0},
        {"", 0},
        {"A\\B", 1},
        {std::string("X =\0\r \\", 7), 3},  // NUL and CR count as blanks
        {"NO BACKSLASH  ", 12},
        {std::string(100, 'A'), 72},        // only the first 72 characters count
        {std::string(71, ' ') + "AB\\", 72},
        {std::string(72, ' ') + "A\\", 0},
    };
    for (const Case& tc : cases) EXPECT_EQ(prompt_length(tc.prompt), tc.length) << tc.prompt;
}

using Prompts = ConsoleFixture;

TEST_F(Prompts, TrailingBlanksAreNotShownAndTypingFollowsTheLastCharacter) {
    type({"5"});
    EXPECT_EQ(read_real(c, "OPTION DESIRED = \\", "option"), 5.0f);
    EXPECT_EQ(row(1), "OPTION DESIRED =5");
    EXPECT_EQ(c.line_state, LineState::LINE_FRESH);
}

TEST_F(Prompts, LeadingBlanksAreKept) {
    type({"2"});
    read_real(c, "     GAIN = \\", "gain");
    EXPECT_EQ(row(1), "     GAIN =2");
}

// Shows that a prompt on an open line is preceded by one blank. The one-blank prompt has visible
// length 0, so it only turns the fresh row 2 into an open one; GAIN then gets that blank in front
// of its own five.
TEST_F(Prompts, OneBlankPromptShowsNothingAndAddsABlankBeforeTheNextPrompt) {
    type({"1", "2"});
    read_real(c, "     UPPER BAND EDGE (KHZ) = \\", "upper");
    print_prompt(c, " \\");
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_col(), 0);
    EXPECT_EQ(c.line_state, LineState::LINE_OPEN);
    EXPECT_EQ(row(2), "");
    read_real(c, "     GAIN = \\", "gain");
    EXPECT_EQ(row(2), "      GAIN =2");  // six blanks
}

TEST_F(Prompts, PromptAfterACompletedLineStartsANewLine) {
    write_record(c, " INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER");
    type({"0.1"});
    read_real(c, "     DESIRED RIPPLE = \\", "ripple");
    EXPECT_EQ(row(1), "INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER");
    EXPECT_EQ(row(2), "     DESIRED RIPPLE =0.1");  // five blanks: no one-blank prompt before it
}

// The input line end leaves row 2 fresh, so the first message starts at column 0. It leaves the
// line open, so the second follows on the same row after a single blank.
TEST_F(Prompts, MessagesAppendedWithPrintPromptShareTheLineAfterTheInput) {
    type({"-2"});
    read_real(c, "     GAIN = \\", "gain");
    print_prompt(c, "BAND EDGES NOT ENTERED PROPERLY, RE-ENTER\\");
    print_prompt(c, "GAINS SHOULD BE POSITIVE, RE-ENTER\\");
    EXPECT_EQ(row(2), "BAND EDGES NOT ENTERED PROPERLY, RE-ENTER GAINS SHOULD BE POSITIVE, RE-ENTER");
    EXPECT_EQ(c.line_state, LineState::LINE_OPEN);
}

// The two blanks come from two calls: the empty prompt adds one on the open line and the repeated
// prompt adds the other. The -1 is returned as a valid number; asking again is left to the caller.
TEST_F(Prompts, MessageThenTwoBlanksThenTheRepeatedPrompt) {
    type({"-1", "2"});
    read_real(c, "DIFFERENTIATOR SLOPE = \\", "slope");
    print_prompt(c, "SLOPE MUST BE POSITIVE, RE-ENTER\\");
    print_prompt(c, " \\");
    EXPECT_EQ(read_real(c, "DIFFERENTIATOR SLOPE = \\", "slope"), 2.0f);
    EXPECT_EQ(row(1), "DIFFERENTIATOR SLOPE =-1");
    EXPECT_EQ(row(2), "SLOPE MUST BE POSITIVE, RE-ENTER  DIFFERENTIATOR SLOPE =2");
}

TEST_F(Prompts, PromptAndIntegerCompletesTheLine) {
    struct Case {
        std::int32_t n;
        std::string shown;
    };
    // After the prompt text come one separating blank and a right-aligned field of six columns. So
    // 3 is preceded by six blanks, -12345 fills the field exactly, and the seven digits of 1234567
    // are replaced by six asterisks.
    const std::vector<Case> cases = {
        {3, " BAND      3"},
        {10, " BAND     10"},
        {-12345, " BAND -12345"},
        {1234567, " BAND ******"},  // does not fit in six columns
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.n);
        SetUp();
        c.line_state = LineState::LINE_OWED;
        // With a line end owed on row 0, the prompt must move down and back to column 0, which is
        // why the result is looked for on row 1.
        move_cursor(c, 0, 5);
        print_prompt_and_integer(c, " BAND\\", tc.n);
        EXPECT_EQ(row(1), tc.shown);
        EXPECT_EQ(c.line_state, LineState::LINE_OWED);
    }
}

// ---------------------------------------------------------------- read_real

using ReadReal = ConsoleFixture;

constexpr const char* OPTION = "OPTION DESIRED = \\";

TEST_F(ReadReal, LettersRepeatThePromptOnTheNextLineAfterABlank) {
    type({"ABC", "7"});
    EXPECT_EQ(read_real(c, OPTION, "option"), 7.0f);
    EXPECT_EQ(row(1), "OPTION DESIRED =ABC");
    EXPECT_EQ(row(2), " OPTION DESIRED =7");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(c.line_state, LineState::LINE_FRESH);
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(cursor_col(), 0);
}

// Blank lines are neither a value nor an error: each one just moves the cursor down a row, so the
// 7 appears alone on row 3 with no second prompt.
TEST_F(ReadReal, EmptyLineLeavesThePromptWhereItIsAndKeepsWaiting) {
    type({"", "   ", "7"});
    EXPECT_EQ(read_real(c, OPTION, "option"), 7.0f);
    EXPECT_EQ(row(1), "OPTION DESIRED =");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "7");
}

// Every line is followed by "7": a rejected line must be answered by the
// prompt again (on the line below, after a blank) and the 7 read there; an
// accepted one must leave the 7 unread.
enum class Outcome { Accepted, ReadOn, Reprompted };

struct LineCase {
    std::string name;
    std::vector<std::string> lines;
    // What read_real must return: 7 when the case's own lines yield no value, otherwise the value
    // taken from them.
    float value;
    Outcome outcome;
};

TEST_F(ReadReal, EveryLineGetsAClearAnswer) {
    constexpr Outcome A = Outcome::Accepted, O = Outcome::ReadOn, R = Outcome::Reprompted;
    // An item with no value, such as ",", "/" or "1*", gives 0 here because nothing is remembered
    // yet. "2*10" is a repeat count and a value, giving 10, and "1.5-3" has an exponent without a
    // letter, giving 0.0015. The range limit is where rounding to single stops giving FLT_MAX: the
    // halfway point to the next power of two is about 3.40282356779734e38, so ...7973e38 rounds
    // down and is accepted, while ...7974e38 is rejected.
    const std::vector<LineCase> cases = {
        {"empty", {""}, 7.0f, O},
        {"all blanks", {"     "}, 7.0f, O},
        {"10000 digits", {std::string(10000, '1')}, 7.0f, R},
        {"10000 letters", {std::string(10000, 'x')}, 7.0f, R},
        {"control characters", {"\x01\x02"}, 7.0f, R},
        {"escape sequence", {"\x1b[A"}, 7.0f, R},
        {"digit and control", {"5\x03"}, 7.0f, R},
        {"high bytes", {"\x80\xff"}, 7.0f, R},
        {"accented", {"5\xc3\xa9"}, 7.0f, R},
        {"1e39", {"1e39"}, 7.0f, R},
        {"-1e39", {"-1e39"}, 7.0f, R},
        {"1*", {"1*"}, 0.0f, A},
        {"*5", {"*5"}, 7.0f, R},
        {"2*10", {"2*10"}, 10.0f, A},
        {"--1", {"--1"}, 7.0f, R},
        {"1e", {"1e"}, 7.0f, R},
        {"e5", {"e5"}, 7.0f, R},
        {".", {"."}, 7.0f, R},
        {"+", {"+"}, 7.0f, R},
        {"1.5-3", {"1.5-3"}, static_cast<float>(0.0015), A},
        {"1D1", {"1D1"}, 10.0f, A},
        {"comma list", {"2.5,7"}, 2.5f, A},
        {"blank list", {"  -3.25 9 x"}, -3.25f, A},
        {"comma first", {","}, 0.0f, A},
        {"slash", {"/"}, 0.0f, A},
        {"5/", {"5/"}, 5.0f, A},
        {"blank then number", {"", "4"}, 4.0f, A},
        {"two bad lines", {"x", "y"}, 7.0f, R},
        {"0.1 in single", {"0.1"}, 0.1f, A},
        {"just above FLT_MAX", {"3.4028235e38"}, FLT_MAX, A},
        {"range limit", {"-3.4028235677973e38"}, -FLT_MAX, A},
        {"past range limit", {"3.4028235677974e38"}, 7.0f, R},
        {"smallest single", {"1.401298464324817e-45"}, 1.401298464324817e-45f, A},
    };
    for (const LineCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        SetUp();
        // The type helper takes an initializer list, which a vector cannot be passed as, so the
        // lines are queued directly.
        for (const std::string& line : tc.lines) c.io.script.push_back(line);
        type({"7"});
        const float got = read_real(c, OPTION, "option");
        EXPECT_EQ(got, tc.value);
        // Tells a returned value apart from the 0 that read_real also gives when input runs out.
        EXPECT_FALSE(c.end_of_input);
        EXPECT_EQ(c.line_state, LineState::LINE_FRESH);
        EXPECT_EQ(unread_lines(), tc.outcome == A ? 1u : 0u);
        // Guards the row lookups below, which use the cursor row minus one. They are relative to
        // the cursor because a 10000-character line takes up many rows, so the final row differs
        // by case.
        ASSERT_GE(cursor_row(), 1);
        EXPECT_EQ(cursor_col(), 0);
        if (tc.outcome == R) {
            EXPECT_EQ(row(cursor_row() - 1), " OPTION DESIRED =7");
        } else if (tc.outcome == O) {
            EXPECT_EQ(row(cursor_row() - 1), "7");
        }
    }
}

// One Console serves all seven reads, so the memory carries over: 2.5 survives three empty items
// and the rejected "x", until 3 replaces it. In "  , 9" the first item is the empty one, so the 9
// is not used.
TEST_F(ReadReal, EmptyItemGivesThisPromptsLastValue) {
    type({",", "2.5", ",", "  , 9", "x", "1*", "3", "/"});
    EXPECT_EQ(read_real(c, OPTION, "option"), 0.0f);  // nothing remembered yet
    EXPECT_EQ(read_real(c, OPTION, "option"), 2.5f);
    EXPECT_EQ(read_real(c, OPTION, "option"), 2.5f);
    EXPECT_EQ(read_real(c, OPTION, "option"), 2.5f);
    EXPECT_EQ(read_real(c, OPTION, "option"), 2.5f);  // "x" rejected, then "1*"
    EXPECT_EQ(read_real(c, OPTION, "option"), 3.0f);
    EXPECT_EQ(read_real(c, OPTION, "option"), 3.0f);
}

// Lower and upper are read alternately, so a single shared memory would return 0.25 for the third
// read instead of 5.
TEST_F(ReadReal, EachPromptRemembersItsOwnValueByKey) {
    type({"5", "0.25", ",", ",", "8", ","});
    read_real(c, "     LOWER BAND EDGE (KHZ) = \\", "lower");
    read_real(c, "     UPPER BAND EDGE (KHZ) = \\", "upper");
    EXPECT_EQ(read_real(c, "     LOWER BAND EDGE (KHZ) = \\", "lower"), 5.0f);
    EXPECT_EQ(read_real(c, "     UPPER BAND EDGE (KHZ) = \\", "upper"), 0.25f);
    // The same text asked at another place of the program has its own memory.
    read_real(c, "DESIRED PASSBAND RIPPLE = \\", "hilbert ripple");
    EXPECT_EQ(read_real(c, "DESIRED PASSBAND RIPPLE = \\", "lowpass ripple"), 0.0f);
}

// ---------------------------------------------------------------- read_answer

using ReadAnswer = ConsoleFixture;

TEST_F(ReadAnswer, FirstCharacterWithYAndNFolded) {
    struct Case {
        std::string line;
        char answer;
    };
    // Only the very first character counts, so " y" answers blank and not Y. Folding is limited to
    // y and n: "x" stays lower case.
    const std::vector<Case> cases = {
        {"y", 'Y'}, {"yes", 'Y'}, {"Y", 'Y'}, {"n", 'N'},  {"No", 'N'}, {"x", 'x'},
        {"", ' '},  {" y", ' '},  {"1", '1'}, {"\x80", '\x80'},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.line);
        SetUp();
        type({tc.line});
        EXPECT_EQ(read_answer(c), tc.answer);
        // The rest of the line is consumed with the answer, so the "es" of "yes" cannot be taken
        // as the next input.
        EXPECT_EQ(unread_lines(), 0u);
    }
}

// ---------------------------------------------------------------- end of input

using EndOfInput = ConsoleFixture;

// End of input is sticky: once the flag is set, lines queued later stay unread and the cursor does
// not move. read_line also empties its output string, so a caller never sees the old "junk"
// contents.
TEST_F(EndOfInput, AtAPromptEveryReadReturnsAtOnce) {
    EXPECT_EQ(read_real(c, OPTION, "option"), 0.0f);
    EXPECT_TRUE(c.end_of_input);
    EXPECT_EQ(row(1), "OPTION DESIRED =");  // the prompt it ended at stays on the screen

    // Nothing is read or shown any more, even if input were to come.
    type({"5", "y", "x"});
    const TextScreen before = c.screen.text;
    EXPECT_EQ(read_real(c, OPTION, "option"), 0.0f);
    EXPECT_EQ(read_answer(c), ' ');
    std::string line = "junk";
    EXPECT_FALSE(read_line(c, line));
    EXPECT_EQ(line, "");
    EXPECT_EQ(unread_lines(), 3u);
    EXPECT_EQ(c.screen.text.row, before.row);
    EXPECT_EQ(c.screen.text.col, before.col);
    EXPECT_EQ(row(2), "");
}

// Ends the input inside the retry loop: "abc" is rejected, the empty line keeps waiting, and then
// the script is exhausted. The 0 returned must not be remembered, or a later empty item would take
// it for an entered value.
TEST_F(EndOfInput, AfterRejectedInputReadRealStops) {
    type({"abc", ""});
    EXPECT_EQ(read_real(c, OPTION, "option"), 0.0f);
    EXPECT_TRUE(c.end_of_input);
    EXPECT_EQ(c.prompt_memory.count("option"), 0u);  // nothing was produced
}

// With nothing queued, the wait has to return and set the flag by itself; the answer that follows
// is then a blank, which is neither Y nor N.
TEST_F(EndOfInput, WaitForReturnAndAnswerDoNotBlock) {
    wait_for_return(c);
    EXPECT_TRUE(c.end_of_input);
    EXPECT_EQ(read_answer(c), ' ');
}

}  // namespace
}  // namespace pmfir
