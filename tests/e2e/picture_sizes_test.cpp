// The built program's pictures in a real terminal without sixel graphics (a
// detached tmux session) at several window sizes: braille at 80x25 or at
// 160x50 where the window has room, the titles, axis titles and numbers as
// text, the prompt in consecutive cells, the screen in the middle of the
// window; a window made larger while the picture is shown gets the larger
// picture; the terminal as the shell had it afterwards.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> out;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The row and the column (in characters) where text first stands; -1 when
// it does not.
struct Place {
    int row = -1;
    int col = -1;
};
Place place_of(const std::vector<std::string>& rows, const std::string& text) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t at = rows[r].find(text);
        if (at == std::string::npos) continue;
        int col = 0;
        for (std::size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(rows[r][i]) & 0xC0) != 0x80) ++col;
        return {static_cast<int>(r), col};
    }
    return {};
}

// Checks a magnitude picture with the hard copy question in a window of
// cols x rows.
void expect_picture(const Tmux& tmux, int cols, int rows) {
    SCOPED_TRACE(testing::Message() << cols << "x" << rows);
    const bool wide = cols >= 160 && rows >= 50;
    const int frame_rows = wide ? 50 : 25;
    const int frame_cols = wide ? 160 : 80;
    const std::string screen = tmux.screen();
    const std::vector<std::string> lines = lines_of(screen);
    const Place question = place_of(lines, " HARD COPY ? (Y OR N)N");
    EXPECT_EQ(question.row, (rows - frame_rows) / 2) << screen;
    EXPECT_EQ(question.col, (cols - frame_cols) / 2) << screen;
    const Place title = place_of(lines, "MAGNITUDE RESPONSE");
    const Place axis = place_of(lines, "FREQUENCY IN KILOHERTZ");
    const Place first_number = place_of(lines, "0.000");
    EXPECT_GT(title.row, question.row) << screen;
    EXPECT_GT(first_number.row, title.row) << screen;
    EXPECT_GT(axis.row, first_number.row) << screen;
    EXPECT_GE(axis.row, question.row + frame_rows - 2) << screen;  // at the foot of the picture
    EXPECT_NE(screen.find("0.8000"), std::string::npos) << screen;  // 8 kHz: steps of 0.8 kHz to 4
    // The frame's left edge in braille: the left column of dots at 80x25,
    // the right one at 160x50 (the edge is canvas column 146).
    EXPECT_NE(screen.find(wide ? "\u28B8" : "\u2847"), std::string::npos) << screen;
}

TEST(PictureSizes, BraillePicturesReadAtEverySizeAndFollowTheWindow) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    struct Size {
        int cols, rows;
    };
    for (const Size size : {Size{80, 25}, Size{100, 30}, Size{160, 50}, Size{200, 60}}) {
        TempDir ws;
        write_package_files(ws);  // printer type 1: the hard copy question is asked
        // A server of its own for each size: the last one may still be
        // going away.
        const Tmux tmux("pmfir-sizes-e2e-" + std::to_string(size.cols));
        ASSERT_TRUE(tmux.start_program(ws.path, size.cols, size.rows)) << "tmux did not start";
        std::vector<Step> steps = LOWPASS_TO_PLOT_MENU;
        steps.push_back({"** PLOT MENU **", "1"});
        for (const auto& [wait_for, line] : steps) {
            ASSERT_TRUE(tmux.wait_for(wait_for)) << "waiting for " << wait_for << "\n" << tmux.screen();
            tmux.type(line);
        }
        ASSERT_TRUE(tmux.wait_for("HARD COPY ? (Y OR N)")) << tmux.screen();
        ASSERT_TRUE(tmux.wait_for("FREQUENCY IN KILOHERTZ")) << tmux.screen();
        expect_picture(tmux, size.cols, size.rows);

        if (size.cols == 80) {
            // Made larger, the window gets the 160x50 picture in its middle.
            tmux.run("resize-window -t pmfir -x 170 -y 52");
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (place_of(lines_of(tmux.screen()), " HARD COPY ? (Y OR N)N").row != 1 &&
                   std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            expect_picture(tmux, 170, 52);
        }

        for (const char* line : {"N", "N", "4", "8"}) tmux.type(line);
        ASSERT_TRUE(tmux.wait_for("STATUS=")) << tmux.screen();
        EXPECT_NE(tmux.screen().find("STATUS=0"), std::string::npos) << tmux.screen();
        EXPECT_EQ(tmux.alternate_on(), "0\n");
    }
}

}  // namespace
}  // namespace pmfir::test
