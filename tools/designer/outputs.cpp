/*
 * Converts a design to the text of an output format and guards the names under which outputs are
 * written. Designs of the package's engine first become a coefficient file text, which the export
 * reads back, while long-engine designs branch off to their own writers. Format names and file
 * extensions are resolved here too.
 */
#include "designer/outputs.h"

#include <nlohmann/json.hpp>

#include "designer/design_run.h"
#include "designer/long_outputs.h"
#include "formats/export_design.h"
#include "formats/export_formats.h"
#include "formats/coefficient_file.h"
#include "files/package_link.h"
#include "platform/files.h"

namespace pmfir::designer {

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string extension(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::size_t point = file.rfind('.');
    // A point before the last slash belongs to a directory: "out.d/taps" has no extension, while
    // "out.d/taps.CSV" gives ".csv".
    if (point == std::string::npos || (slash != std::string::npos && point < slash)) return {};
    return lower(file.substr(point));
}

// The package's own names as a workspace made by pmfir-workspace has them.
Settings package_settings() {
    Settings s;
    s.program_names[SELECTION_PROGRAM] = "SELECT.EXE";
    s.program_names[DESIGN_PROGRAM] = "PMFIR.EXE";
    return s;
}

}  // namespace

exporter::ExportFormat export_format(OutputFormat f) {
    switch (f) {
    case OutputFormat::Csv: return exporter::ExportFormat::Csv;
    case OutputFormat::Json: return exporter::ExportFormat::Json;
    case OutputFormat::C: return exporter::ExportFormat::CHeader;
    case OutputFormat::Coe: return exporter::ExportFormat::Coe;
    // Txt lands here, and so would Flt, which has no export format; callers deal with Flt first.
    default: return exporter::ExportFormat::Text;
    }
}

std::optional<OutputFormat> output_format_named(const std::string& name) {
    if (name == "flt") return OutputFormat::Flt;
    if (name == "txt") return OutputFormat::Txt;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "json") return OutputFormat::Json;
    if (name == "c") return OutputFormat::C;
    if (name == "coe") return OutputFormat::Coe;
    return std::nullopt;
}

OutputFormat output_format_of(const OutputRequest& output) {
    // An explicit format wins over the extension, so a file "taps.csv" with the format json
    // receives JSON.
    if (output.format) return *output.format;
    const std::string ext = extension(output.file);
    if (ext == ".flt") return OutputFormat::Flt;
    if (ext == ".csv") return OutputFormat::Csv;
    if (ext == ".json") return OutputFormat::Json;
    if (ext == ".h") return OutputFormat::C;
    if (ext == ".coe") return OutputFormat::Coe;
    return OutputFormat::Txt;
}

bool design_text(const Designed& design, OutputFormat format, const std::string& c_name, std::string& text,
                 std::string& problem) {
    if (design.long_engine) return long_design_text(design, format, c_name, text, problem);
    // Checked before any text is made, so a value that is not finite stops every format, not just
    // flt.
    if (!coefficient_file_values_finite(design.spec, design.result)) {
        problem = "A VALUE OF THE DESIGN IS NOT A NUMBER";
        return false;
    }
    const std::string file = coefficient_file_text(design.spec, design.result);
    if (format == OutputFormat::Flt) {
        text = file;
        return true;
    }
    // The export of exactly that file, through the export's own reader.
    const exporter::LoadOutcome loaded = exporter::load_export_design(file);
    if (!loaded.ok) {
        problem = loaded.problem;
        return false;
    }
    return exporter::export_design(loaded.design, export_format(format), c_name, text, problem);
}

bool design_json_line(const Designed& design, std::string& line, std::string& problem) {
    if (design.long_engine) {
        line = long_design_json_line(design);
        return true;
    }
    std::string text;
    if (!design_text(design, OutputFormat::Json, "fir", text, problem)) return false;
    // The ordered parser keeps the fields in the order the export wrote them, and dump without an
    // indent puts them on one line.
    line = nlohmann::ordered_json::parse(text).dump();
    return true;
}

std::vector<double> design_taps(const Designed& design) {
    if (design.long_engine) return design.long_result.taps;
    std::vector<double> taps;
    // Coefficients are numbered from 1; the returned vector starts at 0, so h(1) becomes its first
    // element.
    for (int i = 1; i <= design.spec.length; ++i)
        taps.push_back(static_cast<double>(design.result.coefficients[static_cast<std::size_t>(i)]));
    return taps;
}

bool write_output_file_allowed(const std::string& path, std::string& reason) {
    // Only the last part of the path is compared, so a package name is refused in any directory.
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!is_package_file_name(package_settings(), base)) return true;
    reason = "THE NAME BELONGS TO THE PACKAGE";
    return false;
}

bool write_output_file(const std::string& path, const std::string& bytes, const std::string& input,
                       std::string& reason) {
    if (!write_output_file_allowed(path, reason)) return false;
    // The qualification is needed: unqualified, the name would find the four-argument function of
    // this namespace instead of the platform's writer.
    const FileResult r = pmfir::write_output_file(path, bytes, input);
    if (!r.ok) reason = r.error;
    return r.ok;
}

}  // namespace pmfir::designer
