// The built pmfir-workspace on folders with things in its way: a folder, a
// named pipe, a read-only parameter file, a size limit, a name that looks
// like an option. What it refuses it refuses before it changes anything,
// with one line on standard error and a status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

const std::string WORKSPACE = std::string(PMFIR_BUILD_DIR) + "/pmfir-workspace";
const std::string DEFAULT_PARAMETERS =
    "0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n";

// Every name under a folder, hidden ones too, a folder's with a slash:
// "w/", "w/VORL.PAR/".
std::vector<std::string> tree(const std::string& root) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = it->path().lexically_relative(root).string();
        if (it->symlink_status().type() == std::filesystem::file_type::directory) name += "/";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;  // the folder before the run
    std::string command;                      // after the program's name, for /bin/sh
    int status;
    std::string says;                         // on standard error; empty: nothing
    std::vector<std::string> after;           // the tree afterwards; empty: as before
};

void make_folder(const TempDir& d, const std::string& name) {
    std::filesystem::create_directories(d.file(name));
}

TEST(Workspace, ThingsInTheWayAreRefusedBeforeAnythingChanges) {
    const std::vector<std::string> made = {"w/", "w/PMFIR.EXE", "w/SELECT.EXE", "w/VORL.PAR"};
    const Case cases[] = {
        {"a folder VORL.PAR", [](const TempDir& d) { make_folder(d, "w/VORL.PAR"); }, "w", 3,
         "pmfir-workspace: w/VORL.PAR: a folder is in the way\n", {}},
        {"a folder VORL.PAR, options given", [](const TempDir& d) { make_folder(d, "w/VORL.PAR"); },
         "--title T w", 3, "pmfir-workspace: w/VORL.PAR: a folder is in the way\n", {}},
        {"a folder PMFIR.EXE", [](const TempDir& d) { make_folder(d, "w/PMFIR.EXE"); }, "w", 3,
         "pmfir-workspace: w/PMFIR.EXE: a folder is in the way\n", {}},
        {"a named pipe SELECT.EXE",
         [](const TempDir& d) {
             make_folder(d, "w");
             mkfifo(d.file("w/SELECT.EXE").c_str(), 0644);
         },
         "w", 3, "pmfir-workspace: w/SELECT.EXE: something that is no file is in the way\n", {}},
        {"a link to nothing as VORL.PAR",
         [](const TempDir& d) {
             make_folder(d, "w");
             symlink("nowhere", d.file("w/VORL.PAR").c_str());
         },
         "w", 3, "pmfir-workspace: w/VORL.PAR: a link to no file is in the way\n", {}},
        {"a read-only VORL.PAR rewritten",
         [](const TempDir& d) {
             make_folder(d, "w");
             write_file(d.file("w/VORL.PAR"), "old");
             chmod(d.file("w/VORL.PAR").c_str(), 0444);
         },
         "--printer 2 w", 3, "pmfir-workspace: w/VORL.PAR: the file is read-only\n", {}},
        {"a size limit", [](const TempDir&) {}, "w", 3, "pmfir-workspace: w/VORL.PAR: File too large\n", {}},
        {"a file the name of a program",
         [](const TempDir& d) {
             make_folder(d, "w");
             write_file(d.file("w/PMFIR.EXE"), "an old copy");
         },
         "w", 0, "", made},
        {"a folder named like an option, after --", [](const TempDir&) {}, "-- -dash", 0, "",
         {"-dash/", "-dash/PMFIR.EXE", "-dash/SELECT.EXE", "-dash/VORL.PAR"}},
        {"a folder named like an option, without --", [](const TempDir&) {}, "-dash", 2,
         "pmfir-workspace: DIR is required\n", {}},
        {"an empty name", [](const TempDir&) {}, "''", 2, "pmfir-workspace: DIR: an empty name\n", {}},
        {"two folders after --", [](const TempDir&) {}, "-- -a -b", 2,
         "pmfir-workspace: one operand too many: -b\n", {}},
        {"a file named as the folder", [](const TempDir& d) { write_file(d.file("w"), "a file"); }, "w", 3,
         "pmfir-workspace: w: is not a folder\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        c.make(dir);
        const std::vector<std::string> before = tree(dir.path);
        // Under a size limit standard error goes through a pipe, which no
        // limit holds back.
        const std::string limit = std::string(c.what) == "a size limit" ? "ulimit -f 0; " : "";
        const ProcessResult r = run_binary(
            "/bin/bash", dir.path, "",
            {"-c", "set -o pipefail; { (" + limit + "exec " + WORKSPACE + " " + c.command +
                       ") 2>&1 >&3 3>&- | cat >&2; } 3>&1"});
        EXPECT_EQ(r.status, c.status) << r.err;
        // The mistake is the first line; a wrong command line adds the usage.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.says);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(tree(dir.path), c.after.empty() ? before : c.after);
        const std::string ws = dir.file(c.command == "-- -dash" ? "-dash" : "w");
        if (c.status == 0) {
            EXPECT_EQ(read_file(ws + "/VORL.PAR"), DEFAULT_PARAMETERS);
            EXPECT_EQ(std::filesystem::canonical(ws + "/PMFIR.EXE"),
                      std::filesystem::canonical(std::string(PMFIR_BUILD_DIR) + "/pmfir"));
        }
    }
}

// A parameter file that is a link to a file is kept as it is, like any
// existing parameter file, when no option asks for a new one.
TEST(Workspace, AnExistingParameterFileIsKeptEvenThroughALink) {
    const TempDir dir;
    make_folder(dir, "w");
    write_file(dir.file("mine.par"), "0\r\nMINE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n");
    ASSERT_EQ(symlink("../mine.par", dir.file("w/VORL.PAR").c_str()), 0);
    const ProcessResult r = run_binary(WORKSPACE, dir.path, "", {"w"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("w/VORL.PAR")));
    EXPECT_EQ(read_file(dir.file("mine.par")).substr(0, 9), "0\r\nMINE\r\n");
    // Asked for a new one, the link is not written through.
    const ProcessResult rewrite = run_binary(WORKSPACE, dir.path, "", {"--title", "T", "w"});
    EXPECT_EQ(rewrite.status, 3);
    EXPECT_EQ(rewrite.err, "pmfir-workspace: w/VORL.PAR: is a symbolic link\n");
    EXPECT_EQ(read_file(dir.file("mine.par")).substr(0, 9), "0\r\nMINE\r\n");
}

}  // namespace
}  // namespace pmfir::test
