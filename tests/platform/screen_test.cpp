/*
 * Checks teletype output at the bottom-right corner of the text screen.
 */
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace pmfir {
namespace {

TEST(TextScreen, TeletypeWrapsAndScrolls) {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_TEXT_COLOUR);
    move_cursor(s, 24, 79);
    tty_write(s, 'X');
    EXPECT_EQ(s.text.row, 24);
    EXPECT_EQ(s.text.col, 0);
    // Wrapping off row 24 scrolled everything up, so X moved to row 23.
    EXPECT_EQ(s.text.at(23, 79).ch, 'X');
}

}  // namespace
}  // namespace pmfir
