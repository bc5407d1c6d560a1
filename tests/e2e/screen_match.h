// Compares what the program printed (screens, a printer copy) with an
// expected text whose numbers come from an independent reference design.
//
// The layout must be the same to the character: the two texts are equal once
// the digits of every decimal number (one with a point: fixed point or
// exponent form) are masked, so widths, signs, blanks and every integer
// (lengths, indices, band numbers) are compared exactly. A decimal number
// must then agree with the expected one within one unit of its last printed
// digit: a design computed another way may round a last digit the other way.
// Numbers in exponent form (the coefficient listing) may also differ by
// exponent_tolerance, since independent designs agree only to about single
// precision.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pmfir::test {

inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1) {
        lines.push_back(text.substr(start, at - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The decimal numbers of a line, as (position, length): an optional minus
// sign, digits, a point, at least one digit, and an optional exponent E+dd
// or E-dd.
inline std::vector<std::pair<std::size_t, std::size_t>> decimal_numbers(const std::string& line) {
    const auto digit = [&](std::size_t k) { return k < line.size() && line[k] >= '0' && line[k] <= '9'; };
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::size_t from = 0;
    for (std::size_t point = line.find('.'); point != std::string::npos; point = line.find('.', from)) {
        from = point + 1;
        if (!digit(point + 1)) continue;
        std::size_t begin = point;
        while (begin > 0 && digit(begin - 1)) --begin;
        if (begin > 0 && line[begin - 1] == '-') --begin;
        std::size_t end = point + 1;
        while (digit(end)) ++end;
        if (end + 3 < line.size() && line[end] == 'E' && (line[end + 1] == '+' || line[end + 1] == '-') &&
            digit(end + 2) && digit(end + 3)) {
            end += 4;
        }
        found.emplace_back(begin, end - begin);
        from = end;
    }
    return found;
}

// The largest difference a printed decimal number allows: one unit of its
// last digit.
inline double last_digit_unit(const std::string& number) {
    const std::size_t point = number.find('.');
    const std::size_t e = number.find('E');
    const std::size_t digits = (e == std::string::npos ? number.size() : e) - point - 1;
    const int exponent = e == std::string::npos ? 0 : std::atoi(number.c_str() + e + 1);
    return std::pow(10.0, exponent - static_cast<int>(digits));
}

// Empty when the texts match as described above; otherwise the first
// difference, with its line.
inline std::string text_difference(const std::string& expected, const std::string& actual,
                                   double exponent_tolerance = 0.0) {
    const auto masked = [](const std::string& line) {
        std::string out = line;
        for (const auto& [at, length] : decimal_numbers(line)) {
            for (std::size_t k = at; k < at + length; ++k) {
                if (out[k] >= '0' && out[k] <= '9') out[k] = '#';
            }
        }
        return out;
    };
    const std::vector<std::string> want = text_lines(expected);
    const std::vector<std::string> got = text_lines(actual);
    for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
        const std::string w = i < want.size() ? want[i] : "<no line>";
        const std::string g = i < got.size() ? got[i] : "<no line>";
        if (w == g) continue;
        const std::string where = "line " + std::to_string(i + 1) + "\n  expected: [" + w + "]\n  actual:   [" + g + "]";
        if (masked(w) != masked(g)) return "layout differs at " + where;
        // Same layout: the numbers stand at the same places.
        for (const auto& [at, length] : decimal_numbers(w)) {
            const std::string ws = w.substr(at, length);
            const std::string gs = g.substr(at, length);
            double allowed = 1.001 * last_digit_unit(ws);
            if (ws.find('E') != std::string::npos) allowed = std::max(allowed, exponent_tolerance);
            if (std::fabs(std::strtod(ws.c_str(), nullptr) - std::strtod(gs.c_str(), nullptr)) > allowed) {
                return "number " + gs + " is not " + ws + " at " + where;
            }
        }
    }
    return {};
}

}  // namespace pmfir::test
