// Terminal redraws: the whole screen, and the update after one typed
// character, on the text screen and over a picture in each of its frames;
// the snapshot text of a full screen.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/io.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace {

using namespace pmfir;

// A busy text screen: every cell written, rows painted in the program's colours.
ScreenModel busy_screen() {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_TEXT_COLOUR);
    const std::uint8_t colours[] = {0x0F, 0x0B, 0x68, 0x58, 0xC8, 0x28};
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        move_cursor(s, r, 0);
        fill_row_attribute(s, colours[r % 6]);
        for (int c = 0; c < SCREEN_COLS - 1; ++c) tty_write(s, static_cast<unsigned char>('!' + (r + c) % 90));
    }
    move_cursor(s, 5, 17);
    return s;
}

// The whole screen brought to a terminal that shows nothing of it yet, again
// and again; counts the bytes of one redraw.
void redraw_whole(benchmark::State& state, const ScreenModel& s, TerminalState& t) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        invalidate_terminal_frame(t);
        const std::string out = terminal_update(t, s);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_TerminalFullRedraw(benchmark::State& state) {
    const ScreenModel s = busy_screen();
    TerminalState t;
    redraw_whole(state, s, t);
}
BENCHMARK(BM_TerminalFullRedraw);

// A character typed at (row, col) again and again, each time brought to the
// terminal that shows the screen; counts the bytes of one update.
void type_one_cell(benchmark::State& state, ScreenModel& s, TerminalState& t, int row, int col) {
    terminal_update(t, s);
    std::size_t bytes = 0;
    unsigned char c = 'a';
    for (auto _ : state) {
        move_cursor(s, row, col);
        tty_put_glyph(s, c);
        c = c == 'z' ? 'a' : static_cast<unsigned char>(c + 1);
        const std::string out = terminal_update(t, s);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_TerminalOneCellRedraw(benchmark::State& state) {
    ScreenModel s = busy_screen();
    TerminalState t;
    type_one_cell(state, s, t, 5, 17);
}
BENCHMARK(BM_TerminalOneCellRedraw);

// A picture-like graphics screen: a curve over the whole width, a frame, and
// lettering where the plots put theirs.
ScreenModel picture_screen() {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    for (int x = 0; x < CANVAS_WIDTH; ++x) s.canvas.set(x, (x * 7) % CANVAS_HEIGHT, 1);
    for (int x = 146; x <= 498; ++x) {
        s.canvas.set(x, 38, 1);
        s.canvas.set(x, 182, 1);
    }
    const char* numbers[] = {"1.2", "1.0", "0.8", "0.6", "0.4", "0.2", "0.0"};
    for (int k = 0; k < 7; ++k) add_lettering(s, {numbers[k], 85, 36 + 24 * k, 106, 43 + 24 * k, false});
    add_lettering(s, {"MAGNITUDE RESPONSE", 194, 19, 442, 33, false});
    add_lettering(s, {"FREQUENCY IN KILOHERTZ", 244, 193, 398, 200, false});
    return s;
}

// One typed character over a picture: braille at 80x25 (0) and 160x50 (1),
// and over a sixel image (2), where only the character goes out.
void BM_GraphicsOneCellRedraw(benchmark::State& state) {
    ScreenModel s = picture_screen();
    TerminalState t;
    t.rows = state.range(0) == 1 ? 50 : 25;
    t.cols = state.range(0) == 1 ? 160 : 80;
    t.sixel_supported = state.range(0) == 2;
    type_one_cell(state, s, t, 0, 30);
}
BENCHMARK(BM_GraphicsOneCellRedraw)->Arg(0)->Arg(1)->Arg(2);

// The whole picture sent as a sixel image at 80x25 of 8x16 cells (1) and
// twice as large at 160x50 (2).
void BM_SixelFullRedraw(benchmark::State& state) {
    const ScreenModel s = picture_screen();
    TerminalState t;
    t.sixel_supported = true;
    t.rows = 25 * static_cast<int>(state.range(0));
    t.cols = 80 * static_cast<int>(state.range(0));
    redraw_whole(state, s, t);
}
BENCHMARK(BM_SixelFullRedraw)->Arg(1)->Arg(2);

void BM_SnapshotText(benchmark::State& state) {
    const ScreenModel s = busy_screen();
    for (auto _ : state) {
        const std::string out = snapshot_text(s);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SnapshotText);

void BM_SnapshotGraphics(benchmark::State& state) {
    ScreenModel s;
    set_video_mode(s, VIDEO_MODE_GRAPHICS);
    for (int x = 0; x < CANVAS_WIDTH; ++x) s.canvas.set(x, (x * 7) % CANVAS_HEIGHT, 1);
    for (auto _ : state) {
        const std::string out = snapshot_text(s);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SnapshotGraphics);

}  // namespace
