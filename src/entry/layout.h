// Screen pieces and messages shared by the specification entries and the
// length stage.
#pragma once

#include <string_view>

#include "checks/spec_checks.h"
#include "console/console.h"

namespace pmfir {

// The prompt that shows nothing and leaves the line open, so that the next
// prompt on the line is preceded by one more blank.
inline constexpr std::string_view ONE_BLANK_PROMPT = " \\";

// A completed line holding `text` (a record with a blank control character).
void write_line(Console& console, std::string_view text);

// An empty line, "INVALID INPUT: RE-ENTER", two empty lines.
void show_invalid_input(Console& console);

// An empty line, "ENTER FILTER CUTOFF FREQUENCIES", an empty line.
void show_cutoff_header(Console& console);

// A line of two blanks, then an empty line: between the last band edge and
// the first ripple prompt.
void show_ripple_separator(Console& console);

}  // namespace pmfir
