// The band characteristics table on the screen and on the printer: blocks of
// four bands, the rows of each response kind and mode, the decibel row, and
// the column of every value under its band heading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "report/band_table.h"
#include "report/report_fixture.h"
#include "support/designs.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::make_printer_session;
using test::make_session;
using test::screen_rows;
using test::spec_of;

// n must not be negative: the cast would turn it into a huge length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

BandDeviations measured(const test::ReferenceDesign& d) {
    BandDeviations dev{};
    // The table counts bands from 1 and the reference from 0, hence the shift; entry 0 stays zero.
    for (std::size_t b = 0; b < d.band_deviation.size(); ++b) dev[b + 1] = d.band_deviation[b];
    return dev;
}

// The end columns of the "BAND n" headings, and those of the values of a row.
std::vector<std::size_t> word_ends(const std::string& row, std::size_t from) {
    std::vector<std::size_t> ends;
    // A word ends at a non-blank character with a blank or the end of the row behind it, so a
    // value touching the right edge still counts.
    for (std::size_t i = from; i < row.size(); ++i)
        if (row[i] != ' ' && (i + 1 == row.size() || row[i + 1] == ' ')) ends.push_back(i);
    return ends;
}

// Every value of every row of a block ends in the column of its heading's
// band number (the heading words "BAND" and "n" end one apart, so the ends
// of the numbers are every second end).
void expect_aligned(const std::vector<std::string>& rows, std::size_t heading, std::size_t first_row,
                    std::size_t last_row) {
    // Pairing the words relies on a blank between "BAND" and the number. "BAND10" is a single
    // word, so this helper suits blocks up to band 9.
    std::vector<std::size_t> columns;
    const auto heading_ends = word_ends(rows[heading], 0);
    for (std::size_t k = 1; k < heading_ends.size(); k += 2) columns.push_back(heading_ends[k]);
    for (std::size_t r = first_row; r <= last_row; ++r) {
        // The longest row labels, such as "LOWER BAND EDGE", fill columns 0 to 14. Starting at 15
        // keeps their words out of the value columns.
        const auto ends = word_ends(rows[r], 15);
        // Has to be an ASSERT: it leaves the helper before the loop below could index past the end
        // of columns. A row with fewer values than headings is accepted.
        ASSERT_LE(ends.size(), columns.size()) << rows[r];
        for (std::size_t k = 0; k < ends.size(); ++k) EXPECT_EQ(ends[k], columns[k]) << rows[r];
    }
}

TEST(BandTable, FiveBandMultibandDesiredIsTwoBlocks) {
    const auto d = test::load_reference("multiband_128");
    auto s = make_session();
    s->spec = spec_of(d);
    // In this mode the decibel row comes from the nominal ripples, and it is relative to the gain:
    // band 4 has 20 * log10(1 + 0.01 / 0.25) = 0.3407, while a band of gain 0 has 20 *
    // log10(0.001) = -60. No MAXIMUM RIPPLE row appears.
    print_band_table(*s, BandTableMode::DESIRED, nominal_deviations(s->spec));

    const std::vector<std::string> expected = {
        blanks(25) + "MULTIBAND FILTER",
        "",
        blanks(14) + "FILTER LENGTH = 128",
        blanks(14) + "SAMPLING FREQUENCY =    2.000 (KILOHERTZ)",
        "",
        blanks(15) + "         BAND 1         BAND 2         BAND 3         BAND 4",
        "",
        "LOWER BAND EDGE          .0000          .1500          .3500          .6500",
        "UPPER BAND EDGE          .1000          .3000          .6000          .8000",
        "NOMINAL GAIN             .0000         1.0000          .0000          .2500",
        "NOMINAL RIPPLE           .0010          .0100          .0010          .0100",
        "RIPPLE IN DB          -60.0000          .0864       -60.0000          .3407",
        blanks(15) + "         BAND 5",
        "",
        "LOWER BAND EDGE          .8500",
        "UPPER BAND EDGE         1.0000",
        "NOMINAL GAIN             .0000",
        "NOMINAL RIPPLE           .0010",
        "RIPPLE IN DB          -60.0000",
        "",
    };
    const auto rows = screen_rows(*s);
    for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(rows[r], expected[r]) << "row " << r;
    // The headings stand on rows 5 and 12, each with an empty row below, so the values fill rows 7
    // to 11 and 14 to 18. The second heading follows the first block without a gap.
    expect_aligned(rows, 5, 7, 11);
    expect_aligned(rows, 12, 14, 18);
    // The table leaves its last line owed for whatever comes next.
    EXPECT_EQ(s->console.line_state, LineState::LINE_OWED);
}

