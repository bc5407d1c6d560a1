// The built program in a real terminal: a detached tmux session on its own
// server socket. The banner in colour, the menu, option 10, and the terminal
// as the shell had it afterwards.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace pmfir::test
