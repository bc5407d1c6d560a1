// Faults at every write of a session: a design saved, quantized with a
// printer copy, saved again, and quit, run once for every operation of its
// file writes with that one operation failing. After each run every file of
// the workspace holds one of the contents it has in a run without faults,
// complete, nothing else is left in the folder, and the user was told.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/dialogue.h"

namespace pmfir {
namespace {

using test::Dialogue;

// The design, the file DESIGN.FLT, the quantization to 8 bits with a copy
// on the printer (the empty line after it is the pause of a failed copy, or
// the post-design menu shown once more), DESIGN.FLT again, quit.
const std::vector<std::string> DESIGN = {"", "1", "8", "1", "1.5", ".01", ".001", "44", "n", "n", "n"};
const std::vector<std::string> SAVE = {"4", "DESIGN", ""};
const std::vector<std::string> QUANTIZE_AND_PRINT = {"5", "8", "y", ""};
const std::vector<std::string> QUIT = {"8"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

using Contents = std::map<std::string, std::string>;  // file name -> contents

Contents folder_contents(const Dialogue& d) {
    Contents out;
    for (const auto& e : std::filesystem::directory_iterator(d.dir.path))
        out[e.path().filename().string()] = e.is_regular_file() ? d.read(e.path().filename().string()) : "<folder>";
    return out;
}

// Runs the input in a fresh workspace with the n-th file operation failing
// (0: none); returns the run, and the number of operations in `counted`.
std::unique_ptr<Dialogue> run_with_fault(const std::vector<std::string>& input, int n, int* counted = nullptr) {
    auto d = std::make_unique<Dialogue>();
    d->put_default_files();
    set_file_fault(n);
    d->run(input);
    const int operations = set_file_fault(0);
    if (counted != nullptr) *counted = operations;
    return d;
}

bool user_was_told(const Dialogue& d) {
    if (!d.session->fatal_message.empty()) return true;  // the run stops with a line on standard error
    for (const std::string& screen : d.screens) {
        if (screen.find("NOT WRITTEN") != std::string::npos) return true;
        if (screen.find("PRINTER NOT AVAILABLE") != std::string::npos) return true;
    }
    return false;
}

TEST(FaultInjection, EveryFailedWriteOfASessionLosesNothingAndIsReported) {
    const std::vector<std::string> session = joined({DESIGN, SAVE, QUANTIZE_AND_PRINT, SAVE, QUIT});

    // Every state the files pass through without faults: before the run,
    // after each step, at the end.
    std::map<std::string, std::set<std::string>> allowed;
    const auto allow = [&allowed](const Contents& c) {
        for (const auto& [name, text] : c) allowed[name].insert(text);
    };
    {
        Dialogue before;
        before.put_default_files();
        allow(folder_contents(before));
    }
    allow(folder_contents(*run_with_fault(DESIGN, 0)));
    allow(folder_contents(*run_with_fault(joined({DESIGN, SAVE}), 0)));
    allow(folder_contents(*run_with_fault(joined({DESIGN, SAVE, QUANTIZE_AND_PRINT}), 0)));
    int operations = 0;
    const auto clean = run_with_fault(session, 0, &operations);
    ASSERT_EQ(clean->exit_status, 0);
    ASSERT_EQ(clean->unread_input(), 0u);
    const Contents final_files = folder_contents(*clean);
    allow(final_files);
    // The printer is made ready (PRN created empty) before its copy is made:
    // a copy that failed leaves nothing on it.
    allowed["PRN"].insert("");
    ASSERT_TRUE(final_files.count("PRN") == 1 && !final_files.at("PRN").empty());
    ASSERT_NE(final_files.at("DESIGN.FLT"), *allowed["DESIGN.FLT"].begin());  // saved twice, differently
    // Start (HI.BAT, flag), two saves with LAST.NAM, the copy, leaving.
    EXPECT_GE(operations, 30);

    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(operations) + " fails");
        const auto d = run_with_fault(session, n);
        EXPECT_TRUE(user_was_told(*d));
        for (const auto& [name, text] : folder_contents(*d)) {
            const auto a = allowed.find(name);
            ASSERT_NE(a, allowed.end()) << "left behind: " << name;
            EXPECT_EQ(a->second.count(text), 1u) << name << " is neither its old nor its new contents";
        }
    }
}

}  // namespace
}  // namespace pmfir
