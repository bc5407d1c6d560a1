// The warning screen of a design whose exchange did not converge, looked at
// while it waits for the user.
#include "report/convergence_warning.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "report/report_fixture.h"
#include "support/watch_waits.h"

namespace pmfir {
namespace {

// Runs body on a worker thread, its input from a pipe and its screens in
// snapshot mode into another; at every input wait k, while body is blocked
// reading, calls look(k) and then types line k. Input ends after the last
// line. Returns the number of waits.
std::size_t run_watching(Session& s, const std::function<void()>& body, const std::vector<std::string>& input,
                         const std::function<void(std::size_t)>& look) {
    return test::watch_waits(input, look, [&](int in_fd, int out_fd) {
               ConsoleIO& io = s.console.io;
               io.input = InputKind::Stream;
               io.in_fd = in_fd;
               io.presentation = PresentationKind::Snapshot;
               io.out_fd = out_fd;
               body();
           })
        .waits;
}

struct AtPause {
    std::array<std::string, SCREEN_ROWS> rows;
    std::array<std::array<std::uint8_t, SCREEN_COLS>, SCREEN_ROWS> attrs{};
    int row = -1;
    int col = -1;
};

AtPause snapshot_model(const Session& s) {
    AtPause at;
    const TextScreen& t = s.console.screen.text;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLS; ++c) {
            at.rows[static_cast<std::size_t>(r)].push_back(static_cast<char>(t.at(r, c).ch));
            at.attrs[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = t.at(r, c).attr;
        }
    }
    at.row = t.row;
    at.col = t.col;
    return at;
}

std::string padded(const std::string& s) { return s + std::string(SCREEN_COLS - s.size(), ' '); }

TEST(ConvergenceWarning, NoticeOnTheClearedScreenThenClearedAgain) {
    struct Case {
        const char* name;
        bool after_working;  // the road of a design: the working label left its line open
        int display_type;
        std::uint8_t brown;
    };
    for (const Case& c : {Case{"after the working label", true, DISPLAY_COLOUR, 0x68},
                          Case{"on a fresh line", false, DISPLAY_COLOUR, 0x68},
                          Case{"black and white", true, DISPLAY_BLACK_WHITE, 0x8F}}) {
        SCOPED_TRACE(c.name);
        auto s = test::make_session();
        s->console.display_type = c.display_type;
        set_screen_mode(s->console, TEXT_SCREEN);
        if (c.after_working) show_working(s->console);
        s->result.warning = 1;

        AtPause at;
        const std::size_t waits = run_watching(
            *s, [&] { show_convergence_warning(*s); }, {""}, [&](std::size_t) { at = snapshot_model(*s); });
        EXPECT_EQ(waits, 1u);
        EXPECT_FALSE(s->console.end_of_input);

        // An open line takes the fresh line's blank as text, so the heading
        // and its paint start one column further right.
        const int shift = c.after_working ? 1 : 0;
        const int paint_end = shift + 22 + 17 + 17;  // the blanks behind the heading keep the colour
        EXPECT_EQ(at.rows[1], padded(std::string(static_cast<std::size_t>(22 + shift), ' ') + "*** ATTENTION ***"));
        for (int col = 0; col < SCREEN_COLS; ++col) {
            const bool brown = col >= shift && col < paint_end;
            EXPECT_EQ(at.attrs[1][static_cast<std::size_t>(col)], brown ? c.brown : 0x0F) << "col " << col;
            EXPECT_EQ(at.attrs[2][static_cast<std::size_t>(col)], 0x0F) << "col " << col;
        }
        EXPECT_EQ(at.rows[2], padded(""));
        EXPECT_EQ(at.rows[3], padded(""));
        EXPECT_EQ(at.rows[4], padded("THE PROGRAM DID NOT CONVERGE IN 25 ITERATIONS."));
        EXPECT_EQ(at.rows[5], padded("NOTE THAT THE FILTER MAY STILL SATISFY YOUR SPECIFICATIONS"));
        EXPECT_EQ(at.rows[23], padded(" CR TO CONT "));
        EXPECT_EQ(at.row, PAUSE_ROW);
        EXPECT_EQ(at.col, 0);

        // Afterwards the screen is clear again.
        for (const std::string& row : test::screen_rows(*s)) EXPECT_EQ(row, "");
        EXPECT_EQ(s->console.screen.text.row, 1);
    }
}

TEST(ConvergenceWarning, ConvergedDesignOnlyClearsTheScreen) {
    auto s = test::make_session();
    s->console.display_type = DISPLAY_COLOUR;
    s->console.io.capture_screens = true;
    set_screen_mode(s->console, TEXT_SCREEN);
    write_record(s->console, " SOMETHING");
    s->console.io.script = {"never read"};
    s->result.warning = 0;
    show_convergence_warning(*s);
    EXPECT_TRUE(s->console.io.captured.empty());
    EXPECT_EQ(s->console.io.script_pos, 0u);
    for (const std::string& row : test::screen_rows(*s)) EXPECT_EQ(row, "");
}

}  // namespace
}  // namespace pmfir
