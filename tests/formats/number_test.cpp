// The free-form item grammar shared by console input and the file readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/number.h"

namespace pmfir {
namespace {

// One input line and the item it must give. The tables for both parsers share this type, so
// integer cases also carry their expected value as a double, which holds any 32-bit integer
// exactly. The zeros in rows of another kind are filler that is not compared.
struct ItemCase {
    std::string line;
    ItemKind kind;
    double value;  // only for Number
};

// Makes an input readable in a failure message. Beyond 40 bytes only the first 20 and the length
// are shown, so a 10000-digit case doesn't flood the log; that cut returns before any escaping.
std::string printable(const std::string& s) {
    if (s.size() > 40) return s.substr(0, 20) + "...(" + std::to_string(s.size()) + " chars)";
    std::string out;
    // Unsigned, so that byte 0x80 prints as \x80. A negative char would widen to ffffff80 and be
    // cut off by the 8-byte buffer.
    for (unsigned char ch : s) {
        if (ch < 0x20 || ch >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return "\"" + out + "\"";
}

// The kind must match in each case; the value is looked at only when both sides are numbers, so a
// wrong kind is reported once.
void expect_item(const ItemCase& tc, const FreeFormItem& got) {
    EXPECT_EQ(got.kind, tc.kind) << printable(tc.line);
    if (tc.kind == ItemKind::Number && got.kind == ItemKind::Number) {
        // Exact equality: the parser must give the same double as the compiler does for the
        // literal.
        EXPECT_EQ(got.value, tc.value) << printable(tc.line);
    }
}

// The limit on magnitude is that of a single, though values are doubles: 3.4028235677973e38 lies
// above FLT_MAX but still rounds to it, while 3.4028236e38, among the bad items, would round to
// infinity.
TEST(FirstItem, ValidNumbers) {
    const std::vector<ItemCase> cases = {
        {"5", ItemKind::Number, 5.0},
        {"-5", ItemKind::Number, -5.0},
        {"+5", ItemKind::Number, 5.0},
        {"5.", ItemKind::Number, 5.0},
        {".5", ItemKind::Number, 0.5},
        {"-.25", ItemKind::Number, -0.25},
        {"007", ItemKind::Number, 7.0},
        {"1.5E3", ItemKind::Number, 1500.0},
        {"1.5e+3", ItemKind::Number, 1500.0},
        {"1.5e-3", ItemKind::Number, 1.5e-3},
        {"1D1", ItemKind::Number, 10.0},
        {"2.5d-1", ItemKind::Number, 0.25},
        {"1.5-3", ItemKind::Number, 1.5e-3},  // an inner minus starts an exponent
        {"-1.5-3", ItemKind::Number, -1.5e-3},
        {"7-0", ItemKind::Number, 7.0},
        {"2*10", ItemKind::Number, 10.0},  // repeat form yields the value
        {"02*-1.5-3", ItemKind::Number, -1.5e-3},
        {"5/", ItemKind::Number, 5.0},  // a slash ends the item
        {"5/7", ItemKind::Number, 5.0},
        {"2.5,7", ItemKind::Number, 2.5},  // the first item only
        {"2.5 7", ItemKind::Number, 2.5},
        {"1,5e", ItemKind::Number, 1.0},  // the rest of the line is not looked at
        {"   42   ", ItemKind::Number, 42.0},
        {"1 e5", ItemKind::Number, 1.0},
        {"\t3\r", ItemKind::Number, 3.0},
        {"3.4028235677973e38", ItemKind::Number, 3.4028235677973e38},
        {"-3.4028235677973e38", ItemKind::Number, -3.4028235677973e38},
        {"1e-400", ItemKind::Number, 0.0},  // underflows to zero, a valid number
        {"0.1", ItemKind::Number, 0.1},     // correctly rounded in double
        {"8.589973e9", ItemKind::Number, 8.589973e9},
        {std::string(9999, '0') + "1", ItemKind::Number, 1.0},
        {"0.5" + std::string(9997, '0'), ItemKind::Number, 0.5},
    };
    for (const ItemCase& tc : cases) expect_item(tc, first_item(tc.line));
}

// None means nothing but blanks; Empty means a separator came before any value, or a repeat count
// has none after its star. In "1* 5" the blank ends the item, so the 5 is not taken.
TEST(FirstItem, EmptyItemsAndBlankLines) {
    const std::vector<ItemCase> cases = {
        {"", ItemKind::None, 0},      {"   ", ItemKind::None, 0},  {"\t \r", ItemKind::None, 0},
        {",", ItemKind::Empty, 0},    {",5", ItemKind::Empty, 0},  {"   ,5", ItemKind::Empty, 0},
        {"/", ItemKind::Empty, 0},    {" /5", ItemKind::Empty, 0}, {"1*", ItemKind::Empty, 0},
        {"3*,5", ItemKind::Empty, 0}, {"1* 5", ItemKind::Empty, 0}, {"2*/", ItemKind::Empty, 0},
    };
    for (const ItemCase& tc : cases) expect_item(tc, first_item(tc.line));
}

TEST(FirstItem, BadItems) {
    // The NUL case passes its length, since a plain literal would stop at the NUL and test a valid
    // "5". The literal "\xff" "5" is split because a hex escape would swallow the 5 as another
    // digit.
    const std::vector<std::string> lines = {
        "1e39", "-1e39", "3.4028236e38", "1e99999999999999999999", std::string(10000, '1'),
        std::string(10000, 'x'), "*5", "0*5", "-2*5", "+2*5", "2147483648*5", "2*3*4", "2**4",
        "--1", "+-1", "1e", "1e+", "1e--3", "1e3-2", "1-", "1.5+3", "1.5.3", "e5", "E", ".", "+",
        "-", "-.", ".e5", "abc", "5x", "x5", "0x10", "inf", "nan", "1e5.", "\x01",
        "5\x01", "\x1b[A", std::string("5\0", 2), "\x80", "\xff" "5", "5\xe9", "1\x08" "2",
    };
    for (const std::string& line : lines) {
        const FreeFormItem got = first_item(line);
        EXPECT_EQ(got.kind, ItemKind::Bad) << printable(line) << " gave " << got.value;
    }
}

// Repeats and separators work as in first_item, but a point or an exponent makes the item bad,
// even in "2." and "1-3". Both ends of the 32-bit range are tested with their neighbours just
// outside.
TEST(FirstIntegerItem, Grammar) {
    const std::vector<ItemCase> cases = {
        {"5", ItemKind::Number, 5},
        {"-3", ItemKind::Number, -3},
        {"+7", ItemKind::Number, 7},
        {"  2 ", ItemKind::Number, 2},
        {"3,4", ItemKind::Number, 3},
        {"2*4", ItemKind::Number, 4},
        {"2147483647", ItemKind::Number, 2147483647.0},
        {"-2147483648", ItemKind::Number, -2147483648.0},
        {"", ItemKind::None, 0},
        {",", ItemKind::Empty, 0},
        {"/", ItemKind::Empty, 0},
        {"1*", ItemKind::Empty, 0},
        {"2147483648", ItemKind::Bad, 0},
        {"-2147483649", ItemKind::Bad, 0},
        {std::string(10000, '9'), ItemKind::Bad, 0},
        {"2.5", ItemKind::Bad, 0},
        {"2.", ItemKind::Bad, 0},
        {"1e3", ItemKind::Bad, 0},
        {"1-3", ItemKind::Bad, 0},
        {"-", ItemKind::Bad, 0},
        {"*5", ItemKind::Bad, 0},
        {"x", ItemKind::Bad, 0},
        {"\xc3\xa9", ItemKind::Bad, 0},
    };
    for (const ItemCase& tc : cases) expect_item(tc, first_integer_item(tc.line));
}

}  // namespace
}  // namespace pmfir
