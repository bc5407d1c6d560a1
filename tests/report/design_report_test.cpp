// The design report: the paged impulse response listing of the full report,
// the specification test and its warning line, the printer question, and the
// bytes of a printer copy.
#include "report/design_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "report/report_fixture.h"
#include "support/designs.h"
#include "support/snapshot_rows.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::screen_rows;
using test::snapshot_rows;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A session on a cleared colour screen with scripted input, the screens at
// its input waits kept, and a scratch folder as its working directory (the
// printer PRN lands there).
struct ReportSession {
    test::TempDir dir;
    std::unique_ptr<Session> s = test::make_session();

    explicit ReportSession(int display_type = DISPLAY_COLOUR) {
        s->files.root = dir.path;
        s->console.display_type = display_type;
        s->console.io.presentation = PresentationKind::None;
        s->console.io.capture_screens = true;
        set_screen_mode(s->console, TEXT_SCREEN);
    }
    void type(std::vector<std::string> lines) {
        s->console.io.script = std::move(lines);
        s->console.io.script_pos = 0;
    }
    std::size_t unread() const { return s->console.io.script.size() - s->console.io.script_pos; }
    const std::vector<std::string>& screens() const { return s->console.io.captured; }
    std::uint8_t attr(int r, int c) const { return s->console.screen.text.at(r, c).attr; }
    std::string prn() const { return test::read_file(dir.file("PRN")); }
    bool has_prn() const { return std::filesystem::exists(dir.file("PRN")); }
};

// A two-band lowpass at 8 kHz with ripples 0.01 and 0.001.
void lowpass(Session& s, std::int32_t length) {
    s.spec = test::make_spec(LOWPASS, 8.0f, {0.0f, 1.0f, 1.5f, 4.0f}, {1.0f, 0.0f}, {0.01f, 0.001f}, length);
    s.result.half_length = (length + 1) / 2;
    s.result.band_deviation = {0, 0.005, 0.0005};
}

// The reference design lowpass_31 as a finished design: its specification,
// its coefficients and its measured deviations.
void reference_lowpass_31(Session& s) {
    const test::ReferenceDesign d = test::load_reference("lowpass_31");
    s.spec = test::spec_of(d);
    for (std::size_t b = 0; b < d.band_deviation.size(); ++b) s.result.band_deviation[b + 1] = d.band_deviation[b];
    for (std::size_t i = 0; i < d.coefficients.size(); ++i) {
        s.result.coefficients[i + 1] = static_cast<float>(d.coefficients[i]);
        s.result.unquantized_coefficients[i + 1] = static_cast<float>(d.coefficients[i]);
    }
    s.result.half_length = (d.length + 1) / 2;
}

// ---------------------------------------------------------------------------
// The full report on the screen

struct ListingCase {
    const char* name;
    std::int32_t type;
    std::int32_t length;
    std::int32_t antisymmetric;
    std::int32_t quantization_bits;  // 0: unquantized
    std::vector<int> pauses;          // the lines after which the listing waits
    const char* name_line;
    const char* coefficients_line;
};

// The listing line of coefficient i: every h(i) is 0.01234567, shown as
// " .123457E-01".
std::string listing_line(const ListingCase& c, int i) {
    return blanks(19) + "H(" + (i < 10 ? "  " : i < 100 ? " " : "") + std::to_string(i) + ") = .123457E-01" +
           (c.antisymmetric ? " = -H(" : " = H(") + blanks(4 - static_cast<int>(std::to_string(c.length - i + 1).size())) +
           std::to_string(c.length - i + 1) + ")";
}

