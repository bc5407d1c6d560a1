/*
 * Writes an ExportDesign as tap lines, CSV, JSON, a C header or a COE list of integer codes.
 * export_design picks the writer by format, and the writers read taps and codes from index 1 to
 * the filter length. Taps are printed through real_text in the four formats that hold them, so
 * their digits agree from one format to the next. Only the COE writer refuses a design, namely one
 * without quantization, because it has nothing but codes to write.
 */
#include "formats/export_formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "formats/c_text.h"
#include "formats/exact_json.h"

namespace pmfir::exporter {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A tap as a C floating constant of type float. Its decimal lies within half
// a double's last place of the single, so the float nearest to it is that
// single again.
std::string c_float(float value) { return tap_text(value) + "f"; }

// The narrowest exact-width integer type that holds every code.
const char* code_type(const ExportDesign& d) {
    // The range starts at 0 and grows with the codes present; the bit count plays no part. A
    // 12-bit design whose codes stay within -128..127 gets int8_t, while a single code of 128
    // makes it int16_t.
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

// Text as lines of a C block comment (" * " in front), broken at blanks
// before column 79.
std::string comment_lines(const std::string& text) {
    constexpr std::size_t WIDTH = 78;
    std::string out;
    std::string line = " *";
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(from, end - from);
        // The size test keeps a word longer than the line from leaving an empty comment line
        // before it. A line of 70 characters still takes a word of 7, which makes 78, but not one
        // of 8.
        if (line.size() > 2 && line.size() + 1 + word.size() > WIDTH) {
            out += line + "\n";
            line = " *";
        }
        line += " " + word;
        from = end + 1;
    }
    return out + line + "\n";
}

nlohmann::ordered_json result_json(const ExportDesign& d, ExactReals& json_real) {
    nlohmann::ordered_json deviations = nlohmann::ordered_json::array();
    // These reals take their markers before the deviation below, though they stand after it in the
    // document. That does no harm, since each marker carries its own number.
    for (int j = 1; j <= d.spec.band_count; ++j) deviations.push_back(json_real(d.result.band_deviation[at(j)]));
    nlohmann::ordered_json j;
    j["length"] = d.spec.length;
    j["symmetry"] = d.result.antisymmetric == 1 ? "antisymmetric" : "symmetric";
    j["sign_convention"] = sign_convention(d.spec);
    j["deviation"] = json_real(d.result.deviation);
    // The warning pmfir shows when the exchange did not converge.
    j["warning"] = d.result.warning == 1;
    j["band_deviations"] = deviations;
    return j;
}

nlohmann::ordered_json taps_json(const std::array<float, LENGTH_MAX + 1>& taps, int n, ExactReals& json_real) {
    nlohmann::ordered_json j = nlohmann::ordered_json::array();
    // Tap 1 becomes element 0 of the JSON array.
    for (int i = 1; i <= n; ++i) j.push_back(json_real(taps[at(i)]));
    return j;
}

nlohmann::ordered_json quantization_json(const ExportDesign& d, ExactReals& json_real) {
    // An unquantized design keeps the key with a null value, so the document has the same
    // top-level keys either way.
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

// Names match exactly, in lower case; on false, format keeps its old value.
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

std::string real_text(double value) {
    // The shortest form is fixed or exponent, whichever is shorter; from
    // 10^16 on a whole double's fixed form would give all its digits, more
    // than the shortest decimal has.
    constexpr double ALL_DIGITS_FROM = 1e16;
    char buf[32];
    // Without a precision, to_chars gives the fewest digits that read back as the same double.
    const auto [end, ec] = std::fabs(value) < ALL_DIGITS_FROM
                               ? std::to_chars(buf, buf + sizeof buf, value)
                               : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc()) return "nan";  // not reached: 32 characters hold every double
    std::string text(buf, end);
    // A whole value such as 3 comes out as "3"; the added ".0" lets c_float make "3.0f", as "3f"
    // is no C constant. Infinities and NaN also lack a point and are left as they are.
    if (text.find_first_of(".e") == std::string::npos && std::isfinite(value)) text += ".0";
    return text;
}

std::string tap_text(float tap) { return real_text(static_cast<double>(tap)); }

// The response kind decides, not the filter type. The text goes into both the JSON and the C
// header's comment, so it must not contain a comment end.
std::string sign_convention(const FilterSpec& spec) {
    if (spec.response_kind == RESPONSE_DIFFERENTIATOR) {
        return "antisymmetric taps, h(k) = -h(N+1-k): H(f) = -j A(f) exp(-j pi f (N-1) / fs) with A(f) near"
               " slope * f (f in kHz): sin(2 pi f t) comes out as -slope f cos(2 pi f t) delayed by (N-1)/2"
               " samples, the derivative times -slope / (2 pi) (t in ms)";
    }
    if (spec.response_kind == RESPONSE_HILBERT) {
        return "antisymmetric taps, h(k) = -h(N+1-k): H(f) = -j A(f) exp(-j pi f (N-1) / fs) with A(f) near 1"
               " in the band: cos(2 pi f t) comes out as sin(2 pi f t) delayed by (N-1)/2 samples";
    }
    return "symmetric taps, h(k) = h(N+1-k): H(f) = A(f) exp(-j pi f (N-1) / fs) with A(f) real, near each"
           " band's gain";
}

std::string taps_text(const ExportDesign& d) {
    std::string out;
    for (int i = 1; i <= d.spec.length; ++i) out += tap_text(d.taps[at(i)]) + "\n";
    return out;
}

std::string taps_csv(const ExportDesign& d) {
    // The header and the rows test the same flag, so the code column appears in both or in
    // neither.
    std::string out = d.quantized ? "index,tap,code\r\n" : "index,tap\r\n";
    for (int i = 1; i <= d.spec.length; ++i) {
        out += std::to_string(i) + "," + tap_text(d.taps[at(i)]);
        if (d.quantized) out += "," + std::to_string(d.result.quantized_values[at(i)]);
        out += "\r\n";
    }
    return out;
}

std::string design_json(const ExportDesign& d) {
    // One ExactReals serves all the parts below: a second one would number its markers from 0
    // again, and replaced() would put in the wrong texts.
    ExactReals reals;
    nlohmann::ordered_json j;
    j["specification"] = specification_json(d.spec, reals);
    j["design"] = result_json(d, reals);
    j["unquantized_taps"] = taps_json(d.result.unquantized_coefficients, d.spec.length, reals);
    j["taps"] = taps_json(d.taps, d.spec.length, reals);
    j["quantization"] = quantization_json(d, reals);
    return reals.replaced(j.dump(2)) + "\n";
}

// Accepts ASCII letters, digits and single underscores, starting with a letter: "low_pass2"
// passes, while "2pass", "_a" and "a__b" do not.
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

// Makes a name that c_identifier accepts from a file's path: "out/Low-Pass 2.h" gives
// "low_pass_2".
std::string c_name_for_file(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t point = base.rfind('.');
    // A point at the very front starts the name and not an extension, so ".h" is kept whole and
    // gives "h".
    if (point != std::string_view::npos && point > 0) base = base.substr(0, point);
    std::string name;
    for (char c : base) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const char out = alnum ? (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) : '_';
        // Other characters become underscores, but none at the front and no two in a row.
        if (out == '_' && (name.empty() || name.back() == '_')) continue;
        name.push_back(out);
    }
    // The header appends "_taps" and the like, so a final underscore would be doubled there.
    if (!name.empty() && name.back() == '_') name.pop_back();
    // With nothing left the name is "fir"; one that starts with a digit gets a prefix, "7band"
    // giving "fir_7band".
    if (name.empty() || !(name.front() >= 'a' && name.front() <= 'z')) name.insert(0, name.empty() ? "fir" : "fir_");
    return name;
}

