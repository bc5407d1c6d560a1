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
#include <regex>
#include <string>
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
    static const std::regex number(R"(-?[0-9]*\.[0-9]+(E[+-][0-9][0-9])?)");
    const auto masked = [](const std::string& line) {
        std::string out = line;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it) {
            for (auto k = static_cast<std::size_t>(it->position()); k < static_cast<std::size_t>(it->position() + it->length()); ++k) {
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
        const std::string where = "line " + std::to_string(i + 1) + "\n  expected: [" + w + "]\n  actual:   [" + g + "]";
        if (w == g) continue;
        if (masked(w) != masked(g)) return "layout differs at " + where;
        auto wi = std::sregex_iterator(w.begin(), w.end(), number);
        auto gi = std::sregex_iterator(g.begin(), g.end(), number);
        for (; wi != std::sregex_iterator() && gi != std::sregex_iterator(); ++wi, ++gi) {
            const std::string ws = wi->str();
            const std::string gs = gi->str();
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