TEST(BandTable, LowpassDesignedShowsTheMeasuredRows) {
    const auto d = test::load_reference("lowpass_44");
    auto s = make_session();
    s->spec = spec_of(d);
    // The decibel row now follows the measured deviations. Band 2 prints .0010 for both its
    // ripples, yet shows -59.7341 instead of -60.0000, because its measured value is nearer
    // 0.00103.
    print_band_table(*s, BandTableMode::DESIGNED, measured(d));

    const std::vector<std::string> expected = {
        blanks(25) + "LOWPASS FILTER",
        "",
        blanks(14) + "FILTER LENGTH =  44",
        blanks(14) + "SAMPLING FREQUENCY =    8.000 (KILOHERTZ)",
        "",
        blanks(15) + "         BAND 1         BAND 2",
        "",
        "LOWER BAND EDGE          .0000         1.5000",
        "UPPER BAND EDGE         1.0000         4.0000",
        "NOMINAL GAIN            1.0000          .0000",
        "NOMINAL RIPPLE           .0100          .0010",
        "MAXIMUM RIPPLE           .0103          .0010",
        "RIPPLE IN DB             .0887       -59.7341",
        "",
    };
    const auto rows = screen_rows(*s);
    for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(rows[r], expected[r]) << "row " << r;
    expect_aligned(rows, 5, 7, 12);
}

TEST(BandTable, DifferentiatorHasSinglePercentRowsAndNoDecibels) {
    const auto d = test::load_reference("differentiator_20");
    // These rows are the same in both modes. The gain and ripple rows give way to a slope and a
    // percentage, and the designed table adds one more percentage row.
    const std::vector<std::string> common = {
        blanks(24) + "DIFFERENTIATOR",
        "",
        blanks(14) + "FILTER LENGTH =  20",
        blanks(14) + "SAMPLING FREQUENCY =   10.000 (KILOHERTZ)",
        "",
        blanks(15) + "         BAND 1",
        "",
        "LOWER BAND EDGE          .0000",
        "UPPER BAND EDGE         5.0000",
        "DESIRED SLOPE           1.0000",
        "NOM % DEVIATION         1.0000",
    };
    struct Case {
        BandTableMode mode;
        std::vector<std::string> tail;
    };
    for (const Case& c : {Case{BandTableMode::DESIRED, {""}},
                          Case{BandTableMode::DESIGNED, {"MAX % DEVIATION         1.0561", ""}}}) {
        auto s = make_session();
        s->spec = spec_of(d);
        print_band_table(*s, c.mode, c.mode == BandTableMode::DESIRED ? nominal_deviations(s->spec) : measured(d));
        std::vector<std::string> expected = common;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        const auto rows = screen_rows(*s);
        for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(rows[r], expected[r]) << "row " << r;
        // The last expected entry is the empty line after the table, so size - 2 is the last row
        // with a value: 12 entries give row 10 for DESIRED, 13 give row 11 for DESIGNED.
        expect_aligned(rows, 5, 7, expected.size() - 2);
    }
}

TEST(BandTable, DecibelRowEdges) {
    // Stopband 0.001 and passband 0.01 as entered; a stopband of 0.00001 is
    // below -100 dB; a band with neither gain nor deviation has no decibel
    // value (minus infinity); an overflowed design (infinite or NaN
    // deviation) shows asterisks wherever its deviation goes.
    struct Case {
        // The two strings are the expected 8-character fields. "-60.0000" just fits, but -100 dB
        // with four decimals needs nine characters and turns into asterisks, as do infinities and
        // NaN.
        float gain;
        double deviation;
        const char* max_ripple;
        const char* db;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{0.0f, static_cast<double>(0.001f), "   .0010", "-60.0000"},
                          Case{1.0f, static_cast<double>(0.01f), "   .0100", "   .0864"},
                          Case{0.0f, static_cast<double>(0.00001f), "   .0000", "********"},
                          Case{0.0f, 0.0, "   .0000", "********"},
                          Case{1.0f, 0.0, "   .0000", "   .0000"},
                          Case{1.0f, inf, "********", "********"},
                          Case{0.0f, nan, "********", "********"}}) {
        auto s = make_printer_session();
        s->spec.type = LOWPASS;
        s->spec.band_count = 1;
        s->spec.values[1] = c.gain;
        // Differs from the deviation of every case, so a table that used the nominal ripple in the
        // measured rows would fail.
        s->spec.ripples[1] = 0.5f;
        BandDeviations dev{};
        dev[1] = c.deviation;
        print_band_table(*s, BandTableMode::DESIGNED, dev);
        const std::string& out = s->printer.pending;
        // The closing line end proves that nothing follows the value. The decibel search below
        // goes without one, because that row is the last and its line end is still owed.
        EXPECT_NE(out.find("MAXIMUM RIPPLE        " + std::string(c.max_ripple) + "\r\n"), std::string::npos)
            << c.gain << " " << c.deviation << out;
        EXPECT_NE(out.find("RIPPLE IN DB          " + std::string(c.db)), std::string::npos)
            << c.gain << " " << c.deviation << out;
    }
}

