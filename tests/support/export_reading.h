// What the export tests compare with: a coefficient file read line by line
// with the C library, independently of pmfir's reader, and the design record
// that reader makes of it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/records.h"
#include "formats/export_design.h"
#include "formats/export_formats.h"
#include "formats/coefficient_file.h"
#include "support/support.h"

namespace pmfir::test {

// The coefficient files the export tests take: a quantized reference design
// (the 8-bit lowpass_44 of the file road), the same at 12 bits (scale 2^-12,
// taps of up to 12 significant digits), a 12-bit differentiator whose
// codes need 16 bits, an unquantized Hilbert transformer of odd length that
// did not converge, and a made-up 4-bit lowpass whose quantized values the
// file holds exactly.
inline const std::vector<std::string>& export_files() {
    static const std::vector<std::string> files = {"e2e/file_road_KESTA.FLT", "export/lowpass_44_12bit.flt",
                                                   "export/differentiator_20_12bit.flt",
                                                   "export/hilbert_31.flt", "files/lowpass_4_quantized.flt"};
    return files;
}

// A test name for one of them.
inline std::string export_file_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(info.param.find('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The numbers of a coefficient file in pmfir's layout, by their line: the
// integers with strtol, the reals as strtof reads them.
struct FileNumbers {
    int n = 0;
    std::vector<long> codes;  // [0..N-1]
    long exponent = 0;
    long flag = 0;
    long bits = 0;
    std::vector<float> unquantized;   // [0..N-1]
    std::vector<float> coefficients;  // [0..N-1]
    bool quantized() const { return flag == 1; }
};

inline std::vector<std::string> ended_lines(const std::string& text, const std::string& end = "\n") {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

inline FileNumbers file_numbers(const std::string& text) {
    const std::vector<std::string> lines = ended_lines(text, "\r\n");
    FileNumbers f;
    const auto integer = [&lines](std::size_t line) { return std::strtol(lines.at(line - 1).c_str(), nullptr, 10); };
    const auto real = [&lines](std::size_t line) { return std::strtof(lines.at(line - 1).c_str(), nullptr); };
    f.n = static_cast<int>(integer(2));
    const auto n = static_cast<std::size_t>(f.n);
    for (std::size_t k = 0; k < n; ++k) {
        f.codes.push_back(integer(3 + k));
        f.unquantized.push_back(real(n + 7 + k));
        f.coefficients.push_back(real(2 * n + 7 + k));
    }
    f.exponent = integer(n + 3);
    f.flag = integer(n + 4);
    f.bits = integer(n + 5);
    return f;
}

// The taps an export must give: for a quantized design code * 2^(1 - bits -
// exponent), otherwise the coefficients of the file.
inline std::vector<float> expected_taps(const FileNumbers& f) {
    if (!f.quantized()) return f.coefficients;
    std::vector<float> taps;
    for (long code : f.codes)
        taps.push_back(static_cast<float>(std::ldexp(static_cast<double>(code), static_cast<int>(1 - f.bits - f.exponent))));
    return taps;
}

// The record pmfir's reader makes of a file in a fresh run.
struct DesignRecord {
    FilterSpec spec;
    DesignResult result;
};

inline DesignRecord design_record(const std::string& contents) {
    DesignRecord r;
    EXPECT_EQ(parse_coefficient_file(contents, r.spec, r.result).status, FileReadStatus::Design);
    return r;
}

// A file's export in a format, which must succeed.
inline std::string exported(const std::string& contents, exporter::ExportFormat format,
                            const std::string& c_name = "fir") {
    const exporter::LoadOutcome loaded = exporter::load_export_design(contents);
    EXPECT_TRUE(loaded.ok) << loaded.problem;
    std::string text;
    std::string problem;
    EXPECT_TRUE(exporter::export_design(loaded.design, format, c_name, text, problem)) << problem;
    return text;
}

// A tap text read back: all of it must be the number.
inline float read_tap(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    EXPECT_TRUE(!text.empty() && *end == '\0') << "[" << text << "]";
    return value;
}

}  // namespace pmfir::test
