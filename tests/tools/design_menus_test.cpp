// pmfir-design against the menus: every reference design and several
// hundred seeded specifications of all seven types (every length from 3 to
// 130, a third of them quantized) designed both ways — typed into the built
// pmfir in snapshot mode and given to the built pmfir-design — give the
// same coefficient file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <thread>

#include "e2e/run_binary.h"
#include "tools/design_cases.h"

namespace pmfir::test {
namespace {

constexpr std::size_t SEEDED_CASES = 644;  // 7 types x 92, every length 3..130 at least 5 times
constexpr unsigned RUNS_AT_ONCE = 4;

struct Outcome {
    std::string name;
    std::string problem;  // empty when equal
    bool refused = false;  // by both
};

std::string file_name(std::size_t k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "D%04zu", k);
    return buf;
}

// One case typed into a fresh run of pmfir and given to pmfir-design; the
// difference found, if any. Each design has a run of its own: a design made
// later in a session writes the integer codes of an earlier quantization
// into its file (the file holds them whether or not the design is
// quantized), which a command that starts afresh has no way to know.
Outcome compare_case(const DesignCase& c, std::size_t k) {
    const std::string name = file_name(k) + ".FLT";
    Outcome o{name, {}};
    const TempDir menus;
    write_file(menus.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
    write_file(menus.file("SELECT.EXE"), "");
    const ProcessResult run = run_binary(PMFIR_BINARY, menus.path, "\n" + menu_answers(c, file_name(k)) + "10\n");
    std::vector<std::string> args = command_arguments(c);
    args.push_back("-o");
    args.push_back(menus.file("COMMAND.FLT"));
    const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, menus.path, "", args);
    if (run.status != EXIT_STATUS_MENU_EXIT) {
        o.problem = "pmfir ended with " + std::to_string(run.status);
    } else if (!file_exists(menus.file(name))) {
        // A design whose coefficients are not all numbers is written by
        // neither.
        if (run.out.find("NOT WRITTEN: A VALUE OF THE DESIGN IS NOT A NUMBER") == std::string::npos)
            o.problem = "the menus wrote no file";
        else if (r.status != 1 || r.err.find("A VALUE OF THE DESIGN IS NOT A NUMBER") == std::string::npos ||
                 file_exists(menus.file("COMMAND.FLT")))
            o.problem = "the menus refused the design, pmfir-design did not (" + r.err + ")";
        else
            o.refused = true;
    } else if (r.status != 0) {
        o.problem = "pmfir-design ended with " + std::to_string(r.status) + ": " + r.err;
    } else if (read_file(menus.file(name)) != read_file(menus.file("COMMAND.FLT"))) {
        o.problem = "the files differ";
    }
    return o;
}

TEST(DesignCommand, WritesTheMenusCoefficientFileForEveryReferenceAndSeededDesign) {
    std::vector<DesignCase> cases;
    for (const std::string& name : reference_names()) cases.push_back(reference_case(load_reference(name)));
    const std::size_t references = cases.size();
    for (std::size_t k = 0; k < SEEDED_CASES; ++k) cases.push_back(seeded_case(k));

    // What the cases cover: every type, every length, both kinds of file.
    std::set<std::int32_t> types;
    std::set<std::int32_t> lengths;
    std::size_t quantized = 0;
    for (const DesignCase& c : cases) {
        types.insert(c.type);
        lengths.insert(c.length);
        quantized += c.bits != 0 ? 1 : 0;
    }
    EXPECT_EQ(types.size(), 7U);
    EXPECT_EQ(lengths.size(), 128U);
    EXPECT_GT(quantized, cases.size() / 4);
    EXPECT_GE(references, 9U);

    std::vector<Outcome> outcomes(cases.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> runs;
    for (unsigned t = 0; t < RUNS_AT_ONCE; ++t) {
        runs.emplace_back([&] {
            for (std::size_t k; (k = next++) < cases.size();) outcomes[k] = compare_case(cases[k], k);
        });
    }
    for (std::thread& t : runs) t.join();
    std::size_t differing = 0;
    for (const Outcome& o : outcomes) {
        if (!o.problem.empty() && ++differing <= 10) ADD_FAILURE() << o.name << ": " << o.problem;
    }
    EXPECT_EQ(differing, 0U) << "of " << cases.size() << " designs";
    // Nearly all of them written.
    const auto refused = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.refused; });
    EXPECT_LT(static_cast<std::size_t>(refused), cases.size() / 20);
}

}  // namespace
}  // namespace pmfir::test
