#include "formats/coefficient_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "design/grid.h"
#include "formats/number.h"
#include "formats/text_lines.h"

namespace pmfir {

namespace {

constexpr int SIGNIFICANT_DIGITS = 7;
constexpr int FIXED_DECIMALS = 7;
constexpr int FIXED_EXPONENT_MAX = 8;  // 0.d1d2... times 10^e in fixed form for e = 1..8
constexpr int EXPONENT_DIGITS = 3;

std::string right_aligned(const std::string& text, std::size_t width) {
    if (text.size() >= width) return text;
    return std::string(width - text.size(), ' ') + text;
}


// A nonzero finite value reduced to 7 significant digits: value =
// 0.digits times 10^e.
struct Reduced {
    std::string digits;  // 7 digits, the first one nonzero
    int e = 0;
};

Reduced reduce_to_seven_digits(double magnitude) {
    // The exact decimal value of a double has at most 767 significant
    // digits, so this many digits print it exactly and no rounding of the
    // library's happens before ours.
    char buf[832];
    std::snprintf(buf, sizeof buf, "%.799e", magnitude);
    // buf: d.dddd...e<sign><exponent>
    std::string digits;
    digits.push_back(buf[0]);
    for (int k = 2; k < 2 + SIGNIFICANT_DIGITS - 1; ++k) digits.push_back(buf[k]);
    const char eighth = buf[2 + SIGNIFICANT_DIGITS - 1];
    const char* exponent = std::strchr(buf, 'e');
    int exp10 = exponent != nullptr ? std::atoi(exponent + 1) : 0;

    if (eighth >= '5') {
        int k = SIGNIFICANT_DIGITS - 1;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
        if (k >= 0) {
            ++digits[static_cast<std::size_t>(k)];
        } else {
            // 9999999 carried into a new digit: 1000000, one decade up.
            digits = "1" + std::string(SIGNIFICANT_DIGITS - 1, '0');
            ++exp10;
        }
    }
    return {digits, exp10 + 1};
}

// ---------------------------------------------------------------------------
// Reading

// One value after the other, each from the start of a line, empty lines
// skipped.
struct ItemReader {
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::string problem;

    // The item of the next line that holds one, and its line (counted from
    // 1); false at the end of the file, with the problem set.
    bool take(FreeFormItem& item, bool integer, const std::string& what, std::size_t& line_number) {
        while (next < lines.size()) {
            const std::string& line = lines[next++];
            item = integer ? first_integer_item(line) : first_item(line);
            if (item.kind == ItemKind::None) continue;
            line_number = next;
            return true;
        }
        problem = "ENDS BEFORE " + what;
        return false;
    }

    bool integer(std::int32_t& field, const std::string& what) {
        FreeFormItem item;
        std::size_t line_number = 0;
        if (!take(item, true, what, line_number)) return false;
        if (item.kind == ItemKind::Empty) return true;
        if (item.kind != ItemKind::Number) {
            problem = what + " ON LINE " + std::to_string(line_number) + " IS NOT AN INTEGER";
            return false;
        }
        field = static_cast<std::int32_t>(item.value);
        return true;
    }

    bool real(float& field, const std::string& what) {
        FreeFormItem item;
        std::size_t line_number = 0;
        if (!take(item, false, what, line_number)) return false;
        if (item.kind == ItemKind::Empty) return true;
        if (item.kind != ItemKind::Number) {
            problem = what + " ON LINE " + std::to_string(line_number) + " IS NOT A NUMBER";
            return false;
        }
        const auto value = static_cast<float>(item.value);
        if (!std::isfinite(value)) {
            problem = what + " ON LINE " + std::to_string(line_number) + " IS NOT A FINITE NUMBER";
            return false;
        }
        field = value;
        return true;
    }