TEST(FullReport, ListingPagesOnTheScreen) {
    const std::vector<ListingCase> cases = {
        // Half length 6: no page break, one pause after line 6.
        {"length 11", LOWPASS, 11, 0, 0, {6}, "                         LOWPASS FILTER",
         "                      UNQUANTIZED COEFFICIENTS"},
        // Half length 7: a pause after line 6, line 7 on a cleared screen, a
        // pause after it.
        {"length 13, antisymmetric", HILBERT_TRANSFORMER, 13, 1, 0, {6, 7},
         "                        HILBERT TRANSFORMER", "                      UNQUANTIZED COEFFICIENTS"},
        // The largest length: pauses after lines 6, 28, 50 and 65.
        {"length 130, quantized", BANDPASS, 130, 0, 16, {6, 28, 50, 65}, "                        BANDPASS FILTER",
         "                    16-BIT QUANTIZED COEFFICIENTS"},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSession t;
        lowpass(*t.s, c.length);
        t.s->spec.type = c.type;
        t.s->spec.response_kind = test::response_kind_of(c.type);
        t.s->result.antisymmetric = c.antisymmetric;
        t.s->result.is_quantized = c.quantization_bits != 0;
        t.s->result.quantization_bits = c.quantization_bits;
        t.s->result.coefficients.fill(0.01234567f);
        std::vector<std::string> input(c.pauses.size(), "");
        input.push_back("n");  // the printer question
        t.type(input);

        EXPECT_EQ(show_full_report(*t.s), Outcome::Done);
        EXPECT_EQ(test::run_report_stages(*t.s, Stage::SpecTest), Stage::PostDesignMenu);
        EXPECT_EQ(t.unread(), 0u);
        ASSERT_EQ(t.screens().size(), c.pauses.size() + 1);

        // The header of the first page.
        const std::vector<std::string> first = snapshot_rows(t.screens()[0]);
        const std::vector<std::string> header = {
            "",
            std::string(79, '*'),
            "",
            blanks(24) + "FINITE IMPULSE RESPONSE (FIR)",
            blanks(24) + "LINEAR-PHASE DIGITAL FILTER DESIGN",
            blanks(24) + "PARKS-McCLELLAN ALGORITHM",
            "",
            c.name_line,
            "",
            blanks(14) + "FILTER LENGTH = " + blanks(3 - static_cast<int>(std::to_string(c.length).size())) +
                std::to_string(c.length),
            "",
            blanks(14) + "SAMPLING FREQUENCY=   8.000 KILOHERTZ",
            "",
            blanks(22) + "***** IMPULSE RESPONSE *****",
            "",
            c.coefficients_line,
            "",
        };
        for (std::size_t r = 0; r < header.size(); ++r) EXPECT_EQ(first[r], header[r]) << "row " << r;

        // Each page: its lines from row 17 (first page) or row 1 (after a
        // clear), the pause label on row 23; every listed line stays visible.
        int next = 1;
        for (std::size_t page = 0; page < c.pauses.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const std::vector<std::string> rows = snapshot_rows(t.screens()[page]);
            std::vector<std::string> want(SCREEN_ROWS);
            if (page == 0) std::copy(header.begin(), header.end(), want.begin());
            int row = page == 0 ? 17 : 1;
            for (; next <= c.pauses[page]; ++next, ++row) {
                ASSERT_LT(row, PAUSE_ROW) << "listing line " << next << " would fall on the pause row";
                want[static_cast<std::size_t>(row)] = listing_line(c, next);
            }
            want[PAUSE_ROW] = " CR TO CONT";
            for (int r = 0; r < SCREEN_ROWS; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r)], want[static_cast<std::size_t>(r)]) << "row " << r;
        }

        // Then the characteristics of the designed filter and the question,
        // one row lower than after a design: the pause left its line owed.
        const std::vector<std::string> last = snapshot_rows(t.screens().back());
        EXPECT_EQ(last[4], blanks(12) + "*** CHARACTERISTICS OF DESIGNED FILTER ***");
        EXPECT_EQ(last[7], c.name_line);
        EXPECT_EQ(last[21], "DO YOU WANT RESULTS SENT TO LINE PRINTER ? (Y OR N) N");
        EXPECT_FALSE(t.has_prn());
    }
}

TEST(FullReport, PageLinesAreSixAndEveryTwentySecondAfter) {
    for (int i = 1; i <= 65; ++i) EXPECT_EQ(is_page_line(i), i == 6 || i == 28 || i == 50) << i;
}

// ---------------------------------------------------------------------------
// The specification test

