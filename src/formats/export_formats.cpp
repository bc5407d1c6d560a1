#include "formats/export_formats.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace pmfir::exporter {

namespace {

constexpr int TAP_DIGITS = 9;  // significant digits that give any single back exactly

constexpr const char* TYPE_NAMES[] = {"lowpass",   "highpass",       "bandpass",           "bandstop",
                                      "multiband", "differentiator", "hilbert_transformer"};

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A single as a JSON number: the shortest decimal that gives it back, as the
// double nearest to that decimal when that double still converts back to
// it, else the single's own value.
double json_real(float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double shortest = 0.0;
    if (ec == std::errc() && std::from_chars(buf, end, shortest).ec == std::errc() &&
        static_cast<float>(shortest) == value) {
        return shortest;
    }
    return static_cast<double>(value);
}

// A tap as a C floating constant of type float: a point or an exponent is
// needed for the f suffix.
std::string c_float(float value) {
    std::string text = tap_text(value);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text + "f";
}

// The narrowest exact-width integer type that holds every code.
const char* code_type(const ExportDesign& d) {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    for (int i = 1; i <= d.spec.length; ++i) {
        lo = std::min(lo, d.result.quantized_values[at(i)]);
        hi = std::max(hi, d.result.quantized_values[at(i)]);
    }
    if (lo >= std::numeric_limits<std::int8_t>::min() && hi <= std::numeric_limits<std::int8_t>::max())
        return "int8_t";
    if (lo >= std::numeric_limits<std::int16_t>::min() && hi <= std::numeric_limits<std::int16_t>::max())
        return "int16_t";
    return "int32_t";
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A static inline accessor returning a static const array: used or not, it
// draws no warning, also where the header is compiled on its own (the
// unused attribute, for compilers that warn about unused inline functions
// of the main file).
std::string c_accessor(const std::string& element, const std::string& function, const std::string& macro,
                       const std::vector<std::string>& values) {
    std::string out = "static inline " + macro + "_UNUSED const " + element + " *" + function + "(void)\n{\n";
    out += "    static const " + element + " values[" + macro + "_LENGTH] = {\n";
    for (std::size_t k = 0; k < values.size(); ++k)
        out += "        " + values[k] + (k + 1 < values.size() ? ",\n" : "\n");
    out += "    };\n    return values;\n}\n";
    return out;
}

nlohmann::ordered_json specification_json(const FilterSpec& spec) {
    nlohmann::ordered_json bands = nlohmann::ordered_json::array();
    const char* value_name = spec.response_kind == RESPONSE_DIFFERENTIATOR ? "slope" : "gain";
    for (int j = 1; j <= spec.band_count; ++j) {
        nlohmann::ordered_json band;
        band["lower_edge_khz"] = json_real(spec.edges[at(2 * j - 1)]);
        band["upper_edge_khz"] = json_real(spec.edges[at(2 * j)]);
        band[value_name] = json_real(spec.values[at(j)]);
        band["ripple"] = json_real(spec.ripples[at(j)]);
        bands.push_back(band);
    }
    nlohmann::ordered_json j;
    j["type"] = TYPE_NAMES[spec.type - LOWPASS];
    j["sampling_khz"] = json_real(spec.sampling_khz);
    j["nyquist_khz"] = json_real(spec.nyquist_khz);
    j["grid_density"] = spec.grid_density;
    j["bands"] = bands;
    return j;
}

nlohmann::ordered_json result_json(const ExportDesign& d) {
    nlohmann::ordered_json deviations = nlohmann::ordered_json::array();
    for (int j = 1; j <= d.spec.band_count; ++j) deviations.push_back(d.result.band_deviation[at(j)]);
    nlohmann::ordered_json j;
    j["length"] = d.spec.length;
    j["symmetry"] = d.result.antisymmetric == 1 ? "antisymmetric" : "symmetric";
    j["deviation"] = json_real(d.result.deviation);
    // The warning pmfir shows when the exchange did not converge.
    j["warning"] = d.result.warning == 1;
    j["band_deviations"] = deviations;
    return j;
}

nlohmann::ordered_json taps_json(const std::array<float, LENGTH_MAX + 1>& taps, int n) {
    nlohmann::ordered_json j = nlohmann::ordered_json::array();
    for (int i = 1; i <= n; ++i) j.push_back(json_real(taps[at(i)]));
    return j;
}

nlohmann::ordered_json quantization_json(const ExportDesign& d) {
    if (!d.quantized) return nullptr;
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    for (int i = 1; i <= d.spec.length; ++i) codes.push_back(d.result.quantized_values[at(i)]);
    nlohmann::ordered_json j;
    j["bits"] = d.result.quantization_bits;
    j["exponent"] = d.result.quantization_exponent;
    j["scale"] = json_real(d.scale);
    j["codes"] = codes;
    return j;
}

}  // namespace

bool export_format_named(std::string_view name, ExportFormat& format) {
    static constexpr std::pair<std::string_view, ExportFormat> NAMES[] = {
        {"txt", ExportFormat::Text},    {"csv", ExportFormat::Csv}, {"json", ExportFormat::Json},
        {"c", ExportFormat::CHeader}, {"coe", ExportFormat::Coe},
    };
    for (const auto& [n, f] : NAMES) {
        if (n == name) {
            format = f;
            return true;
        }
    }
    return false;
}

std::string tap_text(float tap) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*g", TAP_DIGITS, static_cast<double>(tap));
    return buf;
}

