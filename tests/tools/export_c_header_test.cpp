// The C header compiled as C99 and as C++ with every warning an error: on
// its own, in a file that only includes it (twice) and in one that uses it;
// the program built from the last prints the arrays exactly (%a), and they
// must be the file's taps and codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "support/export_reading.h"

namespace pmfir::test {
namespace {

using exporter::ExportFormat;

struct Compiler {
    const char* name;
    const char* command;  // with the language and its standard
};

// The machine's C and C++ compilers, and clang's where it is installed
// (clang also warns about unused inline functions of the file it compiles).
std::vector<Compiler> compilers() {
    std::vector<Compiler> out = {
        {"cc C99", "cc -x c -std=c99"},
        {"c++ C++11", "c++ -x c++ -std=c++11"},
        {"c++ C++20", "c++ -x c++ -std=c++20"},
    };
    if (std::system("command -v clang > /dev/null && command -v clang++ > /dev/null") == 0) {
        out.push_back({"clang C99", "clang -x c -std=c99"});
        out.push_back({"clang++ C++11", "clang++ -x c++ -std=c++11"});
    }
    return out;
}

constexpr const char* WARNINGS = "-Wall -Wextra -Wpedantic -Werror";

const char* USE_SOURCE = R"(#include <stdio.h>
#include "filter.h"
int main(void) {
    int k;
    const float *taps = fir_taps();
    printf("%d\n", (int)FIR_LENGTH);
    for (k = 0; k < FIR_LENGTH; ++k) printf("%a\n", (double)taps[k]);
#ifdef FIR_SCALE
    printf("%a %d %d %d\n", (double)FIR_SCALE, FIR_BITS, FIR_SCALE_EXPONENT, (int)sizeof(fir_codes()[0]));
    for (k = 0; k < FIR_LENGTH; ++k) printf("%ld\n", (long)fir_codes()[k]);
#endif
    return 0;
}
)";

const char* UNUSED_SOURCE = "#include \"filter.h\"\n#include \"filter.h\"\n";

// Runs a compiler command in folder; empty when it succeeded, else what it
// said.
std::string compile(const TempDir& dir, const std::string& command) {
    const std::string log = dir.file("compiler.log");
    const int status = std::system(("cd '" + dir.path + "' && " + command + " > '" + log + "' 2>&1").c_str());
    return status == 0 ? std::string() : "[" + command + "] failed:\n" + read_file(log);
}

class CHeader : public ::testing::TestWithParam<std::string> {};

TEST_P(CHeader, CompilesWithoutWarningsUsedOrNotAndGivesTheTapsAndCodes) {
    const std::string contents = read_file(data_path(GetParam()));
    const FileNumbers f = file_numbers(contents);
    const std::vector<float> taps = expected_taps(f);
    const TempDir dir;
    write_file(dir.file("filter.h"), exported(contents, ExportFormat::CHeader, "fir"));
    write_file(dir.file("use.src"), USE_SOURCE);
    write_file(dir.file("unused.src"), UNUSED_SOURCE);

    for (const Compiler& c : compilers()) {
        SCOPED_TRACE(c.name);
        const std::string flags = std::string(c.command) + " " + WARNINGS;
        ASSERT_EQ(compile(dir, flags + " -c filter.h -o alone.o"), "");
        ASSERT_EQ(compile(dir, flags + " -c unused.src -o unused.o"), "");
        ASSERT_EQ(compile(dir, flags + " use.src -o use"), "");
        const ProcessResult run = run_binary(dir.file("use"), dir.path, "");
        ASSERT_EQ(run.status, 0);
        const std::vector<std::string> lines = ended_lines(run.out);
        const std::size_t n = taps.size();
        ASSERT_EQ(lines.size(), f.quantized() ? 2 * n + 2 : n + 1) << run.out;
        EXPECT_EQ(lines[0], std::to_string(n));
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(read_tap(lines[k + 1]), taps[k]) << "tap " << k + 1;
        if (!f.quantized()) continue;

        // The scale, the bits, the scale's power of two, and the code type:
        // int8_t for 8 bits, int16_t for 12.
        const std::string& q = lines[n + 1];
        const std::size_t blank = q.find(' ');
        EXPECT_EQ(read_tap(q.substr(0, blank)), std::ldexp(1.0f, static_cast<int>(1 - f.bits - f.exponent)));
        const std::string rest = std::to_string(f.bits) + " " + std::to_string(1 - f.bits - f.exponent) + " " +
                                 (f.bits <= 8 ? "1" : "2");
        EXPECT_EQ(q.substr(blank + 1), rest);
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(lines[n + 2 + k], std::to_string(f.codes[k])) << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, CHeader, ::testing::ValuesIn(export_files()), export_file_name);

}  // namespace
}  // namespace pmfir::test
