// Start-up, banner, main menu and leaving, as scripted dialogues of the
// whole program.
#include "app/app.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "app/stage_table.h"
#include "support/dialogue.h"

namespace pmfir {
namespace {

using test::Dialogue;
using test::run_dialogue;

// The resize works both ways: a shorter string is filled with blanks on the right, a longer one is
// cut to width. So padded("SELECT.EXE", 40) is the name and 30 blanks, as a 40-character name
// field holds it.
std::string padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// The rows of the banner as they stand on the screen (rows 0-24).
std::vector<std::string> banner_rows(const std::string& title) {
    // Rows not set below stay empty and are compared too, so stray text on them fails the test.
    // Expected rows carry no trailing blanks: row 23 ends at CONT although the label on the screen
    // is one blank cell longer.
    std::vector<std::string> rows(25);
    rows[4] = std::string(16, ' ') + "** Quenbrook **";
    rows[6] = std::string(13, ' ') + "PARKS-McCLELLAN FIR FILTER DESIGN PROGRAM";
    rows[9] = "VERSION 1.021";
    // A blank title must give an empty row here, since an expected row of 14 blanks would not
    // compare equal to a row without its trailing blanks.
    rows[10] = title.empty() ? "" : std::string(14, ' ') + title;
    rows[12] = "THIS FILTER DESIGN PROGRAM DESIGNS LINEAR-PHASE FIR DIGITAL";
    rows[13] = "FILTERS USING THE PARKS-McCLELLAN ALGORITHM";
    rows[23] = " CR TO CONT";
    return rows;
}

// The main menu with its first line on row `top`.
std::vector<std::string> menu_rows(int top) {
    // The list has 21 lines, so the prompt stands on row top + 20: row 22 for top 2, row 21 for
    // top 1. With 25 rows, top may be at most 4 before the copy below runs past the end.
    const std::vector<std::string> menu = {
        "", "    ***  PARKS-McCLELLAN MAIN MENU  ***", "",
        "ENTER THE NUMBER CORRESPONDING TO THE FILTER TYPE DESIRED", "", "    1: LOWPASS", "    2: HIGHPASS",
        "    3: BANDPASS", "    4: BANDSTOP", "    5: MULTIBAND", "    6: DIFFERENTIATOR",
        "    7: HILBERT TRANSFORMER", "", "OR TAKE THE FOLLOWING ACTION", "", "    8: READ SAVED FILE",
        "    9: RETURN TO PROGRAM SELECTION MENU", "   10: QUIT (RETURN TO DOS)", "", "", "OPTION DESIRED ="};
    std::vector<std::string> rows(25);
    for (std::size_t k = 0; k < menu.size(); ++k) rows[static_cast<std::size_t>(top) + k] = menu[k];
    return rows;
}

// Compares the whole screen row by row. The checks do not stop at the first difference, so one run
// lists each wrong row by number; rows must hold at least 25 entries.
void expect_screen(const std::string& screen, const std::vector<std::string>& rows) {
    for (int r = 0; r < 25; ++r) EXPECT_EQ(Dialogue::row(screen, r), rows[static_cast<std::size_t>(r)]) << "row " << r;
}

// Checks the status and the message together, because a run that stopped for another reason may
// also leave a fatal message.
void expect_end_of_input(const Dialogue& d) {
    EXPECT_EQ(d.exit_status, EXIT_STATUS_END_OF_INPUT);
    EXPECT_EQ(d.session->fatal_message, "pmfir: end of console input");
}

// ---------------------------------------------------------------------------
// Banner

// The model at the banner's pause (wait 0), looked at while the program waits.
struct AtPause {
    // Attributes row by row, the cell at (r, c) at r * 80 + c. They are copied because the program
    // goes on after the pause and the session then shows later screens. The -1 values below remain
    // if the pause was never reached.
    std::array<std::uint8_t, SCREEN_ROWS * SCREEN_COLS> attrs{};
    std::string label;
    int row = -1;
    int col = -1;
    int video_mode = -1;
};

// Runs the whole program, not just the banner: the empty answer leaves the pause and 10 quits from
// the main menu, so the run ends normally and the caller can check its exit status as well.
AtPause model_at_pause(Dialogue& d) {
    AtPause at;
    d.run_watching({"", "10"}, [&](std::size_t wait, const Session& s) {
        // The callback is called at later waits too; without this test the menu's state would
        // overwrite the banner's.
        if (wait != 0) return;
        const TextScreen& t = s.console.screen.text;
        for (std::size_t k = 0; k < t.cells.size(); ++k) at.attrs[k] = t.cells[k].attr;
        // Reads twelve cells, one more than the visible text, since the coloured label ends in a
        // blank that the row comparison cannot see.
        for (int c = 0; c < 12; ++c) at.label.push_back(static_cast<char>(t.at(23, c).ch));
        at.row = t.row;
        at.col = t.col;
        at.video_mode = s.console.screen.video_mode;
    });
    return at;
}

TEST(Banner, LayoutColoursAndCursor) {
    Dialogue d;
    d.put_default_files();
    const AtPause at = model_at_pause(d);
    EXPECT_EQ(d.exit_status, EXIT_STATUS_MENU_EXIT);
    // One screen for each wait for input and one at the end: two answers give two waits, so three
    // screens.
    ASSERT_EQ(d.screens.size(), 3u);  // banner, menu, the end
    expect_screen(d.screens[0], banner_rows("QUENBROOK FILTER DESIGN PACKAGE"));

    // The label in dark grey on green in columns 0-11 of row 23, everything
    // else bright white on black, the cursor at the start of the label.
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            // A text attribute has the background in its high half and the foreground in its low
            // half: 0x28 is green (2) behind dark grey (8), 0x0F is black (0) behind bright white
            // (15).
            const std::uint8_t want = (r == 23 && c < 12) ? 0x28 : 0x0F;
            // An assertion that stops the test at the first wrong cell, so that a wrong colour
            // does not print up to 2000 failures.
            ASSERT_EQ(at.attrs[static_cast<std::size_t>(r * 80 + c)], want) << "row " << r << " col " << c;
        }
    }
    EXPECT_EQ(at.label, " CR TO CONT ");
    EXPECT_EQ(at.row, 23);
    EXPECT_EQ(at.col, 0);
    EXPECT_EQ(at.video_mode, VIDEO_MODE_TEXT_COLOUR);
}

