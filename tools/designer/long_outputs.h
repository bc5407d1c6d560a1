// The outputs of a design of the long-filter engine: its taps in double
// precision as text, CSV, a C header and JSON, each tap the shortest
// decimal that reads back as the same double, with the engine's account of
// the design (converged or not, the optimality gap, the iterations, the
// error in every band); and its report's text. The coefficient file and the
// COE file hold the package's single-precision designs only.
#pragma once

#include <string>

#include "designer/design_run.h"
#include "designer/outputs.h"

namespace pmfir::designer {

// The design in a format; false with the problem when the format is not one
// the long engine writes (flt, coe).
bool long_design_text(const Designed& design, OutputFormat format, const std::string& c_name, std::string& text,
                      std::string& problem);

// The JSON object on one line, for a batch.
std::string long_design_json_line(const Designed& design);

// The report: the specification, the engine's account and the taps.
std::string long_report_text(const Designed& design);

}  // namespace pmfir::designer
