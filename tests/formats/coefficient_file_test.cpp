// The coefficient file's text: number lines, the 24 items in their
// order, and reading a file back into a design.
#include "formats/coefficient_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/quantize.h"
#include "platform/files.h"
#include "support/coefficient_file_checks.h"
#include "support/designs.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::crlf_lines;
using test::expect_read_as_written;
using test::expect_same_integers;
using test::expect_same_spec;
using test::lowpass_4_quantized;
using test::lowpass_4_quantized_file;
using test::make_spec;
using test::spec_of;

// ---------------------------------------------------------------------------
// Number lines

struct RealCase {
    double value;
    const char* text;  // the value's field, without the two leading blanks and the padding
};

// Fixed form in 16 columns, exponent form in 14; a text longer than its
// field makes the field just wide enough.
std::string expected_real_line(const std::string& text) {
    const std::size_t width = text.find('E') == std::string::npos ? 16 : 14;
    return "  " + (text.size() < width ? std::string(width - text.size(), ' ') : std::string()) + text;
}

class RealLine : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealLine, SevenSignificantDigitsTheEighthDeciding) {
    const RealCase& c = GetParam();
    EXPECT_EQ(file_real_text(c.value), c.text);
    EXPECT_EQ(file_real_line(c.value), expected_real_line(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Renderings, RealLine,
    ::testing::Values(
        // Fixed form, magnitude 1 to below 10^8.
        RealCase{8.0, "8.0000000"}, RealCase{123.456, "123.4560000"}, RealCase{1.0, "1.0000000"},
        RealCase{-1.5, "-1.5000000"}, RealCase{123456789.0 / 10, "12345680.0000000"},
        RealCase{99999990.0, "99999990.0000000"}, RealCase{-9999999.0, "-9999999.0000000"},
        // Exponent form below 1 and from 10^8 on.
        RealCase{0.0123456789, "1.234568E-002"}, RealCase{-0.5, "-5.000000E-001"}, RealCase{0.1, "1.000000E-001"},
        RealCase{1e8, "1.000000E+008"}, RealCase{-2.5e9, "-2.500000E+009"}, RealCase{1e-100, "1.000000E-100"},
        // Zero of either sign: no sign (the centre tap of an odd
        // antisymmetric filter is -0).
        RealCase{0.0, "0.000000E+000"}, RealCase{-0.0, "0.000000E+000"},
        // The carry runs through the digits and can change the form.
        RealCase{9.9999999, "10.0000000"}, RealCase{0.99999996, "1.0000000"}, RealCase{99999999.5, "1.000000E+008"},
        RealCase{-0.099999996, "-1.000000E-001"}, RealCase{9999999.5, "10000000.0000000"},
        // The 8th digit of the exact value decides: 5 rounds up even on a
        // tie, and the digits behind it never round it first.
        RealCase{1234567.5, "1234568.0000000"}, RealCase{1234568.5, "1234569.0000000"},
        RealCase{0.123456749, "1.234567E-001"}, RealCase{0.12345675000001, "1.234568E-001"},
        // The single-precision values the file holds: 0.01f is
        // 0.0099999998, 0.99999994f stays below 1.
        RealCase{0.01f, "1.000000E-002"}, RealCase{0.99999994f, "9.999999E-001"}, RealCase{-0.45f, "-4.500000E-001"},
        RealCase{FLT_MAX, "3.402823E+038"}, RealCase{-FLT_MAX, "-3.402823E+038"},
        RealCase{std::ldexp(1.0, -149), "1.401298E-045"},
        // A negative value of 10^7 or more does not fit 16 columns: the field
        // widens instead of showing asterisks.
        RealCase{-1e7, "-10000000.0000000"}, RealCase{-99999990.0, "-99999990.0000000"}));

TEST(RealLine, WidenedFieldsReadBackToTheSameValue) {
    for (const double v : {-1e7, -12345670.0, -99999990.0}) {
        const std::string line = file_real_line(v);
        EXPECT_EQ(line.size(), 19u) << line;
        EXPECT_EQ(std::strtod(line.c_str(), nullptr), v) << line;
    }
}

TEST(IntegerLine, TwelveColumnsAfterTwoBlanks) {
    EXPECT_EQ(file_integer_line(3), std::string(13, ' ') + "3");
    EXPECT_EQ(file_integer_line(-7), std::string(12, ' ') + "-7");
    EXPECT_EQ(file_integer_line(0), std::string(13, ' ') + "0");
    EXPECT_EQ(file_integer_line(INT32_MIN), "   -2147483648");
    EXPECT_EQ(file_integer_line(INT32_MAX), "    2147483647");
}

// ---------------------------------------------------------------------------
// The items in order

TEST(CoefficientFileText, TheItemsInOrderLineByLine) {
    FilterSpec spec;
    DesignResult result;
    lowpass_4_quantized(spec, result);
    EXPECT_EQ(coefficient_file_text(spec, result), lowpass_4_quantized_file());
}

// A lowpass of length 35 with two bands, designed.
void lowpass_35(FilterSpec& spec, DesignResult& result, std::int32_t length = 35) {
    spec = make_spec(LOWPASS, 8.0f, {0.0f, 1.0f, 1.5f, 4.0f}, {1.0f, 0.0f}, {0.01f, 0.001f}, length);
    result = DesignResult{};
    double pi = 0;
    take_design(design_filter(spec), spec, result, pi);
    result.half_length = (length + 1) / 2;
}

TEST(CoefficientFileText, Length35TwoBandsIs133Lines) {
    FilterSpec spec;
    DesignResult result;
    lowpass_35(spec, result);
    const std::string text = coefficient_file_text(spec, result);
    const std::vector<std::string> lines = crlf_lines(text);
    ASSERT_EQ(lines.size(), 133u);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "every line ends with CR LF";
    EXPECT_EQ(lines[0], std::string(13, ' ') + "3");
    EXPECT_EQ(lines[1], std::string(12, ' ') + "35");
    // Items 1 to 6 take 2 + N + 3 lines; then the sampling frequency.
    EXPECT_EQ(lines[40], std::string(9, ' ') + "8.0000000");
    // Band 2's gain: after 2N coefficients, the band count and band 1.
    EXPECT_EQ(lines[40 + 70 + 1 + 4 + 1], std::string(3, ' ') + "0.000000E+000");
    EXPECT_EQ(lines[40 + 70 + 1 + 4 + 4], std::string(9, ' ') + "4.0000000");
    // Every line is an integer line (14 characters) or a real line (16 or
    // 18), two blanks first.
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.size() == 14 || line.size() == 16 || line.size() == 18) << '"' << line << '"';
        EXPECT_EQ(line.substr(0, 2), "  ");
    }
}

