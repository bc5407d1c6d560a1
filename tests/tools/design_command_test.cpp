// pmfir-design's command line and specification files: what it refuses
// (each with status 2, one line naming the option or field, and no file),
// what it writes and where it never writes, the export's JSON designed
// again, and the shortest length that meets a specification.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "e2e/run_binary.h"
#include "tools/design_cases.h"

namespace pmfir::test {
namespace {

const std::vector<std::string> LOWPASS = {"lowpass", "--fs", "8", "--band", "0:1:1:.01", "--band", "1.5:4:0:.001"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::size_t lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

struct BadCase {
    const char* what;
    std::vector<std::string> args;
    const char* json;         // written to SPEC.json when not null (the args name it)
    const char* names;        // what the line must name
    bool usage = false;       // a command line CLI11 refuses: the usage follows the line, as in every companion
};

TEST(DesignCommand, RefusesBadCommandLinesAndSpecificationsWithOneLineAndNoFile) {
    const std::string ok_band2 = "1.5:4:0:.001";
    const BadCase cases[] = {
        {"missing band", {"lowpass", "--fs", "8", "--band", "0:1:1:.01"}, nullptr, "--band"},
        {"edges out of order", {"lowpass", "--fs", "8", "--band", "0:1.7:1:.01", "--band", ok_band2}, nullptr, "--band"},
        {"ripple 0", {"lowpass", "--fs", "8", "--band", "0:1:1:0", "--band", ok_band2}, nullptr, "ripple"},
        {"ripple 0.5", {"lowpass", "--fs", "8", "--band", "0:1:1:.5", "--band", ok_band2}, nullptr, "ripple"},
        {"unknown type", {"lowpas", "--fs", "8", "--band", "0:1:1:.01", "--band", ok_band2}, nullptr, "lowpas"},
        {"menu number 8", {"8", "--fs", "8", "--band", "0:1:1:.01", "--band", ok_band2}, nullptr, "TYPE"},
        {"length 2", with(LOWPASS, {"--length", "2"}), nullptr, "--length"},
        {"length 131", with(LOWPASS, {"--length", "131", "--engine", "single"}), nullptr, "--length"},
        {"bits 3", with(LOWPASS, {"--bits", "3"}), nullptr, "--bits"},
        {"bits 17", with(LOWPASS, {"--bits", "17"}), nullptr, "--bits"},
        {"a non-number", {"lowpass", "--fs", "8k", "--band", "0:1:1:.01", "--band", ok_band2}, nullptr, "--fs"},
        {"a non-number in a band", {"lowpass", "--fs", "8", "--band", "0:1:one:.01", "--band", ok_band2}, nullptr, "--band 1"},
        {"a wrong gain", {"lowpass", "--fs", "8", "--band", "0:1:0:.01", "--band", ok_band2}, nullptr, "gain"},
        {"an outer edge not 0", {"lowpass", "--fs", "8", "--band", "0.1:1:1:.01", "--band", ok_band2}, nullptr, "--band 1"},
        {"an outer edge not Nyquist", {"lowpass", "--fs", "8", "--band", "0:1:1:.01", "--band", "1.5:3.9:0:.001"}, nullptr, "--band 2"},
        {"sampling frequency 0", {"lowpass", "--fs", "0", "--band", "0:1:1:.01", "--band", ok_band2}, nullptr, "--fs"},
        {"equal multiband gains", {"multiband", "--fs", "8", "--band", "0:1:1:.01", "--band", "1.5:4:1:.01"}, nullptr, "--band"},
        {"a differentiator's slope 0", {"differentiator", "--fs", "8", "--band", "0:3:0:1"}, nullptr, "slope"},
        {"a Hilbert transformer at DC", {"hilbert", "--fs", "8", "--band", "0:3:.01"}, nullptr, "lower edge"},
        {"an unknown option", with(LOWPASS, {"--colour"}), nullptr, "--colour", true},
        {"a format unknown", with(LOWPASS, {"--format", "xls"}), nullptr, "--format", true},
        {"a plot kind unknown", with(LOWPASS, {"--plot", "phase:P.png"}), nullptr, "--plot"},
        {"a plot file of no picture format", with(LOWPASS, {"--plot", "log:P.gif"}), nullptr, "--plot"},
        {"a C name", with(LOWPASS, {"--format", "c", "--name", "9x"}), nullptr, "--name"},
        {"a JSON file that is not an object", {"SPEC.json"}, "[1, 2]", "SPEC.json"},
        {"a JSON file that is not JSON", {"SPEC.json"}, "{\"specification\": ", "SPEC.json"},
        {"JSON: missing band", {"SPEC.json"}, R"({"specification": {"type": "lowpass", "sampling_khz": 8}})", "bands"},
        {"JSON: edges out of order",
         {"SPEC.json"},
         R"({"specification": {"type": "lowpass", "sampling_khz": 8, "bands": [
             {"lower_edge_khz": 0, "upper_edge_khz": 2, "gain": 1, "ripple": 0.01},
             {"lower_edge_khz": 1.5, "upper_edge_khz": 4, "gain": 0, "ripple": 0.001}]}})",
         "bands[1].lower_edge_khz"},
        {"JSON: ripple 0",
         {"SPEC.json"},
         R"({"specification": {"type": "lowpass", "sampling_khz": 8, "bands": [
             {"lower_edge_khz": 0, "upper_edge_khz": 1, "gain": 1, "ripple": 0},
             {"lower_edge_khz": 1.5, "upper_edge_khz": 4, "gain": 0, "ripple": 0.001}]}})",
         "bands[0].ripple"},
        {"JSON: unknown type", {"SPEC.json"}, R"({"specification": {"type": "comb", "sampling_khz": 8, "bands": []}})", "type"},
        {"JSON: a non-number",
         {"SPEC.json"},
         R"({"specification": {"type": "hilbert", "sampling_khz": "8", "bands": [
             {"lower_edge_khz": 0.5, "upper_edge_khz": 3.5, "ripple": 0.01}]}})",
         "sampling_khz"},
        {"JSON: length 2",
         {"SPEC.json"},
         R"({"specification": {"type": "hilbert", "sampling_khz": 8, "bands": [
             {"lower_edge_khz": 0.5, "upper_edge_khz": 3.5, "ripple": 0.01}]}, "length": 2})",
         "length"},
        {"JSON: bits 17",
         {"SPEC.json"},
         R"({"specification": {"type": "hilbert", "sampling_khz": 8, "bands": [
             {"lower_edge_khz": 0.5, "upper_edge_khz": 3.5, "ripple": 0.01}]}, "bits": 17})",
         "bits"},
        {"JSON: a misspelt field",
         {"SPEC.json"},
         R"({"specification": {"type": "hilbert", "sampling_khz": 8, "bands": [
             {"lower_edge_khz": 0.5, "upper_edge_khz": 3.5, "ripple": 0.01}]}, "lenght": 21})",
         "lenght"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        if (c.json != nullptr) write_file(dir.file("SPEC.json"), c.json);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "OUT.FLT"});
        const std::set<std::string> before = entries(dir.path);
        const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", args);
        EXPECT_EQ(r.status, 2);
        const std::string first = r.err.substr(0, r.err.find('\n') + 1);
        if (c.usage) {
            EXPECT_NE(r.err.find("\nusage: pmfir-design "), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(first, r.err);
        }
        EXPECT_EQ(lines(first), 1U) << r.err;
        EXPECT_EQ(first.rfind("pmfir-design: ", 0), 0U) << r.err;
        EXPECT_NE(first.find(c.names), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(entries(dir.path), before);
    }
}

