// A fresh plot canvas for tests that draw on it and read the dots back.
//
//     struct LineTest : test::CanvasFixture {};
//     TEST_F(LineTest, X) { draw_line(s, 0, 0, 4, 1); EXPECT_EQ(dots(), ...); }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "session/session.h"
#include "plot/raster.h"

namespace pmfir::test {

using Dots = std::set<std::pair<int, int>>;  // pixel positions (x, y)

struct CanvasFixture : ::testing::Test {
    std::unique_ptr<Session> session = std::make_unique<Session>();
    Session& s = *session;

    void SetUp() override { begin_plot(s); }

    // Every dot set on the canvas, as pixel positions (y up from the bottom).
    Dots dots() const {
        Dots out;
        for (int row = 0; row < CANVAS_HEIGHT; ++row)
            for (int column = 0; column < CANVAS_WIDTH; ++column)
                if (read_dot(s, column, row)) out.insert({column, CANVAS_HEIGHT - 1 - row});
        return out;
    }
};

}  // namespace pmfir::test