TEST(SpecificationTest, FailsOnlyWhenADeviationExceedsItsRippleInDouble) {
    const double ripple1 = 0.01f;  // the ripple widened: 0.00999999977648...
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double dev1;
        double dev2;
        bool passes;
    };
    for (const Case& c : {
             Case{"both within", 0.005, 0.0005, true},
             Case{"equal to the widened ripples", ripple1, static_cast<double>(0.001f), true},
             Case{"just above the widened ripple", std::nextafter(ripple1, 1.0), 0.0005, false},
             // 0.01 in double lies above 0.01 in single: a test in single
             // precision would let it pass.
             Case{"0.01 against the single 0.01", 0.01, 0.0005, false},
             Case{"second band above", 0.005, 0.0011, false},
             Case{"not a number", nan, 0.0005, false},
             Case{"infinite", 0.005, inf, false},
         }) {
        Session s;
        lowpass(s, 11);
        s.result.band_deviation[1] = c.dev1;
        s.result.band_deviation[2] = c.dev2;
        EXPECT_EQ(satisfies_specifications(s.spec, s.result), c.passes) << c.name;
    }
}

TEST(SpecificationTest, WarningLineAfterTheTableAndThePrinterQuestion) {
    struct Case {
        const char* name;
        int display_type;
        double dev1;
        std::uint8_t warning_attr;  // 0: no warning line
    };
    for (const Case& c : {Case{"passes", DISPLAY_COLOUR, 0.01f, 0}, Case{"fails, colour", DISPLAY_COLOUR, 0.0101, 0xD8},
                          Case{"fails, black and white", DISPLAY_BLACK_WHITE, 0.0101, 0x8F}}) {
        SCOPED_TRACE(c.name);
        ReportSession t(c.display_type);
        lowpass(*t.s, 11);
        t.s->result.band_deviation[1] = c.dev1;
        t.type({"n"});
        EXPECT_EQ(report_designed_filter(*t.s), Outcome::Done);
        EXPECT_EQ(test_specifications(*t.s), Outcome::Done);
        EXPECT_EQ(offer_printer_copy(*t.s), Outcome::NoCopy);
        ASSERT_EQ(t.screens().size(), 1u);
        const std::vector<std::string> rows = snapshot_rows(t.screens()[0]);
        EXPECT_EQ(rows[3], blanks(12) + "*** CHARACTERISTICS OF DESIGNED FILTER ***");
        EXPECT_EQ(rows[17].substr(0, 15), "MAXIMUM RIPPLE ");
        EXPECT_EQ(rows[18].substr(0, 15), "RIPPLE IN DB   ");
        EXPECT_EQ(rows[19], "");
        if (c.warning_attr == 0) {
            EXPECT_EQ(rows[20], "DO YOU WANT RESULTS SENT TO LINE PRINTER ? (Y OR N) N");
            for (int col = 0; col < SCREEN_COLS; ++col) EXPECT_EQ(t.attr(19, col), 0x0F) << col;
            continue;
        }
        EXPECT_EQ(rows[20], blanks(5) + "YOUR FILTER DOES NOT SATISFY THE SPECIFICATIONS");
        EXPECT_EQ(rows[21], "");
        EXPECT_EQ(rows[22], "");
        EXPECT_EQ(rows[23], "");
        EXPECT_EQ(rows[24], "DO YOU WANT RESULTS SENT TO LINE PRINTER ? (Y OR N) N");
        // The answer's Enter scrolled the screen up one row since: the warning
        // line is now on row 19. Its paint ends behind its trailing blanks.
        for (int col = 0; col < SCREEN_COLS; ++col) {
            EXPECT_EQ(t.attr(19, col), col < 57 ? c.warning_attr : 0x0F) << col;
            EXPECT_EQ(t.attr(20, col), 0x0F) << col;
        }
    }
}

// ---------------------------------------------------------------------------
// The printer question and the printer copy

TEST(PrinterOffer, OnlyAnAnswerStartingWithYPrints) {
    for (const auto& [answer, prints] : std::vector<std::pair<std::string, bool>>{
             {"y", true}, {"Y", true}, {"yes", true}, {"", false}, {"n", false}, {"x", false}, {" y", false}}) {
        ReportSession t;
        reference_lowpass_31(*t.s);
        t.type({answer});
        EXPECT_EQ(test::run_report_stages(*t.s, Stage::PrinterOffer), Stage::PostDesignMenu) << "'" << answer << "'";
        EXPECT_EQ(t.has_prn(), prints) << "'" << answer << "'";
        if (prints) {
            EXPECT_EQ(t.prn().substr(0, 3), "\r\n\f") << "'" << answer << "'";
        }
        EXPECT_EQ(t.s->unit, ReportUnit::CONSOLE);
        EXPECT_FALSE(t.s->printer.is_open);
        EXPECT_EQ(t.unread(), 0u);
    }
}

