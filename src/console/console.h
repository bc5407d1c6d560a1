// Console records, line states, prompts and the dialogue operations, all on
// the screen model.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/io.h"
#include "platform/screen.h"

namespace pmfir {

enum class LineState { LINE_FRESH, LINE_OWED, LINE_OPEN };

constexpr int DISPLAY_BLACK_WHITE = 1;
constexpr int DISPLAY_COLOUR = 2;

constexpr int STYLE_NORMAL = 15;
constexpr int STYLE_CYAN = 45;
constexpr int STYLE_ON_MAGENTA = 27;
constexpr int STYLE_ON_BROWN = 30;
constexpr int STYLE_ON_MAGENTA_BLINK = 91;
constexpr int STYLE_ON_RED_BLINK = 90;
constexpr int STYLE_ON_GREEN = 28;
constexpr int STYLE_ON_RED = 26;

constexpr int PROMPT_SCAN_LIMIT = 72;
constexpr int PAUSE_ROW = 23;

struct Console {
    ScreenModel screen;
    ConsoleIO io;
    LineState line_state = LineState::LINE_FRESH;
    int graphics_active = 0;
    int display_type = 0;
    // The last value of every prompt of the program, by the prompt's key
    // (each place that asks has its own key, whatever its text).
    std::unordered_map<std::string, float> prompt_memory;
    // The one-line hint for the prompt of a memory key while it waits (empty
    // for none), shown by the terminal presentation only, over the screen's
    // last row and never in the model (ConsoleIO::notice). The program sets
    // it for the prompts a newcomer needs the units of.
    std::function<std::string(std::string_view memory_key)> prompt_hint;
    // Set when console input has ended; every read returns at once from then
    // on and every dialogue loop stops.
    bool end_of_input = false;
};

// How a record ends: completed (its line end comes when the next record
// begins) or left open (the next record continues the same line).
enum class RecordEnd { COMPLETE, LEAVE_OPEN };

// Line discipline: writes one output record (first character the control
// character) to the console.
void write_record(Console& console, std::string_view text, RecordEnd end = RecordEnd::COMPLETE);

// `count` empty records: the first ends a line left open (or writes a blank
// line), each further one writes a blank line.
void write_empty_line(Console& console, int count = 1);

// Reads one input line. Returns false (and sets end_of_input) at end of input.
bool read_line(Console& console, std::string& line);

int prompt_length(std::string_view prompt);
void print_prompt(Console& console, std::string_view prompt);
void print_prompt_and_integer(Console& console, std::string_view prompt, std::int32_t n);

// Shows the prompt and reads a number, silently asking again until one is
// given. memory_key names this prompt's memory of its last value (an empty
// item gives it back); an empty key uses the prompt text as the key. The
// memory holds what the prompt returned. The key's prompt_hint goes with
// every wait for the answer. At end of input returns 0.
float read_real(Console& console, std::string_view prompt, std::string_view memory_key);

// The first character of a line, y and n folded to upper case, blank for an
// empty line (and at end of input).
char read_answer(Console& console);

void show_default_answer(Console& console, char letter);
void paint_line(Console& console, int style);
// The selectors of set_screen_mode.
constexpr int TEXT_SCREEN = 0;      // the text screen, cleared
constexpr int GRAPHICS_SCREEN = 1;  // the graphics screen, cleared
void set_screen_mode(Console& console, int selector);
void move_cursor(Console& console, int row, int col);
void wait_for_return(Console& console);
// The label part of wait_for_return and show_working: the label in its style
// at the start of PAUSE_ROW, the rest of the row normal, the cursor at the
// start of the row and the line left open.
void show_status_label(Console& console, std::string_view label, int style);
void show_working(Console& console);

// The attribute paint_line gives a style word on a display type.
std::uint8_t style_attribute(int style, int display_type);

}  // namespace pmfir
