// Reading the text of a coefficient file in the tests: its lines, and what
// a value comes back as after the file's seven significant digits.
//
// Header-only: it needs the files floor, so only the test binaries that link
// it (tests/files, tests/app, tests/e2e) can use it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/coefficient_file.h"

namespace pmfir::test {

// The lines of a text whose every line ends with CR LF.
inline std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// What the reader must make of a written value: the nearest single of the
// text written for it (the C library's conversion), which lies within half a
// unit of its 7th significant digit (for a zero: zero itself).
inline void expect_read_as_written(float read, float written) {
    const std::string line = file_real_line(written);
    EXPECT_EQ(read, static_cast<float>(std::strtod(line.c_str(), nullptr))) << written << " as " << line;
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(static_cast<double>(written)))) - 6);
    EXPECT_LE(std::fabs(static_cast<double>(read) - written), 0.5 * unit + std::fabs(written) * 0x1p-24)
        << written << " as " << line;
}

}  // namespace pmfir::test
