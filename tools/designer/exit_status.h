// pmfir-design's exit statuses and its messages on standard error.
#pragma once

#include <string>

#include "designer/request.h"

namespace pmfir::designer {

constexpr int EXIT_DESIGNED = 0;
constexpr int EXIT_REFUSED = 1;      // a batch line refused; no length meets the specification; the design or format cannot be written
constexpr int EXIT_USAGE = 2;        // a wrong command line or specification: nothing written
constexpr int EXIT_NOT_WRITTEN = 3;  // an output could not be written

constexpr const char* PROGRAM = "pmfir-design";

// Each problem as a line "pmfir-design: WHERE: MESSAGE" on standard error;
// returns status.
int report_problems(const Problems& problems, int status);

// A line "pmfir-design: TEXT" on standard error.
void note(const std::string& text);

// Writes all of text to standard output and flushes it; false when it
// cannot.
bool write_standard_output(const std::string& text);

}  // namespace pmfir::designer