TEST(CoefficientFileText, TheCentreTapOfAnOddHilbertTransformerIsAPlainZero) {
    const test::ReferenceDesign ref = test::load_reference("hilbert_31");
    FilterSpec spec = spec_of(ref);
    ASSERT_EQ(spec.type, HILBERT_TRANSFORMER);
    ASSERT_EQ(spec.length, 31);
    DesignResult result;
    double pi = 0;
    take_design(design_filter(spec), spec, result, pi);
    ASSERT_EQ(result.coefficients[16], 0.0f);
    // Negating the first half makes the centre tap -0 unless the design
    // clears its sign; either way the file shows a plain zero.
    result.coefficients[16] = -0.0f;
    const std::vector<std::string> lines = crlf_lines(coefficient_file_text(spec, result));
    // Items 1 to 7 take 2 + N + 4 lines; then the unquantized and the
    // (equal) coefficients.
    EXPECT_EQ(lines.at(37 + 15), "   0.000000E+000");
    EXPECT_EQ(lines.at(37 + 31 + 15), "   0.000000E+000");
}

// ---------------------------------------------------------------------------
// Reading

TEST(ParseCoefficientFile, TheHandWrittenFileGivesItsRecord) {
    FilterSpec want_spec;
    DesignResult want;
    lowpass_4_quantized(want_spec, want);
    FilterSpec spec;
    DesignResult result;
    const FileReadOutcome out = parse_coefficient_file(lowpass_4_quantized_file(), spec, result);
    ASSERT_EQ(out.status, FileReadStatus::Design) << out.problem;
    expect_same_spec(spec, want_spec);
    expect_same_integers(result, want);
    // These values have 7 or fewer significant digits in single precision.
    EXPECT_EQ(result.unquantized_coefficients, want.unquantized_coefficients);
    EXPECT_EQ(result.coefficients, want.coefficients);
    EXPECT_EQ(result.deviation, want.deviation);
    EXPECT_EQ(result.reserved, want.reserved);
}

TEST(ParseCoefficientFile, DesignRoundTrip) {
    FilterSpec spec;
    DesignResult design;
    lowpass_35(spec, design);
    // The reader starts from another design, as in a running program.
    FilterSpec read_spec;
    DesignResult read;
    lowpass_35(read_spec, read, 20);
    const FileReadOutcome out = parse_coefficient_file(coefficient_file_text(spec, design), read_spec, read);
    ASSERT_EQ(out.status, FileReadStatus::Design) << out.problem;
    expect_same_spec(read_spec, spec);
    expect_same_integers(read, design);
    // Seven significant digits cannot carry every single-precision value:
    // the coefficients come back as the values the file holds.
    for (int n = 1; n <= 35; ++n) {
        expect_read_as_written(read.unquantized_coefficients[n], design.unquantized_coefficients[n]);
        expect_read_as_written(read.coefficients[n], design.coefficients[n]);
    }
    expect_read_as_written(read.deviation, design.deviation);
}

