// The pieces of console I/O that its files share: the output and input
// primitives, the terminal's presentation and its replies. Only the platform
// floor's console files include this; everything else goes through io.h.
#pragma once

#include <string_view>

#include "platform/io.h"
#include "platform/terminal.h"

namespace pmfir {

// Writes all bytes to the output. An output that takes no more (any error, a
// pipe whose reader left included) is lost: out_error says why, nothing more
// is written, and the next wait for input ends the input.
void write_all(ConsoleIO& io, std::string_view bytes);

enum class InputWait {
    Bytes,    // bytes were appended to in_buffer
    Woken,    // a signal came (or the read was interrupted): look at the flags
    TimedOut,
    Ended,    // end of input, or an input that cannot be read; in_eof is set
};

// The one wait on the console input: polls in_fd and the signal wake-up pipe
// for up to `timeout_ms` milliseconds (-1: without limit) and reads what is
// there.
InputWait wait_for_input(ConsoleIO& io, int timeout_ms);

// The interactive terminal's state, made on first use.
TerminalState& terminal_of(ConsoleIO& io);

// Brings the terminal up to date with the model, after looking at what the
// signals reported: a window size change or a return from a stop redraws
// everything.
void redraw_terminal(ConsoleIO& io, const ScreenModel& screen);

// The screen at a wait for input (and at the end of the run).
void present_at_wait(ConsoleIO& io, const ScreenModel& screen);

// At start, with the terminal in the program's modes: asks for the cell size
// and the device attributes and waits a moment for the answers. A terminal
// that does not answer gets braille pictures.
void query_terminal(ConsoleIO& io, TerminalState& t);

// A reply that comes after the wait at start (a slow line) is no typing
// either: takes it out of in_buffer. What it says takes effect at the next
// redraw.
void take_late_replies(ConsoleIO& io, TerminalState& t);

}  // namespace pmfir
