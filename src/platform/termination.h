// What a program that only reads and writes files needs of the signals:
// whether a terminating signal (SIGINT, SIGTERM, SIGHUP) has come, the one
// flag the file functions and the readers consult to stop retrying, and
// the write signals ignored, so that a closed pipe or a full size limit is
// a status, not a death. Kept apart from the handlers and the terminal's
// restore (signals.h), so that such a program carries none of that.
#pragma once

namespace pmfir {

// The number of the signal that came; 0 when none came.
int terminating_signal();

// Records the signal (from a handler: async-signal-safe); the first stays.
void note_terminating(int sig);

// Ignores SIGPIPE and SIGXFSZ, so that a reader that went away or a file
// size limit makes a write fail (EPIPE, EFBIG) instead of ending the process.
void ignore_write_signals();

}  // namespace pmfir