TEST(PrinterCopy, BytesOfTheReferenceLowpass31) {
    ReportSession t;
    reference_lowpass_31(*t.s);
    t.type({"y"});
    EXPECT_EQ(offer_printer_copy(*t.s), Outcome::CopyAsked);
    EXPECT_EQ(test::run_report_stages(*t.s, Stage::FullReport), Stage::PostDesignMenu);
    EXPECT_EQ(t.prn(), test::read_file(test::data_path("report/lowpass_31_copy.prn")));
    // The screen was cleared for the copy; the blinking line of the failed
    // test was painted back to normal there.
    const std::vector<std::string> rows = screen_rows(*t.s);
    for (const std::string& row : rows) EXPECT_EQ(row, "");
    for (int col = 0; col < SCREEN_COLS; ++col) EXPECT_EQ(t.attr(2, col), 0x0F) << col;

    // A second copy adds to the first, as pages add up on a printer.
    t.type({"y"});
    test::run_report_stages(*t.s, Stage::PrinterOffer);
    const std::string one = test::read_file(test::data_path("report/lowpass_31_copy.prn"));
    EXPECT_EQ(t.prn(), one + one);
}

// The printer copy is the report's text (formats/report_text.h) as the
// printer frames it, for every kind of reference design, quantized or not,
// passing its specification test or failing it.
TEST(PrinterCopy, IsTheReportTextFramedForThePrinter) {
    for (const char* name : {"lowpass_31", "highpass_45", "bandpass_51", "multiband_61", "multiband_128",
                             "differentiator_20", "hilbert_31", "lowpass_129"}) {
        for (const bool quantized : {false, true}) {
            SCOPED_TRACE(std::string(name) + (quantized ? " quantized" : ""));
            ReportSession t;
            const test::ReferenceDesign d = test::load_reference(name);
            Session& s = *t.s;
            s.spec = test::spec_of(d);
            for (std::size_t b = 0; b < d.band_deviation.size(); ++b) s.result.band_deviation[b + 1] = d.band_deviation[b];
            for (std::size_t i = 0; i < d.coefficients.size(); ++i) s.result.coefficients[i + 1] = static_cast<float>(d.coefficients[i]);
            s.result.half_length = (d.length + 1) / 2;
            s.result.antisymmetric = s.spec.response_kind == RESPONSE_PIECEWISE_CONSTANT ? 0 : 1;
            s.result.is_quantized = quantized ? 1 : 0;
            s.result.quantization_bits = quantized ? 12 : 0;
            t.type({"y"});
            ASSERT_EQ(test::run_report_stages(s, Stage::PrinterOffer), Stage::PostDesignMenu);
            std::string framed = "\r\n\f";
            for (const std::string& line : design_report(s.spec, s.result)) framed += "\r\n" + line;
            EXPECT_EQ(t.prn(), framed + "\f");
        }
    }
}

TEST(PrinterCopy, PrinterThatCannotBeOpenedIsReportedAndTheDesignKept) {
    ReportSession t;
    reference_lowpass_31(*t.s);
    std::filesystem::create_directory(t.dir.file("PRN"));  // nothing can be appended to it
    const DesignResult before = t.s->result;
    t.type({"y", ""});
    EXPECT_EQ(offer_printer_copy(*t.s), Outcome::NoCopy);
    EXPECT_EQ(t.unread(), 0u);
    ASSERT_EQ(t.screens().size(), 2u);
    const std::vector<std::string> rows = snapshot_rows(t.screens()[1]);
    // The question on row 2 (after an empty line), the answer, the message on
    // the line below, and the pause.
    EXPECT_EQ(rows[2], "DO YOU WANT RESULTS SENT TO LINE PRINTER ? (Y OR N) Ny");
    EXPECT_EQ(rows[3], "PRINTER NOT AVAILABLE : IS A DIRECTORY");
    EXPECT_EQ(rows[23], " CR TO CONT");
    EXPECT_EQ(t.s->unit, ReportUnit::CONSOLE);
    EXPECT_FALSE(t.s->printer.is_open);
    EXPECT_EQ(t.s->result.coefficients, before.coefficients);
    EXPECT_EQ(t.s->result.band_deviation, before.band_deviation);
}

}  // namespace
}  // namespace pmfir