TEST(BandTable, PrinterCopyHasNoHeadAndEveryLineIsCrLfAndText) {
    const auto d = test::load_reference("lowpass_44");
    auto s = make_printer_session();
    s->spec = spec_of(d);
    print_band_table(*s, BandTableMode::DESIGNED, measured(d));
    // On the printer a line end is written before each line, not after it. The copy therefore
    // opens with one and stops right behind the last value, and whatever prints next has to supply
    // the missing line end.
    const std::string expected = "\r\n" + blanks(15) + "         BAND 1         BAND 2" +
                                 "\r\n"
                                 "\r\nLOWER BAND EDGE          .0000         1.5000"
                                 "\r\nUPPER BAND EDGE         1.0000         4.0000"
                                 "\r\nNOMINAL GAIN            1.0000          .0000"
                                 "\r\nNOMINAL RIPPLE           .0100          .0010"
                                 "\r\nMAXIMUM RIPPLE           .0103          .0010"
                                 "\r\nRIPPLE IN DB             .0887       -59.7341";
    EXPECT_EQ(s->printer.pending, expected);
    EXPECT_EQ(s->printer_line_state, LineState::LINE_OWED);
    // Nothing went to the screen.
    EXPECT_EQ(s->console.line_state, LineState::LINE_FRESH);
}

TEST(BandTable, SamplingFrequencyTooWideForItsField) {
    auto s = make_session();
    s->spec.type = HILBERT_TRANSFORMER;
    s->spec.response_kind = RESPONSE_HILBERT;
    s->spec.length = 31;
    // Printed with three decimals, 10000.000 takes nine characters and the field holds eight. With
    // no bands in the specification, the test looks at the head alone.
    s->spec.sampling_khz = 10000.0f;
    s->spec.band_count = 0;
    print_band_table(*s, BandTableMode::DESIRED, nominal_deviations(s->spec));
    const auto rows = screen_rows(*s);
    EXPECT_EQ(rows[0], blanks(24) + "HILBERT TRANSFORMER");
    EXPECT_EQ(rows[3], blanks(14) + "SAMPLING FREQUENCY = ******** (KILOHERTZ)");
}

TEST(BandTable, ABandCountBeyondTheArraysStopsAtTenBands) {
    auto s = make_printer_session();
    s->spec.type = MULTIBAND;
    // The count is far beyond what the arrays hold, so the table itself has to stop; a loop
    // trusting band_count would read past their ends.
    s->spec.band_count = 99;
    print_band_table(*s, BandTableMode::DESIGNED, BandDeviations{});
    const std::string& out = s->printer.pending;
    // Blocks of four put bands 9 and 10 in the third block, and the line end right after "BAND10"
    // shows the heading stops there. The band number is two characters wide, which is why the
    // blank disappears at 10.
    EXPECT_NE(out.find("\r\n" + blanks(15) + "         BAND 9         BAND10\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("BAND11"), std::string::npos);
}

TEST(TypeNameLine, EverySelector) {
    struct Case {
        std::int32_t selector;
        std::string line;
    };
    // Selectors outside 1 to 7 still write a line, but an empty one, so the lines below keep their
    // places. The lowpass and multiband names are indented by 25 blanks, the others by 24.
    for (const Case& c : {Case{1, blanks(25) + "LOWPASS FILTER"}, Case{2, blanks(24) + "HIGHPASS FILTER"},
                          Case{3, blanks(24) + "BANDPASS FILTER"}, Case{4, blanks(24) + "BANDSTOP FILTER"},
                          Case{5, blanks(25) + "MULTIBAND FILTER"}, Case{6, blanks(24) + "DIFFERENTIATOR"},
                          Case{7, blanks(24) + "HILBERT TRANSFORMER"}, Case{0, ""}, Case{8, ""},
                          Case{-1, ""}}) {
        auto s = make_printer_session();
        write_type_name_line(*s, c.selector);
        // The line end in front finishes the line before, and the one behind finishes the name's
        // own line, unlike the band table, which leaves its last line open.
        EXPECT_EQ(s->printer.pending, "\r\n" + c.line + "\r\n") << c.selector;
    }
}

TEST(TypeNameLine, TheFullReportNamesTypesSixAndSevenByResponseKind) {
    struct Case {
        std::int32_t type, kind, selector;
    };
    constexpr std::int32_t PIECEWISE = RESPONSE_PIECEWISE_CONSTANT;
    constexpr std::int32_t SLOPE = RESPONSE_DIFFERENTIATOR;
    constexpr std::int32_t HILBERT = RESPONSE_HILBERT;
    // For types 6 and 7 the response kind decides: type 6 with the Hilbert kind gives 7, and type
    // 7 with the differentiator kind gives 6. Other types pass through unchanged, even the unknown
    // 9.
    for (const Case& c : {Case{1, PIECEWISE, 1}, Case{4, PIECEWISE, 4}, Case{5, PIECEWISE, 5}, Case{6, SLOPE, 6},
                          Case{7, HILBERT, 7}, Case{6, HILBERT, 7}, Case{7, SLOPE, 6}, Case{9, PIECEWISE, 9}}) {
        FilterSpec spec;
        spec.type = c.type;
        spec.response_kind = c.kind;
        EXPECT_EQ(report_name_selector(spec), c.selector) << c.type << "/" << c.kind;
    }
}

}  // namespace
}  // namespace pmfir
