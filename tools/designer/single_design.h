// One design from the command line or a specification file, to its outputs.
#pragma once

#include "designer/command_line.h"

namespace pmfir::designer {

// Reads the specification file when one is named, checks the request,
// designs and writes every output; returns the exit status.
int run_single_design(const CommandLine& line);

}  // namespace pmfir::designer
