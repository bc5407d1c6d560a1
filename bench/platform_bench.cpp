// Terminal redraws: the whole screen, and the update after one typed
// character; the snapshot text of a full screen.
#include <benchmark/benchmark.h>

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

void BM_TerminalFullRedraw(benchmark::State& state) {
    const ScreenModel s = busy_screen();
    TerminalState t;
    std::size_t bytes = 0;
    for (auto _ : state) {
        invalidate_terminal_frame(t);
        const std::string out = terminal_update(t, s);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TerminalFullRedraw);

void BM_TerminalOneCellRedraw(benchmark::State& state) {
    ScreenModel s = busy_screen();
    TerminalState t;
    terminal_update(t, s);
    std::size_t bytes = 0;
    unsigned char c = 'a';
    for (auto _ : state) {
        move_cursor(s, 5, 17);
        tty_put_glyph(s, c);
        c = c == 'z' ? 'a' : static_cast<unsigned char>(c + 1);
        const std::string out = terminal_update(t, s);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TerminalOneCellRedraw);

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