std::string taps_text(const ExportDesign& d) {
    std::string out;
    for (int i = 1; i <= d.spec.length; ++i) out += tap_text(d.taps[at(i)]) + "\n";
    return out;
}

std::string taps_csv(const ExportDesign& d) {
    std::string out = d.quantized ? "index,tap,code\r\n" : "index,tap\r\n";
    for (int i = 1; i <= d.spec.length; ++i) {
        out += std::to_string(i) + "," + tap_text(d.taps[at(i)]);
        if (d.quantized) out += "," + std::to_string(d.result.quantized_values[at(i)]);
        out += "\r\n";
    }
    return out;
}

std::string design_json(const ExportDesign& d) {
    nlohmann::ordered_json j;
    j["specification"] = specification_json(d.spec);
    j["design"] = result_json(d);
    j["unquantized_taps"] = taps_json(d.result.unquantized_coefficients, d.spec.length);
    j["taps"] = taps_json(d.taps, d.spec.length);
    j["quantization"] = quantization_json(d);
    return j.dump(2) + "\n";
}

bool c_identifier(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !letter(name.front())) return false;
    for (std::size_t k = 0; k < name.size(); ++k) {
        const char c = name[k];
        if (!letter(c) && !digit(c) && c != '_') return false;
        if (c == '_' && k > 0 && name[k - 1] == '_') return false;
    }
    return true;
}

std::string c_name_for_file(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t point = base.rfind('.');
    if (point != std::string_view::npos && point > 0) base = base.substr(0, point);
    std::string name;
    for (char c : base) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const char out = alnum ? (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) : '_';
        if (out == '_' && (name.empty() || name.back() == '_')) continue;
        name.push_back(out);
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    if (name.empty() || !(name.front() >= 'a' && name.front() <= 'z')) name.insert(0, name.empty() ? "fir" : "fir_");
    return name;
}

std::string c_header(const ExportDesign& d, std::string_view name) {
    const std::string macro = upper(name);
    const std::string guard = macro + "_TAPS_H";
    const std::string n = std::to_string(d.spec.length);
    const std::string prefix(name);
    std::string out = "/* FIR filter of " + n + " taps";
    if (d.quantized) out += ", " + std::to_string(d.result.quantization_bits) + "-bit quantized";
    out += ", written by pmfir-export.\n";
    out += " * The taps: " + prefix + "_taps()[k], k = 0 .. " + macro + "_LENGTH - 1";
    out += d.quantized ? ", each " + prefix + "_codes()[k] * " + macro + "_SCALE exactly. */\n" : ". */\n";
    out += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    if (d.quantized) out += "#include <stdint.h>\n\n";
    out += "#define " + macro + "_LENGTH " + n + "\n";
    if (d.quantized) {
        out += "#define " + macro + "_BITS " + std::to_string(d.result.quantization_bits) + "\n";
        out += "#define " + macro + "_SCALE_EXPONENT (" + std::to_string(d.scale_exponent) + ")\n";
        out += "#define " + macro + "_SCALE " + c_float(d.scale) + " /* 2^" + macro + "_SCALE_EXPONENT */\n";
    }
    out += "\n#if defined(__GNUC__)\n#define " + macro + "_UNUSED __attribute__((unused))\n#else\n#define " + macro +
           "_UNUSED\n#endif\n";
    std::vector<std::string> taps;
    std::vector<std::string> codes;
    for (int i = 1; i <= d.spec.length; ++i) {
        taps.push_back(c_float(d.taps[at(i)]));
        codes.push_back(std::to_string(d.result.quantized_values[at(i)]));
    }
    out += "\n" + c_accessor("float", prefix + "_taps", macro, taps);
    if (d.quantized) out += "\n" + c_accessor(code_type(d), prefix + "_codes", macro, codes);
    out += "\n#endif\n";
    return out;
}

bool coe_codes(const ExportDesign& d, std::string& text, std::string& problem) {
    if (!d.quantized) {
        problem = "THE DESIGN IS NOT QUANTIZED: A COE FILE HOLDS INTEGER CODES (QUANTIZE IT IN PMFIR FIRST)";
        return false;
    }
    text = "; " + std::to_string(d.result.quantization_bits) + "-bit codes of an FIR filter of " +
           std::to_string(d.spec.length) + " taps: tap = code * 2^" + std::to_string(d.scale_exponent) + "\n";
    text += "radix=10;\ncoefdata=\n";
    for (int i = 1; i <= d.spec.length; ++i)
        text += std::to_string(d.result.quantized_values[at(i)]) + (i < d.spec.length ? ",\n" : ";\n");
    return true;
}

bool export_design(const ExportDesign& design, ExportFormat format, std::string_view c_name, std::string& text,
                   std::string& problem) {
    switch (format) {
    case ExportFormat::Text: text = taps_text(design); return true;
    case ExportFormat::Csv: text = taps_csv(design); return true;
    case ExportFormat::Json: text = design_json(design); return true;
    case ExportFormat::CHeader: text = c_header(design, c_name); return true;
    case ExportFormat::Coe: return coe_codes(design, text, problem);
    }
    return false;
}

}  // namespace pmfir::exporter
