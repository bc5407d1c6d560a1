// The built program on the road of a design through its coefficient file: a
// lowpass design, its report and paged listing, an 8-bit quantization, the
// file written under a typed name and under the default name, back to the
// main menu, the file read back into its report, and quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "e2e/screen_match.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

// A parameter file still marked running, as a run that was cut off leaves it.
const std::string PARAMETER_FILE = "1" + DEFAULT_PARAMETER_FILE.substr(1);

// The lines of a text file whose every line ends with CR LF; false when a
// line ends otherwise.
bool crlf_lines(const std::string& text, std::vector<std::string>& lines) {
    lines.clear();
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    if (start != text.size()) return false;
    for (const std::string& line : lines)
        if (line.find_first_of("\r\n") != std::string::npos) return false;
    return true;
}

std::string digits_masked(std::string line) {
    for (char& ch : line)
        if (ch >= '0' && ch <= '9') ch = '#';
    return line;
}

// The lines of a length-N coefficient file (1-based) that hold values of
// the design itself rather than of the specification or the quantizer:
// the unquantized coefficients and the deviation of the exchange. Another
// design of the same filter agrees on them only to about single precision.
struct DesignLines {
    std::size_t first_coefficient = 0;
    std::size_t last_coefficient = 0;
    std::size_t deviation = 0;
};

DesignLines design_lines(std::size_t n, std::size_t bands) {
    // kind, N, N integers, exponent, flag, bits, sampling frequency
    const std::size_t first = 2 + n + 4 + 1;
    const std::size_t last = first + n - 1;
    // N quantized values, NB, 4 per band, warning, type, kind, function
    // count, antisymmetric, odd, extremal count
    return {first, last, last + n + 1 + 4 * bands + 7 + 1};
}

// Empty when the file matches the expected one: every line the same to the
// character, except that the unquantized coefficients may differ from the
// expected ones by coefficient_tolerance and the deviation by
// deviation_tolerance, keeping the layout (field width, sign, form).
std::string coefficient_file_difference(const std::string& expected, const std::string& actual, std::size_t n,
                                        std::size_t bands, double coefficient_tolerance,
                                        double deviation_tolerance) {
    std::vector<std::string> want;
    std::vector<std::string> got;
    if (!crlf_lines(expected, want)) return "the expected file has a line that does not end in CR LF";
    if (!crlf_lines(actual, got)) return "a line does not end in CR LF";
    if (got.size() != want.size()) {
        return std::to_string(got.size()) + " lines instead of " + std::to_string(want.size());
    }
    const DesignLines design = design_lines(n, bands);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::size_t line = i + 1;
        const std::string& w = want[i];
        const std::string& g = got[i];
        if (w == g) continue;
        const std::string where =
            "line " + std::to_string(line) + "\n  expected: [" + w + "]\n  actual:   [" + g + "]";
        double allowed = -1.0;
        if (line >= design.first_coefficient && line <= design.last_coefficient) allowed = coefficient_tolerance;
        if (line == design.deviation) allowed = deviation_tolerance;
        if (allowed < 0.0) return "differs at " + where;
        if (digits_masked(w) != digits_masked(g)) return "layout differs at " + where;
        if (std::fabs(std::strtod(w.c_str(), nullptr) - std::strtod(g.c_str(), nullptr)) > allowed) {
            return "value differs at " + where;
        }
    }
    return {};
}

std::set<std::string> folder_entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(FileRoad, QuantizedDesignWrittenUnderTwoNamesAndReadBackIntoItsReport) {
    const TempDir dir;
    write_file(dir.file("VORL.PAR"), PARAMETER_FILE);
    write_file(dir.file("SELECT.EXE"), "");
    // The specification of the reference design lowpass_44 with no printer
    // copy; option 3 (two pauses, no copy); option 5 with 8 bits, no copy;
    // option 4 with the name DESIGN, the pause; option 4 with an empty name,
    // the pause; option 6; main-menu option 8 with the name DESIGN, no
    // copy; option 8 quits.
    const std::string input = "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\nn\n"
                              "n\n3\n\n\nn\n"
                              "5\n8\nn\n"
                              "4\nDESIGN\n\n"
                              "4\n\n\n"
                              "6\n8\nDESIGN\nn\n"
                              "8\n";
    const ProcessResult r = run_binary(PMFIR_BINARY, dir.path, input);
    EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT);
    EXPECT_EQ(r.err, "");

    const ReferenceDesign ref = load_reference("lowpass_44");
    ASSERT_EQ(ref.length, 44);
    double largest = 0.0;
    for (double h : ref.coefficients) largest = std::max(largest, std::fabs(h));
    // This program's design agrees with the reference to single precision
    // of the largest coefficient.
    const double coefficient_tolerance = 1e-7 * largest;

    // The unquantized listing and measured ripples hold this program's own
    // design; after the quantization and after the file is read back the
    // report shows the ripples of the quantized reference.
    EXPECT_EQ(text_difference(read_file(data_path("e2e/file_road.screens")), r.out, coefficient_tolerance), "");

    // The same file under both names: the 8-bit integers and their values
    // exact, the unquantized coefficients within the tolerance, and the
    // exchange's weighted deviation within a few units of its 6th digit.
    const std::string expected_file = read_file(data_path("e2e/file_road_KESTA.FLT"));
    for (const char* name : {"DESIGN.FLT", "KESTA.FLT"}) {
        SCOPED_TRACE(name);
        const std::string written = read_file(dir.file(name));
        EXPECT_EQ(coefficient_file_difference(expected_file, written, 44, 2, coefficient_tolerance, 1e-5), "");
        // The impulse response is written mirrored: the two halves of the
        // unquantized coefficients are the same lines.
        std::vector<std::string> lines;
        ASSERT_TRUE(crlf_lines(written, lines));
        ASSERT_EQ(lines.size(), 160U);
        const DesignLines design = design_lines(44, 2);
        for (std::size_t k = 0; k < 22; ++k) {
            EXPECT_EQ(lines[design.first_coefficient - 1 + k], lines[design.last_coefficient - 1 - k]) << k;
        }
    }

    // The name of the last file written, the chain ended, the running flag
    // cleared with the rest of the parameter file unchanged.
    EXPECT_EQ(read_file(dir.file("LAST.NAM")), "KESTA.FLT           \r\n");
    EXPECT_EQ(read_file(dir.file("HI.BAT")), "       \r\n");
    std::string stopped = PARAMETER_FILE;
    stopped[0] = '0';
    EXPECT_EQ(read_file(dir.file("VORL.PAR")), stopped);

    // Nothing else left behind: no scratch file of a write, no printer file.
    const std::set<std::string> expected_entries = {"DESIGN.FLT", "HI.BAT",   "KESTA.FLT",
                                                    "LAST.NAM",   "SELECT.EXE", "VORL.PAR"};
    EXPECT_EQ(folder_entries(dir.path), expected_entries);
}

}  // namespace
}  // namespace pmfir::test
