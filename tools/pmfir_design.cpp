// pmfir-design: designs a filter as pmfir's menus design it, from a
// specification on the command line or in a JSON file, or a whole batch of
// specifications on every core; with the menus' checks, the same engine and
// the same files, and no session (LAST.NAM, VORL.PAR, HI.BAT and PRN are
// never touched).
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "platform/termination.h"

#include "designer/batch.h"
#include "designer/command_line.h"
#include "designer/design_run.h"
#include "designer/exit_status.h"
#include "designer/outputs.h"
#include "designer/single_design.h"

int main(int argc, char** argv) {
    using namespace pmfir::designer;
    Problems problems;
    pmfir::ignore_write_signals();
    const CommandLine line = parse_command_line(argc, argv, problems);
    if (line.exit != pmfir::cli::GO_ON) return line.exit;
    if (!problems.empty()) return report_problems(problems, EXIT_USAGE);
    if (line.batch) return run_batch(line);
    return run_single_design(line);
}
