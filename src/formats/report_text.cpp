#include "formats/report_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "formats/fields.h"

namespace pmfir {

namespace {

// Eight 4-character pieces; type t (1 to 4) is named by pieces 2t-1 and 2t.
constexpr std::string_view TYPE_NAME_TABLE = " LOWPASSHIGHPASSBANDPASSBANDSTOP";

// The row labels' column.
constexpr std::size_t LABEL_WIDTH = 15;

constexpr int LISTING_MAX = (LENGTH_MAX + 1) / 2;
constexpr int RULE_WIDTH = 79;

std::size_t at(int j) { return static_cast<std::size_t>(j); }

std::string rule() { return std::string(RULE_WIDTH, '*'); }

void append(ReportLines& to, const ReportLines& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

// One value of a row: 7 blanks and the value in 8.4, ending in the column of
// its band's heading.
std::string value_cell(double value) { return blanks(7) + format_fixed(value, 8, 4); }

// The decibel value of a band: 20 log10(gain + deviation), then, for a band
// with gain, less 20 log10(gain); the logarithms in double precision, the
// value kept in single. A band with neither gain nor deviation comes out as
// minus infinity, and shows as asterisks.
float ripple_in_db(float gain, double deviation) {
    const double g = gain;
    float db = static_cast<float>(20.0 * std::log10(g + deviation));
    if (gain != 0.0f) db = static_cast<float>(static_cast<double>(db) - 20.0 * std::log10(g));
    return db;
}

// One block of up to four bands, first..last.
void band_block(ReportLines& out, const FilterSpec& spec, BandTableMode mode, const BandDeviations& deviations,
                int first, int last) {
    const bool differentiator = spec.response_kind == RESPONSE_DIFFERENTIATOR;
    const bool designed = mode == BandTableMode::DESIGNED;
    auto edge = [&spec](int k) { return static_cast<double>(spec.edges[at(k)]); };

    std::string heading = blanks(LABEL_WIDTH);
    for (int j = first; j <= last; ++j) heading += blanks(9) + "BAND" + format_integer(j, 2);
    out.push_back(heading);
    out.emplace_back();

    // One row: its label and, per band of the block, the value.
    auto row = [&](std::string_view name, auto value_of) {
        std::string line = blank_filled(name, LABEL_WIDTH);
        for (int j = first; j <= last; ++j) line += value_cell(value_of(j));
        out.push_back(line);
    };
    // A row with one value only, under the block's first band.
    auto single = [&](std::string_view name, double value) {
        out.push_back(blank_filled(name, LABEL_WIDTH) + value_cell(value));
    };

    row("LOWER BAND EDGE", [&](int j) { return edge(2 * j - 1); });
    row("UPPER BAND EDGE", [&](int j) { return edge(2 * j); });
    if (differentiator) {
        row("DESIRED SLOPE", [&](int j) { return static_cast<double>(spec.values[at(j)]); });
        // The nominal percentage from the stored single-precision ripple,
        // the measured one from the double-precision deviation.
        single("NOM % DEVIATION", 100.0f * spec.ripples[1]);
        if (designed) single("MAX % DEVIATION", 100.0 * deviations[1]);
        return;
    }
    row("NOMINAL GAIN", [&](int j) { return static_cast<double>(spec.values[at(j)]); });
    row("NOMINAL RIPPLE", [&](int j) { return static_cast<double>(spec.ripples[at(j)]); });
    if (designed) row("MAXIMUM RIPPLE", [&](int j) { return deviations[at(j)]; });
    std::array<float, MAX_BANDS + 1> ripple_db{};
    for (int j = first; j <= last; ++j) ripple_db[at(j)] = ripple_in_db(spec.values[at(j)], deviations[at(j)]);
    row("RIPPLE IN DB", [&](int j) { return static_cast<double>(ripple_db[at(j)]); });
}

}  // namespace

// ---------------------------------------------------------------------------
// The band characteristics

std::string type_name_line(std::int32_t selector) {
    if (selector >= LOWPASS && selector <= BANDSTOP) {
        const auto piece = static_cast<std::size_t>(8 * (selector - 1));
        return blanks(24) + std::string(TYPE_NAME_TABLE.substr(piece, 8)) + " FILTER";
    }
    if (selector == MULTIBAND) return blanks(25) + "MULTIBAND FILTER";
    if (selector == DIFFERENTIATOR) return blanks(24) + "DIFFERENTIATOR";
    if (selector == HILBERT_TRANSFORMER) return blanks(24) + "HILBERT TRANSFORMER";
    return {};  // no name: an empty line keeps the layout
}

std::int32_t report_name_selector(const FilterSpec& spec) {
    if (spec.type >= LOWPASS && spec.type <= MULTIBAND) return spec.type;
    if (spec.response_kind == RESPONSE_DIFFERENTIATOR) return DIFFERENTIATOR;
    if (spec.response_kind == RESPONSE_HILBERT) return HILBERT_TRANSFORMER;
    return spec.type;
}

BandDeviations nominal_deviations(const FilterSpec& spec) {
    BandDeviations deviations{};
    for (int b = 1; b <= MAX_BANDS; ++b) deviations[at(b)] = spec.ripples[at(b)];
    return deviations;
}

ReportLines band_table_head(const FilterSpec& spec) {
    return {type_name_line(spec.type), "", blanks(14) + "FILTER LENGTH = " + format_integer(spec.length, 3),
            blanks(14) + "SAMPLING FREQUENCY = " + format_fixed(spec.sampling_khz, 8, 3) + " (KILOHERTZ)", ""};
}

ReportLines band_table(const FilterSpec& spec, BandTableMode mode, const BandDeviations& deviations) {
    ReportLines out;
    const int band_count = std::clamp<int>(spec.band_count, 0, MAX_BANDS);
    for (int first = 1; first <= band_count; first += BANDS_PER_ROW) {
        band_block(out, spec, mode, deviations, first, std::min(first + BANDS_PER_ROW - 1, band_count));
    }
    return out;
}

ReportLines designed_filter_title() {
    return {"", "", blanks(12) + "*** CHARACTERISTICS OF DESIGNED FILTER ***", "", ""};
}

// ---------------------------------------------------------------------------
// The full report

ReportLines full_report_head(const FilterSpec& spec, const DesignResult& result) {
    ReportLines out = {rule(),
                       "",
                       blanks(24) + "FINITE IMPULSE RESPONSE (FIR)",
                       blanks(24) + "LINEAR-PHASE DIGITAL FILTER DESIGN",
                       blanks(24) + "PARKS-McCLELLAN ALGORITHM",
                       "",
                       type_name_line(report_name_selector(spec)),
                       "",
                       blanks(14) + "FILTER LENGTH = " + format_integer(spec.length, 3),
                       "",
                       blanks(14) + "SAMPLING FREQUENCY=" + format_fixed(spec.sampling_khz, 8, 3) + " KILOHERTZ",
                       "",
                       blanks(22) + "***** IMPULSE RESPONSE *****",
                       ""};
    if (result.is_quantized == 1) {
        out.push_back(blanks(20) + format_integer(result.quantization_bits, 2) + "-BIT QUANTIZED COEFFICIENTS");
    } else {
        out.push_back(blanks(22) + "UNQUANTIZED COEFFICIENTS");
    }
    out.emplace_back();
    return out;
}

int impulse_response_line_count(const DesignResult& result) {
    return std::clamp<int>(result.half_length, 0, LISTING_MAX);
}

std::string impulse_response_line(const FilterSpec& spec, const DesignResult& result, int i) {
    // A length read from a file may be anything: the mirror index is kept
    // inside 32 bits (a field too narrow for it shows asterisks).
    const std::int64_t mirror_index = std::clamp<std::int64_t>(std::int64_t{spec.length} - i + 1, INT32_MIN, INT32_MAX);
    const char* mirror = result.antisymmetric != 0 ? " = -H(" : " = H(";
    return blanks(19) + "H(" + format_integer(i, 3) + ") =" + format_exponent(result.coefficients[at(i)]) + mirror +
           format_integer(static_cast<std::int32_t>(mirror_index), 4) + ")";
}

bool satisfies_specifications(const FilterSpec& spec, const DesignResult& result) {
    const int bands = std::clamp<int>(spec.band_count, 0, MAX_BANDS);
    for (int j = 1; j <= bands; ++j) {
        // Written so that a deviation that is not a number fails.
        if (!(result.band_deviation[at(j)] <= static_cast<double>(spec.ripples[at(j)]))) return false;
    }
    return true;
}

std::string specification_failure_line() {
    return blanks(4) + "YOUR FILTER DOES NOT SATISFY THE SPECIFICATIONS" + blanks(5);
}

ReportLines design_report(const FilterSpec& spec, const DesignResult& result) {
    ReportLines out = full_report_head(spec, result);
    const int last = impulse_response_line_count(result);
    for (int i = 1; i <= last; ++i) out.push_back(impulse_response_line(spec, result, i));
    append(out, designed_filter_title());
    append(out, band_table(spec, BandTableMode::DESIGNED, result.band_deviation));
    if (!satisfies_specifications(spec, result)) out.push_back(specification_failure_line());
    out.emplace_back();
    out.push_back(rule());
    return out;
}

// ---------------------------------------------------------------------------
// The convergence warning

ReportLines convergence_warning() {
    return {blanks(22) + "*** ATTENTION ***", "", "", "THE PROGRAM DID NOT CONVERGE IN 25 ITERATIONS.",
            "NOTE THAT THE FILTER MAY STILL SATISFY YOUR SPECIFICATIONS"};
}

std::string report_text(const ReportLines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace pmfir
