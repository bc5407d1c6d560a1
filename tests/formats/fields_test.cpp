// Number fields: widths, the missing leading zero, exact rounding with ties
// away from zero, carries into a new digit, and asterisks on overflow.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "formats/fields.h"

namespace pmfir {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct FixedCase {
    double value;
    int w, d;
    const char* expected;
};

class FixedField : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedField, Renders) {
    const FixedCase& c = GetParam();
    const std::string text = format_fixed(c.value, c.w, c.d);
    EXPECT_EQ(text, c.expected) << "value " << c.value << " in " << c.w << "." << c.d;
    EXPECT_EQ(text.size(), static_cast<std::size_t>(c.w));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FixedField,
    testing::Values(
        // No digit before the point below 1, also for negatives and zero.
        FixedCase{0.25, 8, 4, "   .2500"}, FixedCase{-0.25, 8, 4, "  -.2500"},
        FixedCase{0.0, 8, 4, "   .0000"}, FixedCase{1.0, 8, 4, "  1.0000"},
        FixedCase{0.1f, 8, 4, "   .1000"},
        // A value that rounds to zero is zero: no minus sign.
        FixedCase{-0.00001, 8, 4, "   .0000"}, FixedCase{-0.0, 8, 4, "   .0000"},
        FixedCase{-0.00004999, 8, 4, "   .0000"}, FixedCase{-0.00005, 8, 4, "  -.0001"},
        // Carries: into the units (the leading digit appears) and into a new
        // digit. 9.99995 as a float is 9.99995040..., which rounds up; as a
        // double it is 9.99995000000000012 and rounds up as well.
        FixedCase{0.99996, 8, 4, "  1.0000"}, FixedCase{-0.99996, 8, 4, " -1.0000"},
        FixedCase{9.99995f, 8, 4, " 10.0000"}, FixedCase{9.99995, 8, 4, " 10.0000"},
        FixedCase{99999.99996, 11, 4, "100000.0000"}, FixedCase{99999.99996, 10, 4, "**********"},
        FixedCase{99999.9999, 10, 4, "99999.9999"},
        // The exact binary value decides: 2.00005 is 2.0000499999999999 (just
        // below the half-way point, although 2.00005 * 10^4 gives 20000.5).
        FixedCase{2.00005, 8, 4, "  2.0000"}, FixedCase{1.00005, 8, 4, "  1.0001"},
        // Exact ties go away from zero (not to even).
        FixedCase{0.125, 8, 2, "     .13"}, FixedCase{-0.125, 8, 2, "    -.13"},
        FixedCase{1.0625, 8, 3, "   1.063"}, FixedCase{0.375, 8, 2, "     .38"},
        FixedCase{2.5, 4, 0, "  3."}, FixedCase{-2.5, 4, 0, " -3."},
        // Exactly full fields and one character too many.
        FixedCase{-60.0, 8, 4, "-60.0000"}, FixedCase{-100.0, 8, 4, "********"},
        FixedCase{9999.999, 8, 3, "9999.999"}, FixedCase{10000.0, 8, 3, "********"},
        FixedCase{-9.9999, 7, 4, "-9.9999"}, FixedCase{-10.0, 7, 4, "*******"},
        FixedCase{-0.5, 2, 1, "**"}, FixedCase{0.5, 1, 1, "*"},
        FixedCase{1e30, 8, 4, "********"}, FixedCase{-1e30, 8, 4, "********"},
        FixedCase{DBL_MAX, 8, 4, "********"}, FixedCase{DBL_MIN, 8, 4, "   .0000"},
        // Not numbers.
        FixedCase{NaN, 8, 4, "********"}, FixedCase{INF, 8, 3, "********"},
        FixedCase{-INF, 8, 3, "********"}));

TEST(FixedField, DegenerateWidthsStayInsideTheField) {
    EXPECT_EQ(format_fixed(1.0, 0, 4), "");
    EXPECT_EQ(format_fixed(1.0, -3, 4), "");
    EXPECT_EQ(format_fixed(1.0, 4, 9), "****");
    EXPECT_EQ(format_fixed(0.5, 4, -2), "  1.");  // no decimals
}

struct IntegerCase {
    std::int32_t value;
    int w;
    const char* expected;
};

class IntegerField : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerField, Renders) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(format_integer(c.value, c.w), c.expected) << c.value << " in " << c.w;
}

INSTANTIATE_TEST_SUITE_P(
    Values, IntegerField,
    testing::Values(IntegerCase{3, 6, "     3"}, IntegerCase{130, 3, "130"}, IntegerCase{0, 1, "0"},
                    IntegerCase{-12, 3, "-12"}, IntegerCase{-123, 3, "***"}, IntegerCase{1234, 3, "***"},
                    IntegerCase{INT32_MIN, 11, "-2147483648"}, IntegerCase{INT32_MIN, 10, "**********"},
                    IntegerCase{5, 0, ""}));

struct ExponentCase {
    double value;
    const char* expected;
};

class ExponentField : public testing::TestWithParam<ExponentCase> {};

TEST_P(ExponentField, Renders) {
    const ExponentCase& c = GetParam();
    const std::string text = format_exponent(c.value);
    EXPECT_EQ(text, c.expected) << "value " << c.value;
    EXPECT_EQ(text.size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExponentField,
    testing::Values(
        ExponentCase{0.01234567, " .123457E-01"}, ExponentCase{-0.01234567, "-.123457E-01"},
        ExponentCase{0.0, " .000000E+00"}, ExponentCase{-0.0, " .000000E+00"},
        ExponentCase{1.0, " .100000E+01"}, ExponentCase{0.5, " .500000E+00"},
        ExponentCase{-0.1f, "-.100000E+00"}, ExponentCase{FLT_MAX, " .340282E+39"},
        // Rounding carries into the exponent.
        ExponentCase{0.09999996, " .100000E+00"}, ExponentCase{999999.6, " .100000E+07"},
        // Exact ties away from zero: 1234565 and 2^-10 = 0.0009765625.
        ExponentCase{1234565.0, " .123457E+07"}, ExponentCase{-1234565.0, "-.123457E+07"},
        ExponentCase{0.0009765625, " .976563E-03"}, ExponentCase{999999.5, " .100000E+07"},
        // Two exponent digits at most.
        ExponentCase{9.99999e98, " .999999E+99"}, ExponentCase{1e99, "************"},
        ExponentCase{1e-100, " .100000E-99"}, ExponentCase{9e-101, "************"},
        ExponentCase{NaN, "************"}, ExponentCase{INF, "************"},
        ExponentCase{-INF, "************"}));

}  // namespace
}  // namespace pmfir
