// The built program in a real terminal (a detached tmux session on its own
// server socket) on the road of the plots: a lowpass design, the plot menu,
// a log-magnitude picture, its hard copy, the response at 1 kHz, back through
// the menus and quit; then the printer file and the terminal as the shell
// had it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/tmux_session.h"
#include "plot/hard_copy.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

TEST(PlotRoad, LogMagnitudeHardCopyAndResponseAtAFrequency) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    TempDir ws;
    write_package_files(ws);  // colour display, printer type 1

    const Tmux tmux("pmfir-plot-e2e");
    ASSERT_TRUE(tmux.start_program(ws.path)) << "tmux did not start";

    std::vector<Step> steps = LOWPASS_TO_PLOT_MENU;
    steps.insert(steps.end(), {
        {"** PLOT MENU **", "2"},                      // log magnitude
        {"HARD COPY ? (Y OR N)", "Y"},                 // the question is erased before the dump
        {"DO YOU WANT AN EXPLODED VIEW ? (Y OR N)", "E"},
        {"TO EVALUATE H(F) =", "1"},
        {"AT F=    1.000 (KH\\)", ""},                 // the answer is read and ignored
        {"HARD COPY ? (Y OR N)", "N"},                 // asked again after the evaluation
        {"DO YOU WANT AN EXPLODED VIEW ? (Y OR N)", "N"},
        {"** PLOT MENU **", "4"},
        {"INSTRUCTION DESIRED", "8"},                  // quit
    });
    for (const Step& step : steps) {
        ASSERT_TRUE(tmux.wait_for(step.wait_for)) << "waiting for " << step.wait_for << "\n" << tmux.screen();
        if (std::string(step.wait_for) == "** PLOT MENU **") {
            EXPECT_EQ(tmux.alternate_on(), "1\n");
        }
        if (std::string(step.wait_for) == "AT F=    1.000 (KH\\)") {
            // The lowpass passes 1 kHz, its passband edge, within its ripple.
            const std::string shown = tmux.screen();
            const std::size_t at = shown.find("H(F) = ");
            ASSERT_NE(at, std::string::npos) << shown;
            const double h = std::stod(shown.substr(at + 7, 8));
            EXPECT_NEAR(h, 1.0, 0.02) << shown;
        }
        tmux.type(step.line);
    }
    ASSERT_TRUE(tmux.wait_for("STATUS=")) << tmux.screen();

    const std::string after = tmux.screen();
    EXPECT_NE(after.find("STATUS=0"), std::string::npos) << after;
    EXPECT_NE(after.find("BEFORE-PMFIR"), std::string::npos) << after;  // the shell's own screen is back
    EXPECT_EQ(after.find("PLOT MENU"), std::string::npos) << after;
    EXPECT_EQ(tmux.alternate_on(), "0\n");

    // One type-1 dump and no report copy: the start and end sequences of the
    // command set, 25 bands of 650 bytes, and a picture in them.
    const std::string prn = read_file(ws.file("PRN"));
    ASSERT_EQ(prn.size(), HARD_COPY_SIZE_1);
    EXPECT_EQ(prn.substr(0, 3), "\x1b\x41\x08");
    EXPECT_EQ(prn.substr(prn.size() - 7), std::string("\x1b\x41\x38\n\n\x1b\x40"));
    std::size_t set_columns = 0;
    for (int band = 0; band < 25; ++band) {
        const std::size_t start = 19 + static_cast<std::size_t>(band) * 650;
        EXPECT_EQ(prn.substr(start, 9), std::string("     \x1b\x4e\x80\x02")) << band;
        EXPECT_EQ(prn[start + 649], '\n') << band;
        const std::string columns = prn.substr(start + 9, 640);
        set_columns += static_cast<std::size_t>(std::count_if(columns.begin(), columns.end(), [](char c) { return c != 0; }));
    }
    EXPECT_GT(set_columns, 640u);  // at least the frame and the curve
    // The question was erased before the copy: the top band holds no text.
    const std::string top_band = prn.substr(19 + 9, 30 * 8);
    EXPECT_EQ(std::count(top_band.begin(), top_band.end(), '\0'), static_cast<std::ptrdiff_t>(top_band.size()));
}

}  // namespace
}  // namespace pmfir::test
