#include "designer/long_outputs.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "formats/export_formats.h"

namespace pmfir::designer {

namespace {

constexpr const char* TYPE_NAMES[] = {"lowpass",   "highpass",       "bandpass",           "bandstop",
                                      "multiband", "differentiator", "hilbert_transformer"};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

const std::vector<double>& taps(const Designed& d) { return d.long_result.taps; }

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Reals go into the document as marker strings replaced by their shortest
// decimals afterwards, so that the JSON holds the digits of the other
// formats.
struct Reals {
    std::vector<std::string> texts;
    nlohmann::ordered_json operator()(double v) {
        if (!std::isfinite(v)) return nullptr;
        texts.push_back(exporter::real_text(v));
        return "\x01" + std::to_string(texts.size() - 1);
    }
    std::string replaced(const std::string& dumped) const {
        static constexpr std::string_view WRITTEN = "\"\\u0001";
        std::string out;
        std::size_t from = 0;
        for (std::size_t found; (found = dumped.find(WRITTEN, from)) != std::string::npos;) {
            const std::size_t digits = found + WRITTEN.size();
            const std::size_t end = dumped.find('"', digits);
            out.append(dumped, from, found - from);
            out += texts.at(std::stoul(dumped.substr(digits, end - digits)));
            from = end + 1;
        }
        out.append(dumped, from, std::string::npos);
        return out;
    }
};

nlohmann::ordered_json long_json(const Designed& d, Reals& real) {
    const FilterSpec& spec = d.spec;
    const longfir::LongResult& r = d.long_result;
    nlohmann::ordered_json bands = nlohmann::ordered_json::array();
    const char* value_name = spec.response_kind == RESPONSE_DIFFERENTIATOR ? "slope" : "gain";
    for (int j = 1; j <= spec.band_count; ++j) {
        nlohmann::ordered_json band;
        band["lower_edge_khz"] = real(spec.edges[at(2 * j - 1)]);
        band["upper_edge_khz"] = real(spec.edges[at(2 * j)]);
        band[value_name] = real(spec.values[at(j)]);
        band["ripple"] = real(spec.ripples[at(j)]);
        bands.push_back(band);
    }
    nlohmann::ordered_json s;
    s["type"] = TYPE_NAMES[spec.type - LOWPASS];
    s["sampling_khz"] = real(spec.sampling_khz);
    s["nyquist_khz"] = real(spec.nyquist_khz);
    s["bands"] = bands;
    nlohmann::ordered_json errors = nlohmann::ordered_json::array();
    for (const double e : r.band_errors) errors.push_back(real(e));
    nlohmann::ordered_json design;
    design["engine"] = "double";
    design["length"] = spec.length;
    design["symmetry"] = antisymmetric_kind(spec.response_kind) ? "antisymmetric" : "symmetric";
    design["converged"] = r.status == longfir::LongStatus::Converged;
    design["status"] = longfir::long_status_name(r.status);
    if (!r.reason.empty()) design["reason"] = r.reason;
    design["gap"] = real(r.gap);
    design["iterations"] = r.iterations;
    design["deviation"] = real(r.delta);
    design["band_errors"] = errors;
    design["sign_convention"] = exporter::sign_convention(spec);
    nlohmann::ordered_json tap_list = nlohmann::ordered_json::array();
    for (const double h : taps(d)) tap_list.push_back(real(h));
    nlohmann::ordered_json j;
    j["specification"] = s;
    j["design"] = design;
    j["taps"] = tap_list;
    j["quantization"] = nullptr;
    return j;
}

std::string c_header(const Designed& d, const std::string& name) {
    const std::string macro = upper(name);
    const std::string n = std::to_string(taps(d).size());
    std::string out = "/* FIR filter of " + n + " taps in double precision, written by pmfir-design.\n";
    out += " * The taps: " + name + "_taps()[k], k = 0 .. " + macro + "_LENGTH - 1. */\n";
    out += "#ifndef " + macro + "_TAPS_H\n#define " + macro + "_TAPS_H\n\n";
    out += "#define " + macro + "_LENGTH " + n + "\n";
    out += "\n#if defined(__GNUC__)\n#define " + macro + "_UNUSED __attribute__((unused))\n#else\n#define " + macro +
           "_UNUSED\n#endif\n\n";
    out += "static inline " + macro + "_UNUSED const double *" + name + "_taps(void)\n{\n";
    out += "    static const double values[" + macro + "_LENGTH] = {\n";
    for (std::size_t k = 0; k < taps(d).size(); ++k)
        out += "        " + exporter::real_text(taps(d)[k]) + (k + 1 < taps(d).size() ? ",\n" : "\n");
    out += "    };\n    return values;\n}\n\n#endif\n";
    return out;
}

}  // namespace

bool long_design_text(const Designed& d, OutputFormat format, const std::string& c_name, std::string& text,
                      std::string& problem) {
    switch (format) {
    case OutputFormat::Flt:
        problem = "the coefficient file holds the package's designs of 3 to 130 taps in single precision; "
                  "a design of the long-filter engine goes to txt, csv, json or c";
        return false;
    case OutputFormat::Coe:
        problem = "a COE file holds integer codes, and the long-filter engine's designs are not quantized";
        return false;
    case OutputFormat::Txt:
        text.clear();
        for (const double h : taps(d)) text += exporter::real_text(h) + "\n";
        return true;
    case OutputFormat::Csv:
        text = "index,tap\r\n";
        for (std::size_t k = 0; k < taps(d).size(); ++k)
            text += std::to_string(k + 1) + "," + exporter::real_text(taps(d)[k]) + "\r\n";
        return true;
    case OutputFormat::Json: {
        Reals real;
        text = real.replaced(long_json(d, real).dump(2)) + "\n";
        return true;
    }
    case OutputFormat::C: text = c_header(d, c_name); return true;
    }
    return false;
}

std::string long_design_json_line(const Designed& d) {
    Reals real;
    return real.replaced(long_json(d, real).dump());
}

std::string long_report_text(const Designed& d) {
    const FilterSpec& spec = d.spec;
    const longfir::LongResult& r = d.long_result;
    std::string out = "LONG-FILTER ENGINE (DOUBLE PRECISION)\n";
    out += std::string(TYPE_NAMES[spec.type - LOWPASS]) + ", length " + std::to_string(spec.length) +
           ", sampling frequency " + exporter::real_text(spec.sampling_khz) + " kHz\n";
    out += std::string("status ") + longfir::long_status_name(r.status) + (r.reason.empty() ? "" : ": " + r.reason) +
           "\n";
    out += "optimality gap " + exporter::real_text(r.gap) + ", " + std::to_string(r.iterations) + " iterations, " +
           "levelled error " + exporter::real_text(r.delta) + "\n\n";
    char line[200];
    for (int j = 1; j <= spec.band_count; ++j) {
        const double error = at(j - 1) < r.band_errors.size() ? r.band_errors[at(j - 1)] : 0.0;
        std::snprintf(line, sizeof line, "band %2d  %14.7g - %14.7g kHz  %s %11.7g  ripple %11.7g  error %11.7g\n", j,
                      static_cast<double>(spec.edges[at(2 * j - 1)]), static_cast<double>(spec.edges[at(2 * j)]),
                      spec.response_kind == RESPONSE_DIFFERENTIATOR ? "slope" : "gain ",
                      static_cast<double>(spec.values[at(j)]), static_cast<double>(spec.ripples[at(j)]), error);
        out += line;
    }
    out += "\n";
    for (std::size_t k = 0; k < taps(d).size(); ++k)
        out += "h(" + std::to_string(k + 1) + ") = " + exporter::real_text(taps(d)[k]) + "\n";
    return out;
}

}  // namespace pmfir::designer
