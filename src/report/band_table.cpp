#include "report/band_table.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "formats/fields.h"
#include "report/report_output.h"

namespace pmfir {

namespace {

// Eight 4-character pieces; type t (1 to 4) is named by pieces 2t-1 and 2t.
constexpr std::string_view TYPE_NAME_TABLE = " LOWPASSHIGHPASSBANDPASSBANDSTOP";

// The row labels' column.
constexpr std::size_t LABEL_WIDTH = 15;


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

void write_table_head(Session& session) {
    const FilterSpec& spec = session.spec;
    write_type_name_line(session, spec.type);
    write_report_record(session, " " + blanks(14) + "FILTER LENGTH = " + format_integer(spec.length, 3));
    write_report_record(session, " " + blanks(14) + "SAMPLING FREQUENCY = " +
                                     format_fixed(spec.sampling_khz, 8, 3) + " (KILOHERTZ)");
    write_empty_record(session);
}

}  // namespace

void write_type_name_line(Session& session, std::int32_t selector) {
    std::string line = " ";
    if (selector >= LOWPASS && selector <= BANDSTOP) {
        const auto piece = static_cast<std::size_t>(8 * (selector - 1));
        line += blanks(24) + std::string(TYPE_NAME_TABLE.substr(piece, 8)) + " FILTER";
    } else if (selector == MULTIBAND) {
        line += blanks(25) + "MULTIBAND FILTER";
    } else if (selector == DIFFERENTIATOR) {
        line += blanks(24) + "DIFFERENTIATOR";
    } else if (selector == HILBERT_TRANSFORMER) {
        line += blanks(24) + "HILBERT TRANSFORMER";
    } else {
        line.clear();  // no name: an empty line keeps the layout
    }
    write_report_record(session, line);
    write_empty_record(session);
}

std::int32_t report_name_selector(const FilterSpec& spec) {
    if (spec.type >= LOWPASS && spec.type <= MULTIBAND) return spec.type;
    if (spec.response_kind == RESPONSE_DIFFERENTIATOR) return DIFFERENTIATOR;
    if (spec.response_kind == RESPONSE_HILBERT) return HILBERT_TRANSFORMER;
    return spec.type;
}

BandDeviations nominal_deviations(const FilterSpec& spec) {
    BandDeviations deviations{};
    for (int b = 1; b <= MAX_BANDS; ++b) deviations[static_cast<std::size_t>(b)] = spec.ripples[static_cast<std::size_t>(b)];
    return deviations;
}

void print_band_table(Session& session, BandTableMode mode, const BandDeviations& deviations) {
    const FilterSpec& spec = session.spec;
    if (session.unit == ReportUnit::CONSOLE) write_table_head(session);

    const bool differentiator = spec.response_kind == RESPONSE_DIFFERENTIATOR;
    const bool designed = mode == BandTableMode::DESIGNED;
    const int band_count = std::clamp<int>(spec.band_count, 0, MAX_BANDS);
    auto edge = [&spec](int k) { return static_cast<double>(spec.edges[static_cast<std::size_t>(k)]); };
    auto at = [](int j) { return static_cast<std::size_t>(j); };

    std::array<float, MAX_BANDS + 1> ripple_db{};
    for (int first = 1; first <= band_count; first += BANDS_PER_ROW) {
        const int last = std::min(first + BANDS_PER_ROW - 1, band_count);

        write_report_record(session, " " + blanks(LABEL_WIDTH), RecordEnd::LEAVE_OPEN);
        for (int j = first; j <= last; ++j) {
            write_report_record(session, blanks(9) + "BAND" + format_integer(j, 2), RecordEnd::LEAVE_OPEN);
        }
        write_empty_record(session);
        write_empty_record(session);

        // One row: its label and, per band of the block, the value.
        auto row = [&](std::string_view name, auto value_of) {
            std::string line = " " + blank_filled(name, LABEL_WIDTH);
            for (int j = first; j <= last; ++j) line += value_cell(value_of(j));
            write_report_record(session, line);
        };
        // A row with one value only, under the block's first band.
        auto single = [&](std::string_view name, double value) {
            write_report_record(session, " " + blank_filled(name, LABEL_WIDTH) + value_cell(value));
        };

        row("LOWER BAND EDGE", [&](int j) { return edge(2 * j - 1); });
        row("UPPER BAND EDGE", [&](int j) { return edge(2 * j); });
        if (differentiator) {
            row("DESIRED SLOPE", [&](int j) { return static_cast<double>(spec.values[at(j)]); });
            // The nominal percentage from the stored single-precision ripple,
            // the measured one from the double-precision deviation.
            single("NOM % DEVIATION", 100.0f * spec.ripples[1]);
            if (designed) single("MAX % DEVIATION", 100.0 * deviations[1]);
            continue;
        }
        row("NOMINAL GAIN", [&](int j) { return static_cast<double>(spec.values[at(j)]); });
        row("NOMINAL RIPPLE", [&](int j) { return static_cast<double>(spec.ripples[at(j)]); });
        if (designed) row("MAXIMUM RIPPLE", [&](int j) { return deviations[at(j)]; });
        for (int j = first; j <= last; ++j) ripple_db[at(j)] = ripple_in_db(spec.values[at(j)], deviations[at(j)]);
        row("RIPPLE IN DB", [&](int j) { return static_cast<double>(ripple_db[at(j)]); });
    }
}

}  // namespace pmfir
