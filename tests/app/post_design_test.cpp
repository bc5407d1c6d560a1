// The post-design menu: its layout, the choice as an integer, the menu shown
// again for every choice outside 1 to 8, and where each option leads, as
// scripted dialogues of the whole program after a lowpass design.
#include "app/post_design.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/dialogue.h"

namespace pmfir {
namespace {

using test::Dialogue;
using test::run_dialogue;

// Banner, lowpass at 8 kHz (0-1 kHz and 1.5-4 kHz, ripples 0.01 and 0.001),
// length 44, no change of specs, no quantization, no printer copy: the next
// wait is the post-design menu.
std::vector<std::string> design_then(const std::vector<std::string>& more) {
    std::vector<std::string> input = {"", "1", "8", "1", "1.5", ".01", ".001", "44", "n", "n", "n"};
    input.insert(input.end(), more.begin(), more.end());
    return input;
}
constexpr std::size_t FIRST_MENU = 11;  // the wait of the first post-design menu

void expect_end_of_input(const Dialogue& d) {
    EXPECT_EQ(d.exit_status, EXIT_STATUS_END_OF_INPUT);
    EXPECT_EQ(d.session->fatal_message, "pmfir: end of console input");
}

std::vector<std::string> menu_rows() {
    std::vector<std::string> rows(25);
    const std::vector<std::string> menu = {"ENTER CORRESPONDING NUMBER FOR",
                                           "INSTRUCTION DESIRED",
                                           "",
                                           " 1. CHANGE FILTER LENGTH",
                                           " 2. PLOT RESPONSES",
                                           " 3. DISPLAY FILTER COEFFICIENTS",
                                           " 4. OUTPUT FILTER COEFFICIENTS",
                                           " 5. QUANTIZE COEFFICIENTS",
                                           "",
                                           " 6. RETURN TO PARKS-McCLELLAN MAIN MENU",
                                           " 7. RETURN TO PROGRAM SELECTION MENU",
                                           " 8. QUIT (RETURN TO DOS)",
                                           "",
                                           "",
                                           " OPTION DESIRED ="};
    for (std::size_t k = 0; k < menu.size(); ++k) rows[2 + k] = menu[k];
    return rows;
}

void expect_menu(const std::string& screen) {
    const std::vector<std::string> rows = menu_rows();
    for (int r = 0; r < 25; ++r) EXPECT_EQ(Dialogue::row(screen, r), rows[static_cast<std::size_t>(r)]) << "row " << r;
}

TEST(PostDesignMenu, DispatchOfEveryChoice) {
    const std::vector<std::pair<std::int32_t, Stage>> cases = {
        {1, Stage::ChangeLength},           {2, Stage::PlotMenu},          {3, Stage::FullReport},
        {4, Stage::WriteFile},              {5, Stage::Quantize},          {6, Stage::MainMenu},
        {7, Stage::LeaveToSelection},       {8, Stage::Quit},              {0, Stage::PostDesignMenu},
        {9, Stage::PostDesignMenu},         {10, Stage::PostDesignMenu},   {-1, Stage::PostDesignMenu},
        {INT32_MAX, Stage::PostDesignMenu}, {INT32_MIN, Stage::PostDesignMenu},
    };
    for (const auto& [choice, stage] : cases) EXPECT_EQ(post_design_stage(choice), stage) << choice;
}

TEST(PostDesignMenu, ChoicesOutsideOneToEightShowTheMenuAgainAndEightPointSevenQuits) {
    const std::vector<std::string> others = {"9", "10", "0", "-3", "1e10", "0.5"};
    std::vector<std::string> more = others;
    more.push_back("8.7");
    more.push_back("never read");
    auto d = run_dialogue(design_then(more));
    EXPECT_EQ(d->exit_status, EXIT_STATUS_MENU_EXIT) << d->session->fatal_message;
    EXPECT_EQ(d->unread_input(), 1u);
    ASSERT_EQ(d->screens.size(), FIRST_MENU + others.size() + 2);
    // The same menu on a cleared screen every time.
    for (std::size_t k = 0; k <= others.size(); ++k) {
        SCOPED_TRACE("menu " + std::to_string(k));
        expect_menu(d->screens[FIRST_MENU + k]);
    }
    EXPECT_EQ(d->session->post_design_choice, 8);
    // Quit like main-menu option 10.
    EXPECT_EQ(d->read("HI.BAT"), "       \r\n");
    for (int r = 0; r < 25; ++r) EXPECT_EQ(d->model_row(r), std::string(80, ' ')) << "row " << r;
}

TEST(PostDesignMenu, TwoPointNineIsThePlotMenuAndSevenLeavesForTheSelection) {
    auto d = run_dialogue(design_then({"2.9", "4", "7"}));
    EXPECT_EQ(d->exit_status, EXIT_STATUS_MENU_EXIT) << d->session->fatal_message;
    EXPECT_EQ(d->unread_input(), 0u);
    ASSERT_EQ(d->screens.size(), FIRST_MENU + 4);
    // 2.9 opens the plot menu; its option 4 comes back to this menu.
    EXPECT_EQ(Dialogue::row(d->screens[FIRST_MENU + 1], 1), "** PLOT MENU **");
    expect_menu(d->screens[FIRST_MENU + 2]);
    EXPECT_EQ(d->session->post_design_choice, 7);
    // Like main-menu option 9.
    auto main_menu_nine = run_dialogue({"", "9"});
    EXPECT_EQ(d->read("HI.BAT"), main_menu_nine->read("HI.BAT"));
}

TEST(PostDesignMenu, ChangeLengthRedesignsAndReportsAgain) {
    auto d = run_dialogue(design_then({"1", "31", "n", "n"}));
    expect_end_of_input(*d);
    ASSERT_EQ(d->screens.size(), FIRST_MENU + 6);
    // The present length above the length prompt, then the report of the
    // new design and this menu again.
    const std::string& length_screen = d->screens[FIRST_MENU + 1];
    EXPECT_EQ(Dialogue::row(length_screen, 17), "PRESENT FILTER LENGTH =  44");
    EXPECT_EQ(Dialogue::row(d->screens[FIRST_MENU + 3], 8), "              FILTER LENGTH =  31");
    expect_menu(d->screens[FIRST_MENU + 4]);
    EXPECT_EQ(d->session->post_design_choice, 1);
    EXPECT_EQ(d->session->spec.length, 31);
    EXPECT_EQ(d->session->result.half_length, 16);
    // The edges are in kilohertz again.
    EXPECT_EQ(d->session->spec.edges[3], 1.5f);
}

TEST(PostDesignMenu, QuantizationIsReportedAndComesBack) {
    auto d = run_dialogue(design_then({"5", "8", "n"}));
    expect_end_of_input(*d);
    ASSERT_EQ(d->screens.size(), FIRST_MENU + 5);
    EXPECT_EQ(Dialogue::row(d->screens[FIRST_MENU + 1], 17), "NUMBER OF BITS FOR QUANTIZATION (4-16) =");
    EXPECT_EQ(Dialogue::row(d->screens[FIRST_MENU + 2], 3), "            *** CHARACTERISTICS OF DESIGNED FILTER ***");
    expect_menu(d->screens[FIRST_MENU + 3]);
    EXPECT_EQ(d->session->result.is_quantized, 1);
    EXPECT_EQ(d->session->result.quantization_bits, 8);
}

TEST(PostDesignMenu, AfterAPrinterCopyTheMenuAndTheReportAreOnTheScreenAgain) {
    // Option 3, both pauses, a printer copy, option 3 again.
    auto d = run_dialogue(design_then({"3", "", "", "y", "3"}));
    expect_end_of_input(*d);
    ASSERT_EQ(d->screens.size(), FIRST_MENU + 7);
    const std::string copy = d->read("PRN");
    EXPECT_EQ(copy.substr(0, 3), "\r\n\f");
    EXPECT_EQ(copy.back(), '\f');
    // The menu one row lower: the copy's warning steps left a line owed.
    EXPECT_EQ(Dialogue::row(d->screens[FIRST_MENU + 4], 3), "ENTER CORRESPONDING NUMBER FOR");
    // Option 3 shows the report on the screen again, and prints nothing.
    EXPECT_EQ(Dialogue::row(d->screens[FIRST_MENU + 5], 1), std::string(79, '*'));
    EXPECT_EQ(d->read("PRN"), copy);
    EXPECT_EQ(d->session->unit, ReportUnit::CONSOLE);
}

TEST(PostDesignMenu, SixGoesToTheMainMenuWithTheDesignKept) {
    auto d = run_dialogue(design_then({"6"}));
    expect_end_of_input(*d);
    ASSERT_EQ(d->screens.size(), FIRST_MENU + 3);
    EXPECT_EQ(Dialogue::row(d->screens[FIRST_MENU + 1], 2), "    ***  PARKS-McCLELLAN MAIN MENU  ***");
    EXPECT_EQ(d->session->spec.length, 44);
    EXPECT_EQ(d->session->result.half_length, 22);
}

TEST(PostDesignMenu, SetsTheEdgeCountAndTheConsole) {
    Session s;
    s.console.io.input = InputKind::Script;
    s.console.io.script = {"6"};
    s.spec.band_count = 3;
    s.spec.edge_count = 0;
    s.unit = ReportUnit::PRINTER;
    EXPECT_EQ(post_design_menu(s), Stage::MainMenu);
    EXPECT_EQ(s.spec.edge_count, 6);
    EXPECT_EQ(s.unit, ReportUnit::CONSOLE);
    EXPECT_EQ(s.post_design_choice, 6);
}

}  // namespace
}  // namespace pmfir
