// A console on a cleared colour text screen with scripted input, and ways to
// read the screen model back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "console/console.h"

namespace pmfir::test {

struct ConsoleFixture : ::testing::Test {
    Console c;

    void SetUp() override {
        c = Console{};
        c.io.input = InputKind::Script;
        c.display_type = DISPLAY_COLOUR;
        set_screen_mode(c, TEXT_SCREEN);
    }

    void type(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) c.io.script.push_back(line);
    }
    std::size_t unread_lines() const { return c.io.script.size() - c.io.script_pos; }

    // The characters of a row, trailing blanks removed.
    std::string row(int r) const {
        std::string s;
        for (int col = 0; col < SCREEN_COLS; ++col) s += static_cast<char>(c.screen.text.at(r, col).ch);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    std::uint8_t attr(int r, int col) const { return c.screen.text.at(r, col).attr; }
    int cursor_row() const { return c.screen.text.row; }
    int cursor_col() const { return c.screen.text.col; }
};

}  // namespace pmfir::test
