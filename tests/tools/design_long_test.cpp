// pmfir-design beyond 130 taps and with --engine double: the long-filter
// engine's designs in every format that can hold them, each tap the
// shortest decimal that reads back as its double (Python's float repr, an
// independent shortest-decimal writer, gives the same text), the engine's
// account in the JSON, and the coefficient file refused with its reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "e2e/run_binary.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

// A transition of 0.05 kHz at 8 kHz: beyond the package's engine, and not so
// easy that the optimum falls below double precision's floor.
const std::vector<std::string> LOWPASS = {"lowpass", "--fs", "8", "--band", "0:1:1:.01", "--band", "1.05:4:0:.001"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::size_t lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(DesignLong, BeyondOneHundredThirtyTapsTheLongEngineDesignsWithItsAccount) {
    const TempDir dir;
    const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(LOWPASS, {"--length", "501", "--format", "json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["design"]["engine"], "double");
    EXPECT_EQ(j["design"]["length"], 501);
    EXPECT_EQ(j["design"]["converged"], true);
    EXPECT_LE(j["design"]["gap"].get<double>(), 1e-6);
    EXPECT_GT(j["design"]["iterations"].get<int>(), 0);
    ASSERT_EQ(j["design"]["band_errors"].size(), 2U);
    const auto& taps = j["taps"];
    ASSERT_EQ(taps.size(), 501U);
    for (std::size_t k = 0; k < 250; ++k) EXPECT_EQ(taps[k].get<double>(), taps[500 - k].get<double>()) << k;
    // 501 taps meet the ripples.
    EXPECT_LT(j["design"]["band_errors"][0].get<double>(), 0.01);
    EXPECT_LT(j["design"]["band_errors"][1].get<double>(), 0.001);
}

TEST(DesignLong, EveryTapIsTheShortestDecimalOfItsDouble) {
    const TempDir dir;
    ASSERT_EQ(run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(LOWPASS, {"--length", "1001", "-o", "taps.txt"})).status, 0);
    const ProcessResult check = run_binary(
        "/usr/bin/python3", dir.path, "",
        {"-c", "import sys\nbad = [t for t in open('taps.txt').read().split() if repr(float(t)) != t]\n"
               "print(len(open('taps.txt').read().split()), bad[:3])"});
    EXPECT_EQ(check.out, "1001 []\n") << check.err;
}

TEST(DesignLong, TheDoubleEngineAtAnyLengthAndWhatItCannotWrite) {
    const TempDir dir;
    const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(LOWPASS, {"--engine", "double", "--length", "45", "--format", "csv"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out), 46U);
    EXPECT_EQ(r.out.rfind("index,tap\r\n", 0), 0U);
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--length", "301", "-o", "LONG.FLT"},
                                                  {"--engine", "double", "-o", "D.FLT"},
                                                  {"--length", "301", "--format", "coe", "-o", "L.coe"},
                                                  {"--length", "301", "--bits", "12", "-o", "L.txt"}}) {
        SCOPED_TRACE(extra[1]);
        const ProcessResult refused = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(LOWPASS, extra));
        EXPECT_NE(refused.status, 0);
        EXPECT_EQ(lines(refused.err), 1U) << refused.err;
        EXPECT_FALSE(file_exists(dir.file(extra.back())));
    }
    const ProcessResult flt = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", with(LOWPASS, {"--length", "301", "-o", "LONG.FLT"}));
    EXPECT_NE(flt.err.find("coefficient file"), std::string::npos) << flt.err;
}

TEST(DesignLong, WhatTheEngineCannotReachIsSaidAndNeverWrittenAsNumbersItLacks) {
    const TempDir dir;
    // A Hilbert transformer of 301 taps with transitions of 0.5 kHz at 10:
    // its optimum lies far below double precision's floor. The design is
    // written, every tap a number, with the engine's account on stderr.
    const ProcessResult floor = run_binary(PMFIR_DESIGN_BINARY, dir.path, "",
                                           {"hilbert", "--fs", "10", "--band", "0.5:4.5:0.01", "--length", "301",
                                            "-o", "h.txt"});
    ASSERT_EQ(floor.status, 0) << floor.err;
    EXPECT_NE(floor.err.find("below the precision floor"), std::string::npos) << floor.err;
    const ProcessResult check = run_binary(
        "/usr/bin/python3", dir.path, "",
        {"-c", "import math\nt = [float(v) for v in open('h.txt').read().split()]\n"
               "print(len(t), all(math.isfinite(v) for v in t))"});
    EXPECT_EQ(check.out, "301 True\n") << check.err;
    // An even-length multiband filter whose last band ends at 4 kHz of 5:
    // beyond it the response grows past what double precision holds.
    const ProcessResult degenerate = run_binary(PMFIR_DESIGN_BINARY, dir.path, "",
                                                {"multiband", "--fs", "10", "--band", "0:2:1:0.01", "--band",
                                                 "2.2:4:0:0.01", "--length", "160", "-o", "m.txt"});
    EXPECT_EQ(degenerate.status, 2) << degenerate.err;
    EXPECT_NE(degenerate.err.find("degenerate"), std::string::npos) << degenerate.err;
    EXPECT_FALSE(file_exists(dir.file("m.txt")));
}

TEST(DesignLong, ABatchLineAndTheReportAndPlot) {
    const TempDir dir;
    const std::string line =
        R"({"specification": {"type": "hilbert", "sampling_khz": 10, "bands": [{"lower_edge_khz": 0.2, "upper_edge_khz": 4.8, "ripple": 0.001}]}, "length": 201})";
    const ProcessResult batch = run_binary(PMFIR_DESIGN_BINARY, dir.path, line + "\n", {"--batch", "-"});
    ASSERT_EQ(batch.status, 0) << batch.out;
    const nlohmann::json j = nlohmann::json::parse(batch.out);
    EXPECT_EQ(j["design"]["engine"], "double");
    EXPECT_EQ(j["taps"].size(), 201U);
    EXPECT_EQ(j["design"]["converged"], true);
    EXPECT_EQ(j["design"]["symmetry"], "antisymmetric");

    const ProcessResult report = run_binary(PMFIR_DESIGN_BINARY, dir.path, "",
                                            with(LOWPASS, {"--length", "501", "--report", "--plot", "log:L.pdf"}));
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.out.find("h(501) = "), std::string::npos);
    const ProcessResult text = run_binary("/usr/bin/pdftotext", dir.path, "", {"L.pdf", "-"});
    EXPECT_NE(text.out.find("length 501"), std::string::npos) << text.out;
}

}  // namespace
}  // namespace pmfir::test
