#include "formats/fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pmfir {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

// The text right-aligned in w columns, or asterisks when it is too wide.
std::string fit(const std::string& text, int w) {
    if (w <= 0) return {};
    const auto width = static_cast<std::size_t>(w);
    if (text.size() > width) return stars(w);
    return std::string(width - text.size(), ' ') + text;
}

// printf of one double into a string.
std::string print(const char* format, int precision, double value) {
    const int n = std::snprintf(nullptr, 0, format, precision, value);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, precision, value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Whether a (finite, >= 0) lies exactly half-way between two multiples of
// 10^-d. For d >= 0 that is so exactly when a * 2^(d+1) is an odd integer
// (the 5^d of 10^d must then divide the odd numerator, which leaves a dyadic
// value with denominator 2^(d+1)). For d < 0 the half-way points are odd
// multiples of 5 * 10^(-d-1); one of them can only be a double when its odd
// part, a multiple of 5^(-d), stays below 2^53, so -d is at most 22 and 10^-d
// is exact.
bool is_exact_tie(double a, int d) {
    if (d >= 0) {
        const double q = std::ldexp(a, d + 1);
        if (!(q < 0x1p53)) return false;  // also infinity
        return q == std::floor(q) && std::fmod(q, 2.0) == 1.0;
    }
    if (-d > 22) return false;
    double step = 1.0;
    for (int k = 0; k < -d; ++k) step *= 10.0;  // exact up to 10^22
    return std::fmod(a, step) == step / 2.0;
}

// Adds one unit in the last digit of a decimal text made of digits and at
// most one point ("9.99" becomes "10.00").
void increment_decimal(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        char& c = digits[i];
        if (c == '.') continue;
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
    digits.insert(digits.begin(), '1');
}

// a >= 0, finite, rounded to d >= 0 decimals, ties away from zero, as printf
// "%.df" writes it. printf rounds the exact value to nearest; only at an
// exact tie may it have gone down (to even), so a tie is redone from its
// exact text with one more decimal, which ends in the 5.
std::string fixed_digits(double a, int d) {
    if (!is_exact_tie(a, d)) return print("%.*f", d, a);
    std::string text = print("%.*f", d + 1, a);
    text.pop_back();
    if (d == 0) text.pop_back();  // the point of "12.5"
    increment_decimal(text);
    return text;
}

}  // namespace

std::string format_integer(std::int32_t value, int w) { return fit(std::to_string(value), w); }

std::string format_fixed(double value, int w, int d) {
    if (w <= 0) return {};
    if (d < 0) d = 0;
    if (!std::isfinite(value)) return stars(w);
    // The point and the decimals alone need d + 1 columns.
    if (d + 1 > w) return stars(w);
    // No text of w columns can hold a magnitude of 10^w or more; this also
    // keeps printf from writing hundreds of digits.
    const double a = std::fabs(value);
    if (a >= std::pow(10.0, w)) return stars(w);

    std::string text = fixed_digits(a, d);
    if (d == 0) text += '.';
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (d > 0 && text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    if (value < 0 && !zero) text.insert(text.begin(), '-');
    return fit(text, w);
}

std::string format_exponent(double value) {
    constexpr int W = EXPONENT_FIELD_WIDTH;
    if (!std::isfinite(value)) return stars(W);
    const double a = std::fabs(value);
    if (a == 0.0) return " .000000E+00";

    // printf gives x.xxxxxe+-yy: six significant digits, correctly rounded.
    // The rounding position is 10^(yy-5); at an exact tie it is redone
    // away from zero from the exact seven-digit text. (A carry into a new
    // digit raises yy by one, but then a was no tie at the old position.)
    std::string text = print("%.*e", 5, a);
    const std::size_t e = text.find('e');
    int exponent = static_cast<int>(std::strtol(text.c_str() + e + 1, nullptr, 10));
    std::string mantissa = text.substr(0, 1) + text.substr(2, 5);  // six digits
    if (is_exact_tie(a, 5 - exponent)) {
        const std::string exact = print("%.*e", 6, a);
        mantissa = exact.substr(0, 1) + exact.substr(2, 5);
        increment_decimal(mantissa);
        if (mantissa.size() > 6) {  // 999999 became 1000000
            mantissa.pop_back();
            ++exponent;
        }
    }
    // 0.dddddd times 10^(exponent + 1).
    const int shown = exponent + 1;
    if (shown > 99 || shown < -99) return stars(W);
    char tail[8];
    std::snprintf(tail, sizeof tail, "E%c%02d", shown < 0 ? '-' : '+', shown < 0 ? -shown : shown);
    return std::string(value < 0 ? "-" : " ") + "." + mantissa + tail;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

std::string blank_filled(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

}  // namespace pmfir
