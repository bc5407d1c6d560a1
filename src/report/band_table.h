// The band characteristics table on the screen or the printer: one column
// per band, in blocks of four bands, for the desired filter (before a
// design) and the designed one. Its text is formats/report_text.h's.
#pragma once

#include <cstdint>

#include "formats/report_text.h"
#include "session/session.h"

namespace pmfir {

// Names the filter on the current ReportUnit (type_name_line), followed by
// an empty line.
void write_type_name_line(Session& session, std::int32_t selector);

// Prints the table of session.spec to the current ReportUnit: on the console
// first the head (name line, length, sampling frequency), then every block.
// DESIRED leaves out the measured rows. A differentiator (response kind 2)
// shows its slope and single percentage rows and no decibel row. Returns to
// the caller, which goes on with its own next step.
void print_band_table(Session& session, BandTableMode mode, const BandDeviations& deviations);

}  // namespace pmfir
