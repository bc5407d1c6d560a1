#include "formats/number.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace pmfir {

namespace {

// Blank separators. A tab or a carriage return (left over from a CR LF line
// end in piped input) counts as a blank, so that it neither forms nor spoils
// an item.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool ends_item(char c) { return is_blank(c) || c == ',' || c == '/'; }

struct RawItem {
    ItemKind kind = ItemKind::None;  // None, Empty, or Number for "text holds an item"
    std::string_view text;
};

// Finds the first item of a line without interpreting it.
RawItem raw_first_item(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size()) return {ItemKind::None, {}};
    if (line[i] == ',' || line[i] == '/') return {ItemKind::Empty, {}};
    std::size_t j = i;
    while (j < line.size() && !ends_item(line[j])) ++j;
    return {ItemKind::Number, line.substr(i, j - i)};
}

// The repeat count of n*v: an unsigned integer from 1 to the 32-bit limit.
bool valid_repeat_count(std::string_view s) {
    if (s.empty()) return false;
    std::int64_t n = 0;
    for (char c : s) {
        if (!is_digit(c)) return false;
        n = n * 10 + (c - '0');
        if (n > INT32_MAX) return false;
    }
    return n >= 1;
}

// Splits off a repeat count. Returns false when the item is malformed;
// otherwise value holds the part to convert (empty for a repeated null).
bool strip_repeat(std::string_view item, std::string_view& value) {
    const std::size_t star = item.find('*');
    if (star == std::string_view::npos) {
        value = item;
        return true;
    }
    if (!valid_repeat_count(item.substr(0, star))) return false;
    value = item.substr(star + 1);
    return value.find('*') == std::string_view::npos;
}

// Converts one real number item; false when it is not a number or out of
// range. The item is checked against the grammar and rewritten into the
// plain form strtod reads (exponent letter e), so that the conversion is
// the library's correctly rounded one.
bool convert_real(std::string_view s, double& value) {
    std::string norm;
    norm.reserve(s.size() + 2);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (is_digit(s[i])) {
            ++digits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        norm += s[i];
    }
    if (digits == 0) return false;
    if (i < s.size()) {
        const char c = s[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
            norm += 'e';
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
        } else if (c == '-') {
            // A minus inside the number starts an exponent: 1.5-3 is 1.5e-3.
            norm += "e-";
            ++i;
        } else {
            return false;
        }
        std::size_t exponent_digits = 0;
        for (; i < s.size() && is_digit(s[i]); ++i) {
            norm += s[i];
            ++exponent_digits;
        }
        if (exponent_digits == 0) return false;
    }
    if (i != s.size()) return false;

    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(norm.c_str(), &end);
    if (end != norm.c_str() + norm.size()) return false;
    // Overflow gives an infinity; underflow gives zero or a subnormal, which
    // is the nearest value and is kept.
    if (!std::isfinite(v) || std::fabs(v) > REAL_LIMIT) return false;
    value = v;
    return true;
}

bool convert_integer(std::string_view s, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    std::int64_t n = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return false;
        n = n * 10 + (s[i] - '0');
        if (n > static_cast<std::int64_t>(INT32_MAX) + 1) return false;
    }
    if (negative) n = -n;
    if (n > INT32_MAX || n < INT32_MIN) return false;
    value = static_cast<double>(n);
    return true;
}

FreeFormItem first_item_with(std::string_view line, bool (*convert)(std::string_view, double&)) {
    const RawItem raw = raw_first_item(line);
    if (raw.kind != ItemKind::Number) return {raw.kind, 0.0};
    std::string_view value_text;
    if (!strip_repeat(raw.text, value_text)) return {ItemKind::Bad, 0.0};
    if (value_text.empty()) return {ItemKind::Empty, 0.0};  // n* repeats a null value
    double value = 0.0;
    if (!convert(value_text, value)) return {ItemKind::Bad, 0.0};
    return {ItemKind::Number, value};
}

}  // namespace

FreeFormItem first_item(std::string_view line) { return first_item_with(line, convert_real); }

FreeFormItem first_integer_item(std::string_view line) { return first_item_with(line, convert_integer); }

}  // namespace pmfir