TEST(DesignCommand, RefusesASpecificationFileOfAHundredMegabytesWithoutTakingItIn) {
    const TempDir dir;
    {
        std::string line = "{\"specification\": {\"type\": \"lowpass\", \"pad\": \"";
        line.resize(100u << 20, 'x');
        write_file(dir.file("HUGE.json"), line + "\"}}\n");
    }
    const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", {"HUGE.json", "-o", "OUT.FLT"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.err), 1U) << r.err;
    EXPECT_NE(r.err.find("HUGE.json"), std::string::npos);
    EXPECT_FALSE(file_exists(dir.file("OUT.FLT")));
}

// The menus' refusals of a coefficient file's name, a link and a read-only
// file; the session's files never touched.
TEST(DesignCommand, WritesOnlyItsOutputAndRefusesWhatTheMenusRefuse) {
    const TempDir dir;
    write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
    write_file(dir.file("SELECT.EXE"), "");
    write_file(dir.file("OTHER.FLT"), "other");
    write_file(dir.file("READONLY.FLT"), "kept");
    chmod(dir.file("READONLY.FLT").c_str(), 0444);
    ASSERT_EQ(symlink("OTHER.FLT", dir.file("LINK.FLT").c_str()), 0);
    const std::set<std::string> before = entries(dir.path);
    for (const char* name : {"vorl.par", "HI.BAT", "LAST.NAM", "PRN", "pmfir.exe", "SELECT", "LINK.FLT", "READONLY.FLT"}) {
        SCOPED_TRACE(name);
        const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(LOWPASS, {"--length", "51", "-o", name, "--format", "flt"}));
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(lines(r.err), 1U) << r.err;
        EXPECT_EQ(entries(dir.path), before);
    }
    EXPECT_EQ(read_file(dir.file("OTHER.FLT")), "other");
    EXPECT_EQ(read_file(dir.file("READONLY.FLT")), "kept");
    EXPECT_EQ(read_file(dir.file("VORL.PAR")), DEFAULT_PARAMETER_FILE);

    const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(LOWPASS, {"--length", "51", "-o", "NEW.FLT"}));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<std::string> after = before;
    after.insert("NEW.FLT");
    EXPECT_EQ(entries(dir.path), after);
    struct stat st {};
    ASSERT_EQ(stat(dir.file("NEW.FLT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0111, 0U);
}

// True when the seven significant digits of the coefficient file give the
// single value back.
bool seven_digits_keep(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(v));
    return std::strtof(buf, nullptr) == v;
}

// The export's JSON of a design, designed again, is the same coefficient
// file; pmfir-design's JSON is pmfir-export's for that file, and a batch
// line is that object. The export takes its numbers from the file, seven
// digits each: a differentiator's ripple typed in percent is kept as the
// percent times 0.01, which seven digits need not give back (39.1905 %
// becomes 0.39190498 and the file's 0.3919050 another single), and such a
// specification is left out.
TEST(DesignCommand, DesignsTheExportsJsonAgainIntoTheSameFile) {
    int designed = 0;
    for (std::uint64_t k = 0; designed < 28; ++k) {
        const DesignCase c = seeded_case(k * 23);
        if (c.type == DIFFERENTIATOR && !seven_digits_keep(std::stof(c.bands[0].ripple) * 0.01f)) continue;
        ++designed;
        SCOPED_TRACE(json_line(c));
        const TempDir dir;
        const std::vector<std::string> args = command_arguments(c);
        ASSERT_EQ(run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(args, {"-o", "FIRST.FLT"})).status, 0);
        ASSERT_EQ(run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(args, {"-o", "FIRST.json"})).status, 0);
        const ProcessResult again = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", {"FIRST.json", "-o", "AGAIN.FLT"});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(read_file(dir.file("AGAIN.FLT")), read_file(dir.file("FIRST.FLT")));

        const ProcessResult exported = run_binary(PMFIR_EXPORT_BINARY, dir.path, "", {"FIRST.FLT", "--format", "json"});
        EXPECT_EQ(exported.out, read_file(dir.file("FIRST.json")));

        const ProcessResult batch = run_binary(PMFIR_DESIGN_BINARY, dir.path, json_line(c) + "\n", {"--batch", "-"});
        EXPECT_EQ(batch.status, 0) << batch.out;
        EXPECT_EQ(nlohmann::json::parse(batch.out), nlohmann::json::parse(exported.out));
    }
}

