// The one record of a run: everything the program keeps between stages.
// Every stage takes it by reference, so a test can run many sessions in one
// process.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "design/records.h"
#include "session/settings.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "session/plot_state.h"
#include "session/report_unit.h"

namespace pmfir {

// The process exit statuses of a run.
constexpr int EXIT_STATUS_MENU_EXIT = 0;     // left through the menus
constexpr int EXIT_STATUS_FILE_ERROR = 2;    // a file of the package could not be read or written
constexpr int EXIT_STATUS_END_OF_INPUT = 3;  // console input ended
constexpr int EXIT_STATUS_OUTPUT_LOST = 4;   // standard output lost: a full disk, closed, a pipe whose reader left

struct Session {
    Console console;
    FileSystem files;
    Settings settings;
    FilterSpec spec;
    DesignResult result;
    PenState pen;
    PlotState plot;
    ReportUnit unit = ReportUnit::CONSOLE;
    PrinterStream printer;
    LineState printer_line_state = LineState::LINE_FRESH;
    double pi = STARTUP_PI;
    std::int32_t post_design_choice = 0;
    // The process exit status when the run ends (EXIT_STATUS_...).
    int exit_status = EXIT_STATUS_MENU_EXIT;
    // One line for standard error when the run ends with a fatal error.
    std::string fatal_message;
};

}  // namespace pmfir