// The name goes unchecked into macros and functions, so it must already be a C identifier.
std::string c_header(const ExportDesign& d, std::string_view name) {
    const std::string macro = upper(name);
    const std::string guard = macro + "_TAPS_H";
    const std::string n = std::to_string(d.spec.length);
    const std::string prefix(name);
    std::string out = "/* FIR filter of " + n + " taps";
    if (d.quantized) out += ", " + std::to_string(d.result.quantization_bits) + "-bit quantized";
    out += ", written by pmfir-export.\n";
    out += " * The taps: " + prefix + "_taps()[k], k = 0 .. " + macro + "_LENGTH - 1";
    out += d.quantized ? ", each " + prefix + "_codes()[k] * " + macro + "_SCALE exactly.\n" : ".\n";
    // The formulas count taps from 1 and the C array from 0, hence the k-1 in the text.
    out += comment_lines("Here h(k) is " + prefix + "_taps()[k-1], N = " + macro + "_LENGTH, fs = " +
                         real_text(d.spec.sampling_khz) + " kHz; " + sign_convention(d.spec) + ".");
    out += " */\n";
    out += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    if (d.quantized) out += "#include <stdint.h>\n\n";
    out += "#define " + macro + "_LENGTH " + n + "\n";
    if (d.quantized) {
        out += "#define " + macro + "_BITS " + std::to_string(d.result.quantization_bits) + "\n";
        // The parentheses keep a negative exponent whole inside a larger expression. With 8 bits
        // and a quantizer exponent of 0 it is (-7), and the scale below is 0.0078125f.
        out += "#define " + macro + "_SCALE_EXPONENT (" + std::to_string(d.scale_exponent) + ")\n";
        out += "#define " + macro + "_SCALE " + c_float(d.scale) + " /* 2^" + macro + "_SCALE_EXPONENT */\n";
    }
    out += c_unused_macro(macro);
    std::vector<std::string> taps;
    std::vector<std::string> codes;
    // Pushing taps 1..N in order puts tap 1 at index 0. The codes are gathered for every design
    // but written only for a quantized one.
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
    // A refusal sets problem and leaves text untouched.
    if (!d.quantized) {
        problem = "THE DESIGN IS NOT QUANTIZED: A COE FILE HOLDS INTEGER CODES (QUANTIZE IT IN PMFIR FIRST)";
        return false;
    }
    text = "; " + std::to_string(d.result.quantization_bits) + "-bit codes of an FIR filter of " +
           std::to_string(d.spec.length) + " taps: tap = code * 2^" + std::to_string(d.scale_exponent) + "\n";
    text += "radix=10;\ncoefdata=\n";
    // Commas separate the codes and a semicolon ends the list: 5, -2, 5 are written as "5,", "-2,"
    // and "5;", each on its own line.
    for (int i = 1; i <= d.spec.length; ++i)
        text += std::to_string(d.result.quantized_values[at(i)]) + (i < d.spec.length ? ",\n" : ";\n");
    return true;
}

// c_name matters only for the C header, and problem is set only by the COE writer.
bool export_design(const ExportDesign& design, ExportFormat format, std::string_view c_name, std::string& text,
                   std::string& problem) {
    switch (format) {
    case ExportFormat::Text: text = taps_text(design); return true;
    case ExportFormat::Csv: text = taps_csv(design); return true;
    case ExportFormat::Json: text = design_json(design); return true;
    case ExportFormat::CHeader: text = c_header(design, c_name); return true;
    case ExportFormat::Coe: return coe_codes(design, text, problem);
    }
    // A format value without a case above ends here, with text and problem unchanged.
    return false;
}

}  // namespace pmfir::exporter
