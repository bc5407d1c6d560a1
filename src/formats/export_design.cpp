#include "formats/export_design.h"

#include <cmath>
#include <numbers>

#include "formats/number.h"
#include "design/quantize.h"
#include "design/response.h"
#include "formats/coefficient_file.h"

namespace pmfir::exporter {

namespace {

// The scale 2^e with every code times it a normal single-precision number:
// e no lower than that of the smallest normal, and the largest code, below
// 2^(QUANTIZATION_BITS_MAX - 1), times 2^e still finite.
constexpr std::int64_t SCALE_EXPONENT_MIN = -126;
constexpr std::int64_t SCALE_EXPONENT_MAX = 127 - (QUANTIZATION_BITS_MAX - 1);

std::string numbered(const char* what, int n) { return std::string(what) + " " + std::to_string(n); }

std::string other_kind_problem(std::int32_t kind) {
    const std::string head = "FILE KIND " + std::to_string(kind);
    if (kind == FILE_KIND_RECURSIVE) return head + ": A RECURSIVE FILTER, NOT A DESIGN OF PMFIR";
    if (kind == FILE_KIND_KAISER) return head + ": A KAISER WINDOW DESIGN, NOT A DESIGN OF PMFIR";
    return head + " IS NOT A KIND OF COEFFICIENT FILE";
}

// A value as a coefficient file written by pmfir holds it: its text of seven
// significant digits, read back the way the reader reads it.
float as_written_and_read(float value) { return static_cast<float>(first_item(file_real_text(value)).value); }

// The codes, the scale and the taps of a design marked quantized; false with
// the problem when they cannot be exact.
bool take_quantization(ExportDesign& d, std::string& problem) {
    const DesignResult& r = d.result;
    const std::int32_t bits = r.quantization_bits;
    if (bits < QUANTIZATION_BITS_MIN || bits > QUANTIZATION_BITS_MAX) {
        problem = "NUMBER OF BITS OUT OF RANGE FOR A QUANTIZED DESIGN";
        return false;
    }
    const std::int64_t e = 1 - std::int64_t{bits} - std::int64_t{r.quantization_exponent};
    if (e < SCALE_EXPONENT_MIN || e > SCALE_EXPONENT_MAX) {
        problem = "QUANTIZER EXPONENT OUT OF RANGE";
        return false;
    }
    d.scale_exponent = static_cast<std::int32_t>(e);
    d.scale = std::ldexp(1.0f, d.scale_exponent);
    const std::int32_t largest = (std::int32_t{1} << (bits - 1)) - 1;
    for (int i = 1; i <= d.spec.length; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::int32_t code = r.quantized_values[at];
        if (code < -largest || code > largest) {
            problem = numbered("QUANTIZED INTEGER", i) + " OUT OF RANGE FOR " + std::to_string(bits) + " BITS";
            return false;
        }
        // Exact: at most 15 bits times a power of two in the normal range.
        const float tap = static_cast<float>(code) * d.scale;
        const float coefficient = r.coefficients[at];
        if (coefficient != tap && coefficient != as_written_and_read(tap)) {
            problem = numbered("COEFFICIENT", i) + " DOES NOT MATCH " + numbered("QUANTIZED INTEGER", i);
            return false;
        }
        d.taps[at] = tap;
    }
    return true;
}

}  // namespace

LoadOutcome load_export_design(std::string_view contents) {
    FilterSpec spec;
    DesignResult result;
    const FileReadOutcome read = parse_coefficient_file(contents, spec, result);
    if (read.status == FileReadStatus::OtherKind) return {false, other_kind_problem(read.file_kind), {}};
    if (read.status != FileReadStatus::Design) return {false, read.problem, {}};
    return design_for_export(spec, result);
}

LoadOutcome design_for_export(const FilterSpec& spec, const DesignResult& result) {
    LoadOutcome out;
    ExportDesign& d = out.design;
    d.spec = spec;
    d.result = result;

    // The report takes a design as quantized when its flag is 1.
    d.quantized = d.result.is_quantized == 1;
    if (d.quantized) {
        if (!take_quantization(d, out.problem)) return out;
    } else {
        d.taps = d.result.coefficients;
    }

    DesignResult measured = d.result;
    measured.coefficients = d.taps;
    measure_band_deviation(d.spec, measured, std::numbers::pi);
    d.result.band_deviation = measured.band_deviation;
    out.ok = true;
    return out;
}

}  // namespace pmfir::exporter
