/*
 * Passes designs of the long-filter engine to the exporter, which builds the text, the one-line
 * JSON and the report.
 */
#include "designer/long_outputs.h"

#include "formats/long_export.h"

namespace pmfir::designer {

bool long_design_text(const Designed& d, OutputFormat format, const std::string& c_name, std::string& text,
                      std::string& problem) {
    // Refused before the conversion below, because export_format would turn flt into plain text
    // without a complaint.
    if (format == OutputFormat::Flt) {
        problem = "the coefficient file holds the package's designs of 3 to 130 taps in single precision; "
                  "a design of the long-filter engine goes to txt, csv, json or c";
        return false;
    }
    return exporter::long_design_text(d.spec, d.long_result, export_format(format), c_name, text, problem);
}

std::string long_design_json_line(const Designed& d) {
    return exporter::long_design_json(d.spec, d.long_result, true);
}

std::string long_report_text(const Designed& d) { return exporter::long_report_text(d.spec, d.long_result); }

}  // namespace pmfir::designer