    // The value just read must lie in lo..hi.
    bool in_range(std::int32_t value, std::int32_t lo, std::int32_t hi, const std::string& what) {
        if (value >= lo && value <= hi) return true;
        problem = what + " OUT OF RANGE";
        return false;
    }
};

std::string numbered(const char* what, int n) { return std::string(what) + " " + std::to_string(n); }

}  // namespace

// ---------------------------------------------------------------------------
// Lines

std::string file_integer_line(std::int32_t value) {
    return "  " + right_aligned(std::to_string(value), FILE_INTEGER_WIDTH);
}

std::string file_real_text(double value) {
    if (!std::isfinite(value)) return "*";
    // Zero, of either sign, in exponent form without a sign.
    if (value == 0.0) return "0.000000E+000";
    const Reduced r = reduce_to_seven_digits(std::fabs(value));
    std::string text = value < 0 ? "-" : "";
    if (r.e >= 1 && r.e <= FIXED_EXPONENT_MAX) {
        const auto e = static_cast<std::size_t>(r.e);
        std::string all = r.digits + std::string(FIXED_EXPONENT_MAX + FIXED_DECIMALS, '0');
        text += all.substr(0, e);
        text += '.';
        text += all.substr(e, FIXED_DECIMALS);
        return text;
    }
    const int exponent = r.e - 1;
    std::string exponent_digits = std::to_string(std::abs(exponent));
    if (exponent_digits.size() < EXPONENT_DIGITS) {
        exponent_digits.insert(0, EXPONENT_DIGITS - exponent_digits.size(), '0');
    }
    text += r.digits.substr(0, 1);
    text += '.';
    text += r.digits.substr(1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    text += exponent_digits;
    return text;
}

std::string file_real_line(double value) {
    const std::string text = file_real_text(value);
    // Fixed form is the one without an exponent letter.
    const bool fixed = text.find('E') == std::string::npos && text != "*";
    return "  " + right_aligned(text, fixed ? FILE_FIXED_WIDTH : FILE_EXPONENT_WIDTH);
}

// ---------------------------------------------------------------------------
// The file's contents

std::string coefficient_file_text(const FilterSpec& spec, const DesignResult& result) {
    const int n = std::clamp<std::int32_t>(spec.length, 0, LENGTH_MAX);
    const int nb = std::clamp<std::int32_t>(spec.band_count, 0, MAX_BANDS);
    std::string out;
    const auto integer = [&out](std::int32_t v) { out += file_integer_line(v) + "\r\n"; };
    const auto real = [&out](float v) { out += file_real_line(v) + "\r\n"; };
    const auto at = [](int i) { return static_cast<std::size_t>(i); };

    integer(FILE_KIND_EXCHANGE);
    integer(spec.length);
    for (int i = 1; i <= n; ++i) integer(result.quantized_values[at(i)]);
    integer(result.quantization_exponent);
    integer(result.is_quantized);
    integer(result.quantization_bits);
    real(spec.sampling_khz);
    for (int i = 1; i <= n; ++i) real(result.unquantized_coefficients[at(i)]);
    for (int i = 1; i <= n; ++i) real(result.coefficients[at(i)]);
    integer(spec.band_count);
    for (int j = 1; j <= nb; ++j) {
        real(spec.values[at(j)]);
        real(spec.ripples[at(j)]);
        real(spec.edges[at(2 * j - 1)]);
        real(spec.edges[at(2 * j)]);
    }
    integer(result.warning);
    integer(spec.type);
    integer(spec.response_kind);
    integer(result.function_count);
    integer(result.antisymmetric);
    integer(result.odd_length);
    integer(result.extremal_count);
    real(result.deviation);
    real(result.reserved);
    integer(result.half_length);
    real(spec.nyquist_khz);
    integer(spec.grid_density);
    integer(spec.edge_count);
    return out;
}

bool coefficient_file_values_finite(const FilterSpec& spec, const DesignResult& result) {
    const int n = std::clamp<std::int32_t>(spec.length, 0, LENGTH_MAX);
    const int nb = std::clamp<std::int32_t>(spec.band_count, 0, MAX_BANDS);
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    bool finite = std::isfinite(spec.sampling_khz) && std::isfinite(result.deviation) &&
                  std::isfinite(result.reserved) && std::isfinite(spec.nyquist_khz);
    for (int i = 1; i <= n; ++i) {
        finite = finite && std::isfinite(result.unquantized_coefficients[at(i)]) &&
                 std::isfinite(result.coefficients[at(i)]);
    }
    for (int j = 1; j <= nb; ++j) {
        finite = finite && std::isfinite(spec.values[at(j)]) && std::isfinite(spec.ripples[at(j)]) &&
                 std::isfinite(spec.edges[at(2 * j - 1)]) && std::isfinite(spec.edges[at(2 * j)]);
    }
    return finite;
}

namespace {

// The fields of a coefficient file in their order, as the writer above puts
// them down. Each returns false at the first field the file does not hold as
// it should, the reader's problem saying which.

// The length, the quantized integers and their scale, the sampling frequency
// and both sets of coefficients.
bool read_coefficients(ItemReader& in, FilterSpec& spec, DesignResult& result) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    if (!in.integer(spec.length, "FILTER LENGTH")) return false;
    if (!in.in_range(spec.length, LENGTH_MIN, LENGTH_MAX, "FILTER LENGTH")) return false;
    const int n = spec.length;
    for (int i = 1; i <= n; ++i)
        if (!in.integer(result.quantized_values[at(i)], numbered("QUANTIZED INTEGER", i))) return false;
    if (!in.integer(result.quantization_exponent, "QUANTIZER EXPONENT")) return false;
    if (!in.integer(result.is_quantized, "QUANTIZED FLAG")) return false;
    if (!in.integer(result.quantization_bits, "NUMBER OF BITS")) return false;
    if (!in.real(spec.sampling_khz, "SAMPLING FREQUENCY")) return false;
    if (!(spec.sampling_khz > 0.0f)) {
        in.problem = "SAMPLING FREQUENCY OUT OF RANGE";
        return false;
    }
    for (int i = 1; i <= n; ++i)
        if (!in.real(result.unquantized_coefficients[at(i)], numbered("UNQUANTIZED COEFFICIENT", i))) return false;
    for (int i = 1; i <= n; ++i)
        if (!in.real(result.coefficients[at(i)], numbered("COEFFICIENT", i))) return false;
    return true;
}

// The bands: gain or slope, ripple and both edges of each.
bool read_bands(ItemReader& in, FilterSpec& spec) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    if (!in.integer(spec.band_count, "NUMBER OF BANDS")) return false;
    if (!in.in_range(spec.band_count, 1, MAX_BANDS, "NUMBER OF BANDS")) return false;
    for (int j = 1; j <= spec.band_count; ++j) {
        if (!in.real(spec.values[at(j)], numbered("GAIN OR SLOPE OF BAND", j))) return false;
        if (!in.real(spec.ripples[at(j)], numbered("RIPPLE OF BAND", j))) return false;
        if (!in.real(spec.edges[at(2 * j - 1)], numbered("BAND EDGE", 2 * j - 1))) return false;
        if (!in.real(spec.edges[at(2 * j)], numbered("BAND EDGE", 2 * j))) return false;
    }
    return true;
}

// The exchange's bookkeeping, the type and the grid.
bool read_bookkeeping(ItemReader& in, FilterSpec& spec, DesignResult& result) {
    if (!in.integer(result.warning, "CONVERGENCE FLAG")) return false;
    if (!in.integer(spec.type, "FILTER TYPE")) return false;
    if (!in.in_range(spec.type, LOWPASS, HILBERT_TRANSFORMER, "FILTER TYPE")) return false;
    if (!in.integer(spec.response_kind, "RESPONSE KIND")) return false;
    if (!in.in_range(spec.response_kind, RESPONSE_PIECEWISE_CONSTANT, RESPONSE_HILBERT, "RESPONSE KIND")) return false;
    if (!in.integer(result.function_count, "FUNCTION COUNT")) return false;
    if (!in.integer(result.antisymmetric, "SYMMETRY FLAG")) return false;
    if (!in.integer(result.odd_length, "ODD LENGTH FLAG")) return false;
    if (!in.integer(result.extremal_count, "EXTREMAL COUNT")) return false;
    if (!in.real(result.deviation, "DEVIATION")) return false;
    if (!in.real(result.reserved, "RESERVED VALUE")) return false;
    if (!in.integer(result.half_length, "HALF LENGTH")) return false;
    // The report lists the first half_length coefficients: it has to be the
    // half of this length.
    if (result.half_length != (spec.length + 1) / 2) {
        in.problem = "HALF LENGTH DOES NOT MATCH THE FILTER LENGTH";
        return false;
    }
    if (!in.real(spec.nyquist_khz, "NYQUIST FREQUENCY")) return false;
    if (!in.integer(spec.grid_density, "GRID DENSITY")) return false;
    if (!in.in_range(spec.grid_density, GRID_DENSITY_MIN, GRID_DENSITY_MAX, "GRID DENSITY")) return false;
    if (!in.integer(spec.edge_count, "EDGE COUNT")) return false;
    if (spec.edge_count != 2 * spec.band_count) {
        in.problem = "EDGE COUNT DOES NOT MATCH THE NUMBER OF BANDS";
        return false;
    }
    return true;
}

}  // namespace

FileReadOutcome parse_coefficient_file(std::string_view contents, FilterSpec& spec, DesignResult& result) {
    ItemReader in;
    in.lines = split_text_lines(contents);
    FileReadOutcome out;

    // The kind has no field of its own to keep; an empty value leaves it 0,
    // which is no kind this program knows.
    std::int32_t kind = 0;
    const bool kind_read = in.integer(kind, "FILE KIND");
    if (kind_read) {
        out.file_kind = kind;
        if (kind != FILE_KIND_EXCHANGE) {
            out.status = FileReadStatus::OtherKind;
            return out;
        }
    }
    if (kind_read && read_coefficients(in, spec, result) && read_bands(in, spec) &&
        read_bookkeeping(in, spec, result)) {
        out.status = FileReadStatus::Design;
        return out;
    }
    out.status = FileReadStatus::Refused;
    out.problem = in.problem;
    return out;
}

}  // namespace pmfir
