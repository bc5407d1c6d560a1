/*
 * Latches one process-wide signal number that callers poll; nothing here resets it.
 */
#include "platform/termination.h"

#include <csignal>

namespace pmfir {

namespace {
volatile std::sig_atomic_t g_terminating = 0;
}  // namespace

int terminating_signal() { return static_cast<int>(g_terminating); }

void note_terminating(int sig) {
    // SIGINT (2) followed by SIGTERM (15) leaves 2.
    if (g_terminating == 0) g_terminating = sig;
}

void ignore_write_signals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace pmfir
