// The line editor on any bytes, from a pipe as a stream or as a terminal
// (the first byte chooses): every line is bounded, the cursor stays on the
// screen, and the input always ends.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 60000) return 0;  // what a pipe holds at once
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    fcntl(fds[1], F_SETPIPE_SZ, 65536);
    const ssize_t n = write(fds[1], data + 1, size - 1);
    close(fds[1]);
    if (n != static_cast<ssize_t>(size - 1)) std::abort();

    auto io = std::make_unique<pmfir::ConsoleIO>();
    io->input = (data[0] & 1) != 0 ? pmfir::InputKind::Terminal : pmfir::InputKind::Stream;
    io->presentation = pmfir::PresentationKind::None;
    io->in_fd = fds[0];
    auto screen = std::make_unique<pmfir::ScreenModel>();
    std::string line;
    for (std::size_t lines = 0; lines <= size; ++lines) {
        if (pmfir::platform_read_line(*io, *screen, line) == pmfir::LineRead::EndOfInput) break;
        if (line.size() > 4096) std::abort();
        const pmfir::TextScreen& t = screen->text;
        if (t.row < 0 || t.row >= pmfir::SCREEN_ROWS || t.col < 0 || t.col >= pmfir::SCREEN_COLS) std::abort();
        if (lines == size) std::abort();  // more lines than bytes: the input never ends
    }
    close(fds[0]);
    return 0;
}