// The Nyquist frequency typed as a decimal whose single value lies one unit
// in the last place beside half the single sampling frequency is that
// frequency; two units away it is not.
TEST(DesignCommand, TakesTheNyquistFrequencyTypedOneUnitInTheLastPlaceOff) {
    const TempDir dir;
    const auto design = [&](const std::string& upper, const std::string& file) {
        return run_binary(PMFIR_DESIGN_BINARY, dir.path, "",
                          {"lowpass", "--fs", "8", "--band", "0:1:1:.01", "--band", "1.5:" + upper + ":0:.001",
                           "--length", "45", "-o", file});
    };
    ASSERT_EQ(design("4", "EXACT.FLT").status, 0);
    // 4.0000003 and 3.9999998 are read as the singles next to 4 above and
    // below; 4.0000008 and 3.9999995 as those two units away.
    for (const char* upper : {"4.0000003", "3.9999998"}) {
        SCOPED_TRACE(upper);
        EXPECT_EQ(design(upper, "NEAR.FLT").status, 0);
        EXPECT_EQ(read_file(dir.file("NEAR.FLT")), read_file(dir.file("EXACT.FLT")));
    }
    for (const char* upper : {"4.0000008", "3.9999995"}) {
        SCOPED_TRACE(upper);
        const ProcessResult r = design(upper, "FAR.FLT");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--band 2 upper edge: INCONSISTENT FREQUENCY SPECIFICATION"), std::string::npos) << r.err;
    }
}

