// A session on a cleared colour text screen with scripted input, running the
// stages of specification entry, length entry and design in-process (the
// main menu and everything after the design are outside these tests).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/stage.h"
#include "app/stage_table.h"
#include "session/session.h"
#include "platform/io.h"
#include "entry/final_check.h"
#include "entry/length.h"
#include "entry/opening.h"
#include "support/snapshot_rows.h"

namespace pmfir::test {

// Runs one stage of specification entry, length entry and design as the main
// loop runs it: its outcome, and the stage the app's stage table gives after
// it; false (the stage unchanged) for a stage of another floor.
inline bool run_entry_stage(Session& s, Stage& stage, Outcome& outcome) {
    switch (stage) {
    case Stage::SpecOpening: outcome = spec_opening(s); break;
    case Stage::EntryStart: outcome = entry_start(s); break;
    case Stage::FinalCheck: outcome = final_spec_check(s); break;
    case Stage::EstimateLength: outcome = estimate_length(s); break;
    case Stage::EnterLength: outcome = enter_length(s, LengthMode::FIRST_PASS); break;
    case Stage::ChangeLength: outcome = enter_length(s, LengthMode::CHANGE_LENGTH); break;
    case Stage::Design: outcome = run_design(s); break;
    default: return false;
    }
    stage = next_stage(stage, outcome).value_or(Stage::MainMenu);
    return true;
}

struct SpecSession {
    Session s;

    explicit SpecSession(std::int32_t type = LOWPASS) {
        s.spec.type = type;
        s.console.display_type = DISPLAY_COLOUR;
        s.console.io.input = InputKind::Script;
        s.console.io.presentation = PresentationKind::None;
        s.console.io.capture_screens = true;
        set_screen_mode(s.console, TEXT_SCREEN);
    }

    // Runs the stages from `from` on the input lines until a stage outside
    // this floor comes, or `stop` comes, or input ends (then Exit). Returns
    // that stage.
    Stage run(std::vector<std::string> input, Stage from = Stage::SpecOpening, Stage stop = Stage::Design) {
        ConsoleIO& io = s.console.io;
        io.script = std::move(input);
        io.script_pos = 0;
        io.captured.clear();
        Stage stage = from;
        Outcome outcome = Outcome::Done;
        int guard = 0;
        while (stage != stop && ++guard < 1000 && run_entry_stage(s, stage, outcome)) {
            if (s.console.end_of_input) {
                EXPECT_EQ(outcome, Outcome::EndOfInput) << "a stage went on after the input ended";
                stage = Stage::Exit;
            }
        }
        EXPECT_LT(guard, 1000) << "the stages loop";
        return stage;
    }

    std::size_t unread_input() const { return s.console.io.script.size() - s.console.io.script_pos; }

    // The screens at the input waits, as snapshot mode prints them.
    const std::vector<std::string>& screens() const { return s.console.io.captured; }

    // The 25 rows of a snapshot text, trailing blanks removed.
    static std::vector<std::string> rows_of(const std::string& snapshot) { return snapshot_rows(snapshot); }

    // The rows of the screen model now.
    std::vector<std::string> rows() const { return rows_of(snapshot_text(s.console.screen)); }

    // The n rows that end with the last non-blank row of the screen at input
    // wait k (the one holding the prompt being answered), or of the screen
    // now when k is past the waits.
    std::vector<std::string> tail(std::size_t k, int n) const {
        const std::vector<std::string> all = k < screens().size() ? rows_of(screens()[k]) : rows();
        int last = SCREEN_ROWS - 1;
        while (last > 0 && all[static_cast<std::size_t>(last)].empty()) --last;
        const int first = std::max(0, last - n + 1);
        return {all.begin() + first, all.begin() + last + 1};
    }

    // The tail of the screen now (after the input ended).
    std::vector<std::string> tail(int n) const { return tail(static_cast<std::size_t>(-1), n); }

    std::uint8_t attr(int row, int col) const { return s.console.screen.text.at(row, col).attr; }
    int cursor_row() const { return s.console.screen.text.row; }

    // The row of the screen now holding `text` at its start, or -1.
    int row_starting(const std::string& text) const {
        const std::vector<std::string> all = rows();
        for (int r = SCREEN_ROWS - 1; r >= 0; --r) {
            if (all[static_cast<std::size_t>(r)].rfind(text, 0) == 0) return r;
        }
        return -1;
    }
};

using Rows = std::vector<std::string>;

}  // namespace pmfir::test
