// The report's text without a console: framed as the printer gets it, it
// must be the printer copy of the reference lowpass_31 byte for byte, and
// the convergence warning the notice's lines.
#include "formats/report_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/designs.h"
#include "support/support.h"

namespace pmfir {
namespace {

// The reference design of lowpass_31 with its measured band deviations, as
// the dialogue's printer test loads it.
void reference_lowpass_31(FilterSpec& spec, DesignResult& result) {
    const test::ReferenceDesign d = test::load_reference("lowpass_31");
    spec = test::spec_of(d);
    for (std::size_t b = 0; b < d.band_deviation.size(); ++b) result.band_deviation[b + 1] = d.band_deviation[b];
    for (std::size_t i = 0; i < d.coefficients.size(); ++i) {
        result.coefficients[i + 1] = static_cast<float>(d.coefficients[i]);
        result.unquantized_coefficients[i + 1] = static_cast<float>(d.coefficients[i]);
    }
    result.half_length = (d.length + 1) / 2;
}

// The printer's framing: the page eject first (CR LF FF), every line after
// CR LF, a form feed after the closing rule.
std::string as_printed(const ReportLines& lines) {
    std::string out = "\r\n\f";
    for (const std::string& line : lines) out += "\r\n" + line;
    return out + "\f";
}

TEST(DesignReport, FramedAsPrintedIsThePrinterCopyOfTheReferenceLowpass31) {
    FilterSpec spec;
    DesignResult result;
    reference_lowpass_31(spec, result);
    ASSERT_FALSE(satisfies_specifications(spec, result));  // the copy holds the failure line
    EXPECT_EQ(as_printed(design_report(spec, result)), test::read_file(test::data_path("report/lowpass_31_copy.prn")));

    // No line holds a control byte or a trailing line end of its own.
    for (const std::string& line : design_report(spec, result)) {
        for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
    }
}

TEST(DesignReport, ADesignThatPassesHasNoFailureLineAndTheTextEndsInTheRule) {
    FilterSpec spec;
    DesignResult result;
    reference_lowpass_31(spec, result);
    for (int b = 1; b <= spec.band_count; ++b) result.band_deviation[static_cast<std::size_t>(b)] = 0.0;
    const ReportLines lines = design_report(spec, result);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), std::string(79, '*'));
    EXPECT_EQ(lines[lines.size() - 2], "");
    for (const std::string& line : lines) EXPECT_EQ(line.find("DOES NOT SATISFY"), std::string::npos);
    const std::string text = report_text(lines);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(ConvergenceWarning, TheNoticesLines) {
    EXPECT_EQ(convergence_warning(), (ReportLines{std::string(22, ' ') + "*** ATTENTION ***", "", "",
                                                  "THE PROGRAM DID NOT CONVERGE IN 25 ITERATIONS.",
                                                  "NOTE THAT THE FILTER MAY STILL SATISFY YOUR SPECIFICATIONS"}));
}

}  // namespace
}  // namespace pmfir