TEST(ParseCoefficientFile, RedesignFromTheFileEqualsDesigningThatLength) {
    FilterSpec spec;
    DesignResult design;
    lowpass_35(spec, design);
    FilterSpec read_spec;
    DesignResult read;
    ASSERT_EQ(parse_coefficient_file(coefficient_file_text(spec, design), read_spec, read).status,
              FileReadStatus::Design);
    read_spec.length = 41;
    double pi = 0;
    take_design(design_filter(read_spec), read_spec, read, pi);

    FilterSpec direct_spec;
    DesignResult direct;
    lowpass_35(direct_spec, direct, 41);
    EXPECT_EQ(read.coefficients, direct.coefficients);
    EXPECT_EQ(read.deviation, direct.deviation);
    EXPECT_EQ(read.function_count, direct.function_count);
    expect_same_spec(read_spec, direct_spec);
}

TEST(ParseCoefficientFile, QuantizedRoundTrip) {
    FilterSpec spec;
    DesignResult design;
    lowpass_35(spec, design);
    apply_quantization(design, 35, 8);
    FilterSpec read_spec;
    DesignResult read;
    ASSERT_EQ(parse_coefficient_file(coefficient_file_text(spec, design), read_spec, read).status,
              FileReadStatus::Design);
    expect_same_integers(read, design);
    EXPECT_EQ(read.is_quantized, 1);
    EXPECT_EQ(read.quantization_bits, 8);
    for (int n = 1; n <= 35; ++n) {
        // Each value is the integer on the quantizer's scale, to 7 digits.
        const double scale = std::ldexp(1.0, 1 - 8 - design.quantization_exponent);
        EXPECT_EQ(design.coefficients[n], static_cast<float>(design.quantized_values[n] * scale));
        expect_read_as_written(read.coefficients[n], design.coefficients[n]);
        expect_read_as_written(read.unquantized_coefficients[n], design.unquantized_coefficients[n]);
    }
}

// The hand-written file with some lines (numbered from 1) replaced.
std::string with_lines(const std::vector<std::pair<int, std::string>>& changes) {
    std::vector<std::string> lines = crlf_lines(lowpass_4_quantized_file());
    for (const auto& [k, text] : changes) lines.at(static_cast<std::size_t>(k - 1)) = text;
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

TEST(ParseCoefficientFile, LineFeedsAloneAndAFinalCtrlZ) {
    std::string lf = lowpass_4_quantized_file();
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    for (const std::string& text : {lf, lowpass_4_quantized_file() + "\x1a", lf.substr(0, lf.size() - 1)}) {
        FilterSpec spec;
        DesignResult result;
        ASSERT_EQ(parse_coefficient_file(text, spec, result).status, FileReadStatus::Design);
        EXPECT_EQ(result.coefficients[2], -7.0f / 32);
        EXPECT_EQ(spec.edge_count, 4);
    }
}

TEST(ParseCoefficientFile, FreeFormValues) {
    FilterSpec spec;
    DesignResult result;
    // A repeat form, an exponent by minus sign, text after the value, empty
    // lines before it, an integer with a plus sign.
    std::string text = with_lines({{10, "2*8"}});
    text = "\r\n  \r\n" + text;
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("   1.000000E-002\r\n", " 1.0-2 PASSBAND RIPPLE\r\n\r\n");
    replace("            15\r\n", "+15,16\r\n");
    ASSERT_EQ(parse_coefficient_file(text, spec, result).status, FileReadStatus::Design);
    EXPECT_EQ(spec.sampling_khz, 8.0f);
    EXPECT_EQ(spec.ripples[1], 0.01f);
    EXPECT_EQ(spec.grid_density, 15);
    EXPECT_EQ(spec.edges[2], 1.0f);
}

TEST(ParseCoefficientFile, AnEmptyValueKeepsTheField) {
    FilterSpec spec;
    DesignResult result;
    lowpass_4_quantized(spec, result);
    spec.sampling_khz = 12.0f;
    result.coefficients[3] = 0.25f;
    spec.grid_density = 20;
    // The sampling frequency, coefficient 3 and the grid density.
    const std::string text = with_lines({{10, ", 8"}, {17, "/"}, {39, " ,15"}});
    ASSERT_EQ(parse_coefficient_file(text, spec, result).status, FileReadStatus::Design);
    EXPECT_EQ(spec.sampling_khz, 12.0f);
    EXPECT_EQ(result.coefficients[3], 0.25f);
    EXPECT_EQ(result.coefficients[2], -7.0f / 32);
    EXPECT_EQ(spec.grid_density, 20);
}

struct KindCase {
    const char* first_line;
    std::int32_t kind;
};

class OtherKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(OtherKind, OnlyTheKindIsRead) {
    FilterSpec spec;
    DesignResult result;
    lowpass_4_quantized(spec, result);
    // The rest of the file would not even be a design.
    const FileReadOutcome out =
        parse_coefficient_file(std::string(GetParam().first_line) + "\r\nGARBAGE\r\n", spec, result);
    EXPECT_EQ(out.status, FileReadStatus::OtherKind);
    EXPECT_EQ(out.file_kind, GetParam().kind);
    EXPECT_EQ(spec.length, 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OtherKind,
                         ::testing::Values(KindCase{"             1", 1}, KindCase{"2", 2}, KindCase{"  -1", -1},
                                           KindCase{"4", 4}, KindCase{",", 0}));

}  // namespace
}  // namespace pmfir
