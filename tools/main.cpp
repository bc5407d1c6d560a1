// pmfir: the interactive FIR filter design program.
#include <cstdio>
#include <memory>

#include "app/app.h"
#include "platform/io.h"

int main() {
    auto session = std::make_unique<pmfir::Session>();
    session->console.io = pmfir::open_console_io();
    const int status = pmfir::main_loop(*session);
    pmfir::present_final(session->console.io, session->console.screen);
    pmfir::close_console_io(session->console.io);
    if (!session->fatal_message.empty()) std::fprintf(stderr, "%s\n", session->fatal_message.c_str());
    // The last screen that could not be written is lost output too.
    if (const int err = session->console.io.out_error; err != 0 && session->fatal_message.empty()) {
        std::fprintf(stderr, "%s\n", pmfir::output_lost_message(err).c_str());
        return pmfir::EXIT_STATUS_OUTPUT_LOST;
    }
    return status;
}
