// The process's signals. A handler can reach nothing but process-wide data:
// the flags the input wait looks at, the self-pipe that wakes the wait, and
// what a fatal signal needs to give the terminal back.
#pragma once

#include <termios.h>

#include "platform/termination.h"

namespace pmfir {

// Installs the handlers once: SIGINT, SIGTERM and SIGHUP end the input (kept
// ignored when whoever started us ignored them); SIGWINCH and SIGCONT are
// noted for the next redraw; SIGTSTP (Ctrl-Z) gives the terminal back and
// stops the process until SIGCONT; fatal signals restore the terminal before the
// program dies of them. SIGPIPE and SIGXFSZ are ignored, so that a reader
// that went away or a file size limit makes the write fail instead.
void install_signal_handlers();

// ignore_write_signals() (termination.h) is part of install_signal_handlers,
// and all a companion program needs.

// The read end of the self-pipe every handler writes to (-1 when there is
// none); poll it beside the input and drain it when it is readable.
int signal_wake_fd();
void drain_signal_wake();

// terminating_signal() (termination.h) says whether a terminating signal
// came; the handlers here set it.

// True once after a window size change (SIGWINCH) or a return from a stop
// (SIGCONT); the flag is cleared by the call.
bool take_resized();
bool take_continued();

// What a fatal signal writes and sets to give the terminal back; armed while
// the terminal is in the program's modes.
void arm_terminal_restore(int out_fd, int tty_fd, bool restore_modes, const termios& modes);
void disarm_terminal_restore();

// The modes a return from a stop (Ctrl-Z, then fg) puts back at once.
void arm_terminal_resume(bool resume_modes, const termios& program_modes);

}  // namespace pmfir
