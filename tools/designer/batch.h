// A batch: one JSON specification a line in, one JSON object a line out, in
// input order — the design as pmfir-export's JSON writes it, or
// {"line": K, "error": "..."} for a line that is refused. The lines are
// designed on a pool of threads from a bounded window, so that memory stays
// bounded however long the input; a progress line goes to standard error
// when it is a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/command_line.h"

namespace pmfir::designer {

// Lines in flight at most, per thread, and their bytes at most in all.
constexpr std::size_t WINDOW_LINES_PER_JOB = 64;
constexpr std::size_t WINDOW_BYTES = std::size_t{16} << 20;

// The output line of one input line (number counted from 1), without its
// line end; refused is set when it is an error object.
std::string batch_line_output(std::string_view line, std::uint64_t number, bool too_long, bool& refused);

// Runs the batch of the command line; returns the exit status (1 when any
// line was refused).
int run_batch(const CommandLine& line);

}  // namespace pmfir::designer
