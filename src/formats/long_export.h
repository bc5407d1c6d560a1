// The exports of a design of the long-filter engine: its taps in double
// precision as text, CSV, a C header and JSON, each tap the shortest decimal
// that reads back as the same double, with the engine's account of the
// design (converged or not, the optimality gap, the iterations, the error in
// every band); and its report's text. The coefficient file and the COE file
// hold the package's single-precision designs only.
#pragma once

#include <string>
#include <string_view>

#include "design/long/long_design.h"
#include "design/records.h"
#include "formats/export_formats.h"

namespace pmfir::exporter {

// The design of `spec` (the package's form, edges in kHz) as the long
// engine returned it, in a format; false with the problem for a format that
// holds the package's designs only (coe). c_name names the C header's
// definitions (a C identifier).
bool long_design_text(const FilterSpec& spec, const longfir::LongResult& result, ExportFormat format,
                      std::string_view c_name, std::string& text, std::string& problem);

// The JSON object: pretty-printed and ended by a line end, or on one line
// without one (a batch's line).
std::string long_design_json(const FilterSpec& spec, const longfir::LongResult& result, bool one_line);

// The report: the specification, the engine's account and the taps.
std::string long_report_text(const FilterSpec& spec, const longfir::LongResult& result);

}  // namespace pmfir::exporter
