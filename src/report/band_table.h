// The band characteristics table: one column per band, in blocks of four
// bands, for the desired filter (before a design) and the designed one.
#pragma once

#include <array>
#include <cstdint>

#include "session/session.h"
#include "design/records.h"

namespace pmfir {

enum class BandTableMode { DESIRED, DESIGNED };

constexpr int BANDS_PER_ROW = 4;

// Per-band deviations, indexed from 1 like the records.
using BandDeviations = std::array<double, MAX_BANDS + 1>;

// Names the filter on the current ReportUnit, followed by an empty line.
// selector 1 to 4: the type's name from the name table and " FILTER";
// 5 MULTIBAND FILTER; 6 DIFFERENTIATOR; 7 HILBERT TRANSFORMER. Any other
// selector writes an empty line in place of the name.
void write_type_name_line(Session& session, std::int32_t selector);

// The selector the full report names the filter by: the type for types 1 to
// 5, otherwise the response kind (2 differentiator, 3 Hilbert transformer);
// the type itself when the response kind is neither.
std::int32_t report_name_selector(const FilterSpec& spec);

// The nominal ripples widened to double precision: the deviations of the
// DESIRED table.
BandDeviations nominal_deviations(const FilterSpec& spec);

// Prints the table of session.spec to the current ReportUnit: on the console
// first the head (name line, length, sampling frequency), then every block.
// DESIRED leaves out the measured rows. A differentiator (response kind 2)
// shows its slope and single percentage rows and no decibel row. Returns to
// the caller, which goes on with its own next step.
void print_band_table(Session& session, BandTableMode mode, const BandDeviations& deviations);

}  // namespace pmfir
