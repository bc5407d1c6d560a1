// The built program in a real terminal: a detached tmux session on its own
// server socket. The banner in colour, the menu, option 10, and the terminal
// as the shell had it afterwards; a prompt's hint on the last row of the
// screen where it stands in a larger window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

TEST(Terminal, BannerColoursMenuAndRestoredTerminal) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    TempDir ws;
    write_package_files(ws);

    const Tmux tmux("pmfir-e2e");
    ASSERT_TRUE(tmux.start_program(ws.path)) << "tmux did not start";

    ASSERT_TRUE(tmux.wait_for("PARKS-McCLELLAN FIR FILTER DESIGN PROGRAM")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for("CR TO CONT")) << tmux.screen();
    EXPECT_EQ(tmux.alternate_on(), "1\n");

    // The pause label in dark grey (bright black) on green.
    const std::string coloured = tmux.screen(true);
    const std::size_t label = coloured.find(" CR TO CONT ");
    ASSERT_NE(label, std::string::npos) << coloured;
    const std::size_t line_start = coloured.rfind('\n', label) + 1;
    const std::string before_label = coloured.substr(line_start, label - line_start);
    bool green = false;
    bool dark_grey = false;
    for (std::size_t at = before_label.find("\x1b["); at != std::string::npos;
         at = before_label.find("\x1b[", at + 2)) {
        const std::size_t end = before_label.find('m', at);
        if (end == std::string::npos) break;
        const std::string params = ";" + before_label.substr(at + 2, end - at - 2) + ";";
        if (params.find(";42;") != std::string::npos) green = true;
        if (params.find(";90;") != std::string::npos) dark_grey = true;
        if (params == ";0;" || params == ";;") green = dark_grey = false;
    }
    EXPECT_TRUE(green) << before_label;
    EXPECT_TRUE(dark_grey) << before_label;

    tmux.type("");
    ASSERT_TRUE(tmux.wait_for("OPTION DESIRED =")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("PARKS-McCLELLAN MAIN MENU"), std::string::npos);
    tmux.type("10");
    ASSERT_TRUE(tmux.wait_for("STATUS=")) << tmux.screen();

    const std::string after = tmux.screen();
    EXPECT_NE(after.find("STATUS=0"), std::string::npos) << after;
    EXPECT_NE(after.find("BEFORE-PMFIR"), std::string::npos) << after;  // the shell's own screen is back
    EXPECT_EQ(after.find("MAIN MENU"), std::string::npos) << after;
    EXPECT_EQ(tmux.alternate_on(), "0\n");
    EXPECT_EQ(read_file(ws.file("HI.BAT")), "       \r\n");
    EXPECT_EQ(read_file(ws.file("VORL.PAR"))[0], '0');
}

TEST(Terminal, APromptsHintStandsOnTheScreensLastRowInTheMiddleOfALargerWindow) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    TempDir ws;
    write_package_files(ws);
    const Tmux tmux("pmfir-hint-e2e");
    ASSERT_TRUE(tmux.start_program(ws.path, 100, 30)) << "tmux did not start";  // the screen at row 2, column 10
    for (const auto& [wait_for, line] : {Step{"CR TO CONT", ""}, Step{"PARKS-McCLELLAN MAIN MENU", "1"},
                                         Step{"ENTER SAMPLING FREQUENCY (KHZ) =", "8"}}) {
        ASSERT_TRUE(tmux.wait_for(wait_for)) << tmux.screen();
        tmux.type(line);
    }
    const std::string hint = "Band edges in kHz: 0 to 4, the Nyquist frequency (half the sampling rate)";
    ASSERT_TRUE(tmux.wait_for(hint)) << tmux.screen();
    std::vector<std::string> rows;
    std::istringstream in(tmux.screen());
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    ASSERT_GE(rows.size(), 27u);
    EXPECT_EQ(rows[26], std::string(10, ' ') + hint) << tmux.screen();
    EXPECT_EQ(rows[9].substr(10), "PASSBAND CUTOFF FREQUENCY (KHZ) =") << tmux.screen();
}

}  // namespace
}  // namespace pmfir::test