TEST(Banner, BlackAndWhiteDisplayBlinksTheLabel) {
    Dialogue d;
    // The fourth line, the display type, is 1 here where the other parameter texts in these tests
    // have 2; this selects the black-and-white text mode checked at the end.
    d.put_default_files("0\r\nTITLE\r\n1\r\n1\r\nSELECT.EXE\r\n\r\n\r\n\r\n\r\n");
    const AtPause at = model_at_pause(d);
    // 0x8F is bright white on black with the top bit set, which blinks. Columns 0 and 11 are the
    // two ends of the label, column 12 is the first cell past it, and row 4 column 20 lies within
    // the banner's heading.
    EXPECT_EQ(at.attrs[23 * 80 + 0], 0x8F);
    EXPECT_EQ(at.attrs[23 * 80 + 11], 0x8F);
    EXPECT_EQ(at.attrs[23 * 80 + 12], 0x0F);
    EXPECT_EQ(at.attrs[4 * 80 + 20], 0x0F);
    EXPECT_EQ(at.video_mode, VIDEO_MODE_TEXT_BW);
}

TEST(Banner, TitleIsShownInFortyColumnsAndBlankTitleChangesNoOtherLine) {
    // With no input the run ends at the banner's pause, so the final screen model still holds the
    // banner and its title row can be read after the run.
    auto short_title = run_dialogue({}, "0\r\nSHORT\r\n1\r\n2\r\nSELECT.EXE\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(short_title->model_row(10), padded(std::string(14, ' ') + "SHORT", 80));
    expect_screen(short_title->screens.at(0), banner_rows("SHORT"));

    auto blank = run_dialogue({}, "0\r\n\r\n1\r\n2\r\nSELECT.EXE\r\n\r\n\r\n\r\n\r\n");
    expect_screen(blank->screens.at(0), banner_rows(""));

    // Fifty characters are cut to the 40 of the title field, so the row is 14 blanks, 40 letters
    // and 26 blanks.
    const std::string long_title(50, 'T');
    auto cut = run_dialogue({}, "0\r\n" + long_title + "\r\n1\r\n2\r\nSELECT.EXE\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(cut->model_row(10), padded(std::string(14, ' ') + std::string(40, 'T'), 80));
}

TEST(StartUp, InitialState) {
    auto d = run_dialogue({});
    EXPECT_EQ(d->session->pi, STARTUP_PI);
    EXPECT_FALSE(d->session->spec.quantize_requested);
    EXPECT_EQ(d->session->result.quantization_bits, 0);
    EXPECT_EQ(d->session->settings.printer_type, 1);
    EXPECT_EQ(d->session->console.display_type, DISPLAY_COLOUR);
    // The first byte is the flag of the running program. Start-up sets it to 1, and it stays so
    // here because the run ends without leaving through the menu.
    EXPECT_EQ(d->read("VORL.PAR")[0], '1');
}

// ---------------------------------------------------------------------------
// Main menu

TEST(MainMenu, LayoutAfterTheBannerAndWhenShownAgain) {
    auto d = run_dialogue({"", "0"});
    ASSERT_EQ(d->screens.size(), 4u);  // banner, menu, menu again, the end
    expect_end_of_input(*d);

    // After the pause a line end is owed: the menu starts on row 2. After
    // the typed choice the line is fresh: the menu starts on row 1.
    expect_screen(d->screens[1], menu_rows(2));
    expect_screen(d->screens[2], menu_rows(1));

    // The answer is typed right after the "=".
    const TextScreen& t = d->session->console.screen.text;
    // The menu was last drawn from row 1, so its prompt is on row 21, and the 16 characters of the
    // prompt leave the cursor in column 16.
    EXPECT_EQ(t.row, 21);
    EXPECT_EQ(t.col, 16);
    for (int r = 0; r < 25; ++r) EXPECT_EQ(t.at(r, 40).attr, 0x0F);
}

// A typed answer and the number it must leave in spec.type.
struct Choice {
    const char* typed;
    std::int32_t type;
};

class MenuAgain : public ::testing::TestWithParam<Choice> {};

// The number is stored even when the menu refuses it, which makes the conversion visible:
// fractions are dropped towards zero (0.5 and -0.9 both give 0), and values too large for 32 bits
// stop at the nearest limit.
TEST_P(MenuAgain, ChoiceOutsideOneToTenShowsTheMenuAgain) {
    const Choice& c = GetParam();
    auto d = run_dialogue({"", c.typed});
    EXPECT_EQ(d->session->spec.type, c.type);
    ASSERT_EQ(d->screens.size(), 4u);
    expect_screen(d->screens[2], menu_rows(1));
    expect_end_of_input(*d);
    EXPECT_EQ(d->read("VORL.PAR")[0], '1');
}

INSTANTIATE_TEST_SUITE_P(Choices, MenuAgain,
                         ::testing::Values(Choice{"0.5", 0}, Choice{"-3", -3}, Choice{"11", 11},
                                           Choice{"1e10", INT32_MAX}, Choice{"-1e10", INT32_MIN},
                                           Choice{"-0.9", 0}));

TEST(MainMenu, NonNumericChoiceAsksAgainOnTheNextLine) {
    auto d = run_dialogue({"", "abc"});
    ASSERT_EQ(d->screens.size(), 4u);
    // The menu is not drawn again after text that is no number. The first prompt is on row 22 with
    // the typed text behind it, and the new prompt follows on row 23 after a blank.
    EXPECT_EQ(Dialogue::row(d->screens[2], 22), "OPTION DESIRED =abc");
    EXPECT_EQ(Dialogue::row(d->screens[2], 23), " OPTION DESIRED =");
}

TEST(MainMenu, DispatchOfEveryChoice) {
    EXPECT_EQ(main_menu_stage(1), Stage::SpecOpening);
    EXPECT_EQ(main_menu_stage(7), Stage::SpecOpening);
    EXPECT_EQ(main_menu_stage(8), Stage::ReadFile);
    EXPECT_EQ(main_menu_stage(9), Stage::LeaveToSelection);
    EXPECT_EQ(main_menu_stage(10), Stage::Quit);
    // The two extreme values can really occur, since answers such as 1e10 and -1e10 are limited to
    // them.
    for (std::int32_t other : {0, -1, 11, INT32_MAX, INT32_MIN}) EXPECT_EQ(main_menu_stage(other), Stage::MainMenu);
}

// The stage table: one step for a stage and an outcome (a second one would
// never be taken), none for the end of input (it ends the run after any
// stage) and none from the stages the app decides itself.
TEST(StageTable, OneStepForEachStageAndOutcome) {
    for (std::size_t i = 0; i < std::size(STAGE_TABLE); ++i) {
        const StageStep& step = STAGE_TABLE[i];
        SCOPED_TRACE(i);
        EXPECT_NE(step.outcome, Outcome::EndOfInput);
        for (const Stage own : {Stage::Exit, Stage::Banner, Stage::MainMenu, Stage::PostDesignMenu,
                                Stage::LeaveToSelection, Stage::Quit})
            EXPECT_NE(step.stage, own);
        // Comparing each row with the later ones covers every pair once.
        for (std::size_t j = i + 1; j < std::size(STAGE_TABLE); ++j)
            EXPECT_FALSE(STAGE_TABLE[j].stage == step.stage && STAGE_TABLE[j].outcome == step.outcome) << j;
        EXPECT_EQ(next_stage(step.stage, step.outcome), step.next);
        // No row names the end of input, as checked above, so this result must come from
        // next_stage itself.
        EXPECT_EQ(next_stage(step.stage, Outcome::EndOfInput), Stage::Exit);
    }
    // A pair without a row gives an empty result rather than a default stage.
    EXPECT_EQ(next_stage(Stage::Report, Outcome::CopyAsked), std::nullopt);
}

// The fraction is dropped, not rounded: 7.9 gives 7, while rounding would give 8 and read a file.
TEST(MainMenu, SevenPointNineSelectsTheHilbertTransformer) {
    auto d = run_dialogue({"", "7.9"});
    EXPECT_EQ(d->session->spec.type, HILBERT_TRANSFORMER);
}

// ---------------------------------------------------------------------------
// Leaving

struct Leaving {
    const char* typed;
    std::string batch;
};

class Leave : public ::testing::TestWithParam<Leaving> {};

TEST_P(Leave, WritesTheBatchClearsTheFlagAndTheScreen) {
    const Leaving& c = GetParam();
    // The third answer is bait: it must still be unread afterwards, which shows that leaving asks
    // nothing more when the parameter file is in its usual place.
    auto d = run_dialogue({"", c.typed, "never read"});
    EXPECT_EQ(d->exit_status, EXIT_STATUS_MENU_EXIT);
    EXPECT_TRUE(d->session->fatal_message.empty());
    EXPECT_EQ(d->unread_input(), 1u);
    EXPECT_EQ(d->read("HI.BAT"), c.batch);
    // Compared byte for byte, so the flag set at start-up must be back at its old value and the
    // rest of the file untouched.
    EXPECT_EQ(d->read("VORL.PAR"), test::DEFAULT_PARAMETER_FILE);
    // The text screen is cleared at the end.
    for (int r = 0; r < 25; ++r) EXPECT_EQ(d->model_row(r), std::string(80, ' ')) << "row " << r;
    EXPECT_EQ(d->session->console.screen.video_mode, VIDEO_MODE_TEXT_COLOUR);
    EXPECT_EQ(d->session->console.graphics_active, TEXT_SCREEN);
    EXPECT_EQ(Dialogue::row(d->screens.back(), 3), "");
}

// Quitting leaves a line of 7 blanks, returning leaves the program name in 40 columns and then
// HI.BAT. The fractions 10.2 and 9.99 show that these choices are cut to whole numbers as well.
INSTANTIATE_TEST_SUITE_P(Options, Leave,
                         ::testing::Values(Leaving{"10", "       \r\n"}, Leaving{"10.2", "       \r\n"},
                                           Leaving{"9", padded("SELECT.EXE", 40) + "\r\nHI.BAT\r\n"},
                                           Leaving{"9.99", padded("SELECT.EXE", 40) + "\r\nHI.BAT\r\n"}));

// The input ends at the main menu, before any choice to leave, so the batch found here was written
// during start-up.
TEST(Leave, BatchLeadsBackToTheSelectionWhileTheProgramRuns) {
    auto d = run_dialogue({""});
    EXPECT_EQ(d->read("HI.BAT"), padded("SELECT.EXE", 40) + "\r\nHI.BAT\r\n");
}

// ---------------------------------------------------------------------------
// The parameter file on another drive

TEST(Drive, AskedAtStartAndAgainAtExit) {
    Dialogue d;
    d.put("B/VORL.PAR", test::DEFAULT_PARAMETER_FILE);
    d.put("SELECT.EXE", "");
    // The answers in order: the drive at the start in small letters, the banner's pause, the menu
    // choice, and the drive again at exit in capitals. Both forms of the letter are accepted.
    d.run({"b", "", "9", "B"});
    EXPECT_EQ(d.exit_status, EXIT_STATUS_MENU_EXIT) << d.session->fatal_message;
    EXPECT_EQ(d.unread_input(), 0u);
    ASSERT_EQ(d.screens.size(), 5u);  // question, banner, menu, question, the end

    EXPECT_EQ(Dialogue::row(d.screens[0], 2), "  DISK LOCATION OF VORL.PAR (A,B,C,D,E) ?");
    expect_screen(d.screens[1], banner_rows("QUENBROOK FILTER DESIGN PACKAGE"));
    // At exit the question follows the typed choice; the screen scrolls.
    EXPECT_EQ(Dialogue::row(d.screens[3], 21), "OPTION DESIRED =9");
    EXPECT_EQ(Dialogue::row(d.screens[3], 24), "  DISK LOCATION OF VORL.PAR (A,B,C,D,E) ?");

    EXPECT_EQ(d.read("B/VORL.PAR"), test::DEFAULT_PARAMETER_FILE);
    // The file must be updated where it was found, not copied to the default place.
    EXPECT_FALSE(d.has("VORL.PAR"));
    EXPECT_EQ(d.read("HI.BAT"), padded("SELECT.EXE", 40) + "\r\nHI.BAT\r\n");
}

TEST(Drive, WrongAnswersRepeatTheQuestion) {
    Dialogue d;
    d.put("B/VORL.PAR", test::DEFAULT_PARAMETER_FILE);
    d.put("SELECT.EXE", "");
    // Three kinds of wrong answer: a letter outside A to E, a digit and an empty line. Each screen
    // is taken while the program waits, so the answer with index k first shows on screen k + 1.
    d.run({"F", "3", "", "b"});
    ASSERT_GE(d.screens.size(), 5u);
    EXPECT_EQ(Dialogue::row(d.screens[1], 2), "  DISK LOCATION OF VORL.PAR (A,B,C,D,E) ? F");
    EXPECT_EQ(Dialogue::row(d.screens[1], 3), "   A,B,C,D,E ONLY PLEASE :");
    EXPECT_EQ(Dialogue::row(d.screens[2], 3), "   A,B,C,D,E ONLY PLEASE :3");
    EXPECT_EQ(Dialogue::row(d.screens[2], 4), "   A,B,C,D,E ONLY PLEASE :");
    EXPECT_EQ(Dialogue::row(d.screens[3], 5), "   A,B,C,D,E ONLY PLEASE :");
    expect_screen(d.screens[4], banner_rows("QUENBROOK FILTER DESIGN PACKAGE"));
    EXPECT_EQ(d.read("B/VORL.PAR")[0], '1');
}

// ---------------------------------------------------------------------------
// End of input at every prompt of the start and the exit

struct EndOfInput {
    const char* name;
    bool parameters_on_b;
    std::vector<std::string> input;
    char flag;      // first byte of the parameter file afterwards
    bool batch;     // HI.BAT written (at start-up, leading to the selection)
};

class EndOfInputAt : public ::testing::TestWithParam<EndOfInput> {};

TEST_P(EndOfInputAt, EndsWithStatusThree) {
    const EndOfInput& c = GetParam();
    Dialogue d;
    d.put(c.parameters_on_b ? "B/VORL.PAR" : "VORL.PAR", test::DEFAULT_PARAMETER_FILE);
    d.put("SELECT.EXE", "");
    d.run(c.input);
    expect_end_of_input(d);
    EXPECT_EQ(d.read(c.parameters_on_b ? "B/VORL.PAR" : "VORL.PAR")[0], c.flag);
    EXPECT_EQ(d.has("HI.BAT"), c.batch);
    if (c.batch) {
        // This holds for the cases that typed 10 too: the input ends at the drive question, before
        // the batch for quitting replaces the one from start-up.
        EXPECT_EQ(d.read("HI.BAT"), padded("SELECT.EXE", 40) + "\r\nHI.BAT\r\n");
    }
}

// The name of each case becomes part of the test's name, so it must be unique and, for GoogleTest,
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Prompts, EndOfInputAt,
                         ::testing::Values(EndOfInput{"DriveAtStart", true, {}, '0', false},
                                           EndOfInput{"DriveRepeatAtStart", true, {"F"}, '0', false},
                                           EndOfInput{"Banner", false, {}, '1', true},
                                           EndOfInput{"Menu", false, {""}, '1', true},
                                           EndOfInput{"MenuAfterBadChoice", false, {"", "x"}, '1', true},
                                           EndOfInput{"DriveAtExit", true, {"b", "", "10"}, '1', true},
                                           EndOfInput{"DriveRepeatAtExit", true, {"b", "", "10", "9"}, '1', true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndOfInput, ProgramQuestionAtStart) {
    Dialogue d;
    d.put("VORL.PAR", test::DEFAULT_PARAMETER_FILE);  // SELECT.EXE is nowhere
    d.run({});
    expect_end_of_input(d);
    EXPECT_EQ(Dialogue::row(d.screens.at(0), 2), "  DISK LOCATION OF SELECT.EXE (A,B,C,D,E) ?");
    EXPECT_FALSE(d.has("HI.BAT"));
    // The parameter file was found, but its flag is still unset: start-up marks it and writes the
    // batch after the selection program has been located as well.
    EXPECT_EQ(d.read("VORL.PAR")[0], '0');
}

TEST(Fatal, BadParameterFileStopsWithStatusTwo) {
    // The X stands on the third line, where a number, the printer type, is expected. The run must
    // stop before the banner, so both answers stay unread and no batch is written.
    auto d = run_dialogue({"", "10"}, "0\r\nTITLE\r\nX\r\n2\r\nSELECT.EXE\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(d->exit_status, EXIT_STATUS_FILE_ERROR);
    EXPECT_NE(d->session->fatal_message.find("VORL.PAR"), std::string::npos);
    EXPECT_EQ(d->unread_input(), 2u);
    EXPECT_FALSE(d->has("HI.BAT"));
}

}  // namespace
}  // namespace pmfir
