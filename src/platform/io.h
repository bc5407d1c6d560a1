// Console input sources and the presentations that mirror the screen model
// onto the real output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/signals.h"

namespace pmfir {

enum class InputKind {
    Script,    // lines given in ConsoleIO::script (tests)
    Stream,    // bytes from in_fd (a pipe or a file)
    Terminal,  // in_fd is a terminal in non-canonical mode without echo
};

enum class PresentationKind {
    None,      // nothing is shown (tests read the model)
    Snapshot,  // 25 text lines and a form-feed line at every input wait
    Terminal,  // the interactive terminal (alternate screen, colours)
};

struct TerminalState;  // the interactive terminal's saved modes and last frame

struct ConsoleIO {
    InputKind input = InputKind::Script;
    PresentationKind presentation = PresentationKind::None;

    std::vector<std::string> script;  // InputKind::Script
    std::size_t script_pos = 0;

    int in_fd = 0;
    int out_fd = 1;
    std::string in_buffer;  // bytes read from in_fd, not yet consumed
    bool in_eof = false;
    // The error that lost the output (a full disk, a pipe whose reader left,
    // an output the program was started without), 0 while it works. Once it
    // is lost the console input ends: the run stops as at the end of input.
    int out_error = 0;
    // The last line ended with CR: a LF right after it belongs to the same
    // line end (streams and scripts; at a terminal CR and LF each end a line).
    bool after_cr = false;

    // Tests: the snapshot text of the screen at every input wait, and once
    // more at the end of the run (present_final).
    bool capture_screens = false;
    std::vector<std::string> captured;

    std::shared_ptr<TerminalState> terminal;

    // A hint the terminal presentation shows on the window's last row, over
    // the screen, until the next line is typed (then it is cleared). The
    // model does not hold it; other presentations do not show it.
    std::string notice;
};

enum class LineRead { Line, EndOfInput };

// Reads one line of console input. The screen is presented first (this is the
// wait for input). The line is echoed into the model as typed input would be:
// its characters at the cursor, Backspace (BS or DEL) erasing the last one,
// and Enter moving the cursor to the start of the next line (CR LF). The
// returned line holds neither the line end nor erased characters. At end of
// input (end of file, Ctrl-C, a terminating signal) returns EndOfInput.
//
// Every input kind goes through the same line editor: bytes other than BS,
// DEL, CR and LF are taken and echoed as they are (tty_put_glyph, no control
// interpretation); CR or LF ends the line (a stream's CR LF is one line end);
// a last line without a line end is still a line. Script entries are read as
// if each were followed by LF.
// At a terminal, Ctrl-C, and Ctrl-D on an empty line, end the input; the
// escape sequences of keys without a character (arrows, function keys, Home,
// End, Delete) are ignored as whole sequences, while a lone ESC is typed.
LineRead platform_read_line(ConsoleIO& io, ScreenModel& screen, std::string& line);

// Mirrors the model onto the output now (the "WORKING" indicator).
void present(ConsoleIO& io, const ScreenModel& screen);

// The last presentation when the program ends (snapshot mode writes the
// screen once more); the terminal is restored afterwards by close_console_io.
void present_final(ConsoleIO& io, const ScreenModel& screen);

// The screen as snapshot mode writes it: 25 lines of the characters of rows
// 0-24 (trailing blanks removed; on the graphics screen console text and the
// plot's lettering show as their characters, every other cell as the braille
// character of its 8x8 dots), each ended by LF, then a line holding a single
// form feed.
std::string snapshot_text(const ScreenModel& screen);

// Sets up console I/O for the real program: standard input and output,
// choosing the input kind and presentation from what they are connected to
// (a terminal on both: Terminal input and presentation; only the output a
// terminal: Stream input, Terminal presentation; output not a terminal:
// Snapshot presentation, Stream input, a terminal on the input keeping its
// own line editing). Installs the signal handlers: SIGINT, SIGTERM and SIGHUP
// end the input; with the terminal presentation, fatal signals restore the
// terminal before the program dies of them, and Ctrl-Z (SIGTSTP) gives the
// terminal back, stops the program, and redraws the screen when it goes on.
ConsoleIO open_console_io();

// Restores the terminal (modes, cursor, attributes, main screen). Safe to
// call more than once.
void close_console_io(ConsoleIO& io);

}  // namespace pmfir