// --report prints what the menus' printer copy of the same design puts on
// paper: the copy in PRN, less its line ends and form feeds.
TEST(DesignCommand, ReportIsThePrinterCopysText) {
    for (const bool quantized : {false, true}) {
        SCOPED_TRACE(quantized);
        const TempDir dir;
        write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
        write_file(dir.file("SELECT.EXE"), "");
        const std::string answers = quantized ? "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\ny\n10\nY\n6\n10\n"
                                              : "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\nn\nY\n6\n10\n";
        ASSERT_EQ(run_binary(PMFIR_BINARY, dir.path, answers).status, EXIT_STATUS_MENU_EXIT);
        std::string paper;
        for (const char ch : read_file(dir.file("PRN")))
            if (ch != '\f' && ch != '\r') paper += ch;
        // The copy starts with a line feed before its form feed, and each
        // line comes after its own line feed.
        ASSERT_EQ(paper.substr(0, 2), "\n\n");
        paper = paper.substr(2) + "\n";
        std::vector<std::string> args = with(LOWPASS, {"--length", "44", "--report"});
        if (quantized) args.insert(args.end(), {"--bits", "10"});
        const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, paper);
    }
}

// The note of "--length min" names the length; that length passes the
// specification test and the two shorter ones do not.
TEST(DesignCommand, LengthMinIsTheShortestLengthThatMeetsTheSpecification) {
    const std::vector<std::vector<std::string>> specs = {
        LOWPASS,
        {"highpass", "--fs", "10", "--band", "0:2:0:.001", "--band", "3:5:1:.01"},
        {"bandpass", "--fs", "10", "--band", "0:1:0:.001", "--band", "1.8:3:1:.02", "--band", "3.6:5:0:.001"},
        {"differentiator", "--fs", "10", "--band", "0:4:1:1"},
        {"hilbert", "--fs", "10", "--band", "0.6:4.4:.01"},
    };
    const std::string fails = "YOUR FILTER DOES NOT SATISFY THE SPECIFICATIONS";
    for (const auto& spec : specs) {
        SCOPED_TRACE(spec[0]);
        const TempDir dir;
        const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(spec, {"--length", "min", "-o", "MIN.FLT"}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find(fails), std::string::npos) << r.err;
        const std::size_t at = r.err.find("length ");
        ASSERT_NE(at, std::string::npos) << r.err;
        const int length = std::stoi(r.err.substr(at + 7));
        EXPECT_NE(r.err.find(" designs)"), std::string::npos) << r.err;
        EXPECT_EQ(read_file(dir.file("MIN.FLT")).substr(0, 32), "             3\r\n" + std::string(14 - std::to_string(length).size(), ' ') + std::to_string(length) + "\r\n");
        for (const int shorter : {length - 1, length - 2}) {
            if (shorter < 3) continue;
            const ProcessResult s = run_binary(PMFIR_DESIGN_BINARY, dir.path, "",
                                               with(spec, {"--length", std::to_string(shorter), "-o", "S.FLT"}));
            EXPECT_NE(s.err.find(fails), std::string::npos) << shorter;
        }
    }
}

}  // namespace
}  // namespace pmfir::test
