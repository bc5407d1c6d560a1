// pmfir-design's command line: a design from a type and its bands, or from
// a JSON specification file, or a batch of specifications; and the outputs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/outputs.h"
#include "designer/request.h"

namespace pmfir::designer {

struct CommandLine {
    // The status to end with at once (after --help, --version or a command
    // line CLI11 refuses, with what was shown), or pmfir::cli::GO_ON.
    int exit = -1;

    // A batch: SPECS.jsonl ("-" standard input) to OUT.jsonl ("-" or none:
    // standard output), on `jobs` threads (0: every core).
    bool batch = false;
    std::string batch_input;
    unsigned jobs = 0;

    // A single design: from the options, or from a JSON specification file
    // with the length, bits and engine of the options over its own.
    std::string spec_file;  // empty: the request comes from the options
    DesignRequest request;
    bool length_given = false;
    std::optional<Value> bits;
    std::optional<Engine> engine;

    OutputRequest output;
};

// Parses argv as every companion does (tools/cli/command_line.h): --help
// and --version shown, a command line CLI11 refuses told with the usage;
// then the values: each problem of an option's value (an option and what is
// wrong with it) added to problems.
CommandLine parse_command_line(int argc, char** argv, Problems& problems);

// A number as the console reads it (the program's free-form number grammar)
// from a whole option value; false for anything else.
bool parse_typed_number(std::string_view text, double& value);

// The filter type of a name or menu number ("lowpass", "1", ... "hilbert",
// "7"); 0 when it is none.
std::int32_t type_named(std::string_view name);

}  // namespace pmfir::designer
