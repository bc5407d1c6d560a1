/*
 * Renders a finished long-engine design as text: tap exports, a JSON object, or a readable report.
 * The code only reads the specification and the result, and computes nothing of the filter itself.
 * Exact values go through real_text, while JSON reals pass through an ExactReals object that takes
 * part twice, once while the tree is built and again on the dumped string. Taps are stored from 0
 * but numbered from 1 in the CSV and the report.
 */
#include "formats/long_export.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "formats/c_text.h"
#include "formats/exact_json.h"

namespace pmfir::exporter {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Builds the JSON tree without dumping it. The caller must keep real and pass the dumped text
// through its replaced(), since the reals put in here are finished only there. Keys come out in
// the order they are assigned, because ordered_json keeps insertion order.
nlohmann::ordered_json long_json(const FilterSpec& spec, const longfir::LongResult& r, ExactReals& real) {
    // The long engine searches a grid of its own: the package's grid density
    // is no part of its design.
    nlohmann::ordered_json s = specification_json(spec, real);
    s.erase("grid_density");
    nlohmann::ordered_json errors = nlohmann::ordered_json::array();
    for (const double e : r.band_errors) errors.push_back(real(e));
    nlohmann::ordered_json design;
    design["engine"] = "double";
    design["length"] = spec.length;
    design["symmetry"] = antisymmetric_kind(spec.response_kind) ? "antisymmetric" : "symmetric";
    // Derived from the same status as the next key, so the two cannot disagree.
    design["converged"] = r.status == longfir::LongStatus::Converged;
    design["status"] = longfir::long_status_name(r.status);
    // The key is left out when there is no reason, so a reader must not count on it.
    if (!r.reason.empty()) design["reason"] = r.reason;
    design["gap"] = real(r.gap);
    design["iterations"] = r.iterations;
    design["deviation"] = real(r.delta);
    design["band_errors"] = errors;
    design["sign_convention"] = sign_convention(spec);
    nlohmann::ordered_json tap_list = nlohmann::ordered_json::array();
    for (const double h : r.taps) tap_list.push_back(real(h));
    nlohmann::ordered_json j;
    j["specification"] = s;
    j["design"] = design;
    j["taps"] = tap_list;
    // Kept as an explicit null, as design_json does for a design that is not quantized.
    j["quantization"] = nullptr;
    return j;
}

// name goes unchecked into the macros, the include guard and the function name, so it must already
// be a C identifier.
std::string long_c_header(const std::vector<double>& taps, std::string_view name) {
    const std::string macro = upper(name);
    const std::string n = std::to_string(taps.size());
    const std::string function(name);
    std::string out = "/* FIR filter of " + n + " taps in double precision, written by pmfir-design.\n";
    out += " * The taps: " + function + "_taps()[k], k = 0 .. " + macro + "_LENGTH - 1. */\n";
    out += "#ifndef " + macro + "_TAPS_H\n#define " + macro + "_TAPS_H\n\n";
    out += "#define " + macro + "_LENGTH " + n + "\n";
    out += c_unused_macro(macro) + "\n";
    std::vector<std::string> values;
    // real_text gives a whole number its ".0", so a tap of 1 is written as the double constant
    // 1.0.
    for (const double h : taps) values.push_back(real_text(h));
    out += c_accessor("double", function + "_taps", macro, values);
    out += "\n#endif\n";
    return out;
}

}  // namespace

bool long_design_text(const FilterSpec& spec, const longfir::LongResult& r, ExportFormat format,
                      std::string_view c_name, std::string& text, std::string& problem) {
    switch (format) {
    case ExportFormat::Coe:
        // text keeps whatever the caller had in it; only problem is set.
        problem = "a COE file holds integer codes, and the long-filter engine's designs are not quantized";
        return false;
    case ExportFormat::Text:
        // The loop appends, so old content of text has to go first.
        text.clear();
        for (const double h : r.taps) text += real_text(h) + "\n";
        return true;
    case ExportFormat::Csv:
        text = "index,tap\r\n";
        for (std::size_t k = 0; k < r.taps.size(); ++k)
            text += std::to_string(k + 1) + "," + real_text(r.taps[k]) + "\r\n";
        return true;
    case ExportFormat::Json: text = long_design_json(spec, r, false); return true;
    case ExportFormat::CHeader: text = long_c_header(r.taps, c_name); return true;
    }
    // Reached only by a value outside the five enumerators, as every case above returns.
    return false;
}

std::string long_design_json(const FilterSpec& spec, const longfir::LongResult& r, bool one_line) {
    ExactReals real;
    const nlohmann::ordered_json j = long_json(spec, r, real);
    // The replacement runs on the dumped string and needs the very object that long_json filled.
    return one_line ? real.replaced(j.dump()) : real.replaced(j.dump(2)) + "\n";
}

std::string long_report_text(const FilterSpec& spec, const longfir::LongResult& r) {
    std::string out = "LONG-FILTER ENGINE (DOUBLE PRECISION)\n";
    out += std::string(type_json_name(spec.type)) + ", length " + std::to_string(spec.length) +
           ", sampling frequency " + real_text(spec.sampling_khz) + " kHz\n";
    out += std::string("status ") + longfir::long_status_name(r.status) + (r.reason.empty() ? "" : ": " + r.reason) +
           "\n";
    out += "optimality gap " + real_text(r.gap) + ", " + std::to_string(r.iterations) + " iterations, " +
           "levelled error " + real_text(r.delta) + "\n\n";
    char line[200];
    for (int j = 1; j <= spec.band_count; ++j) {
        // Bands count from 1 but band_errors from 0, so band 1 reads entry 0. The size check keeps
        // a result with fewer errors than bands from being read past its end; such a row shows 0.
        const double error = at(j - 1) < r.band_errors.size() ? r.band_errors[at(j - 1)] : 0.0;
        // Band j has its edges at 2j-1 and 2j: band 2 uses edges[3] and edges[4]. These columns
        // are rounded to seven significant digits, unlike the gap and the taps.
        std::snprintf(line, sizeof line, "band %2d  %14.7g - %14.7g kHz  %s %11.7g  ripple %11.7g  error %11.7g\n", j,
                      static_cast<double>(spec.edges[at(2 * j - 1)]), static_cast<double>(spec.edges[at(2 * j)]),
                      spec.response_kind == RESPONSE_DIFFERENTIATOR ? "slope" : "gain ",
                      static_cast<double>(spec.values[at(j)]), static_cast<double>(spec.ripples[at(j)]), error);
        out += line;
    }
    out += "\n";
    for (std::size_t k = 0; k < r.taps.size(); ++k)
        out += "h(" + std::to_string(k + 1) + ") = " + real_text(r.taps[k]) + "\n";
    return out;
}

}  // namespace pmfir::exporter
