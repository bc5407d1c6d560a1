// The built program in snapshot mode (standard output not a terminal): the
// screens it prints at every input wait, its standard error, its exit status
// and the files it leaves in the workspace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "e2e/run_binary.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

// Runs the built program in a temporary folder prepared for the test, with a fixed input text, and
// compares what comes back with exact expectations. A workspace first writes the parameter file
// and an empty SELECT.EXE, then the run yields exit status, standard error and screens, and last
// the files left in the folder are read. The screen texts come from data files, so a changed
// screen layout needs those files changed too.
const std::string& PARAMETERS = DEFAULT_PARAMETER_FILE;

std::string expected(const std::string& name) { return read_file(data_path("e2e/" + name)); }

struct Workspace {
    TempDir dir;
    explicit Workspace(const std::string& parameter_file_name = "VORL.PAR",
                       const std::string& parameters = PARAMETERS) {
        put(parameter_file_name, parameters);
        put("SELECT.EXE", "");
    }
    // Parent folders are created first, so a name such as B/VORL.PAR works in an empty workspace.
    void put(const std::string& name, const std::string& contents) const {
        const std::filesystem::path p = dir.file(name);
        std::filesystem::create_directories(p.parent_path());
        write_file(p.string(), contents);
    }
    std::string read(const std::string& name) const { return read_file(dir.file(name)); }
    ProcessResult run(const std::string& input) const { return run_binary(PMFIR_BINARY, dir.path, input); }
};

TEST(Snapshot, BannerMenuAndQuit) {
    const Workspace ws;
    const ProcessResult r = ws.run("\nabc\n0.5\n10\n");
    EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected("quit.screens"));
    EXPECT_EQ(ws.read("HI.BAT"), "       \r\n");
    EXPECT_EQ(ws.read("VORL.PAR"), PARAMETERS);
}

TEST(Snapshot, ParameterFileOnDriveBAndReturnToTheSelection) {
    const Workspace ws("B/VORL.PAR");
    const ProcessResult r = ws.run("b\r\n\r\n9\r\nB\r\n");  // CR LF line ends as well
    EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected("drive_question.screens"));
    std::string line1 = "SELECT.EXE";
    // The first line is padded to 40 columns: the 10 characters of SELECT.EXE and 30 blanks.
    line1.resize(40, ' ');
    EXPECT_EQ(ws.read("HI.BAT"), line1 + "\r\nHI.BAT\r\n");
    EXPECT_EQ(ws.read("B/VORL.PAR"), PARAMETERS);
}

TEST(Snapshot, EndOfInput) {
    const Workspace ws;
    const ProcessResult r = ws.run("\n");
    EXPECT_EQ(r.status, EXIT_STATUS_END_OF_INPUT);
    EXPECT_EQ(r.err, "pmfir: end of console input\n");
    EXPECT_EQ(r.out, expected("end_of_input.screens"));
    EXPECT_EQ(ws.read("VORL.PAR")[0], '1');  // still marked as running
}

TEST(Snapshot, UnreadableParameterFile) {
    const Workspace ws("VORL.PAR", "0\r\nTITLE\r\n1\r\n");
    const ProcessResult r = ws.run("\n10\n");
    EXPECT_EQ(r.status, EXIT_STATUS_FILE_ERROR);
    EXPECT_NE(r.err.find("VORL.PAR"), std::string::npos) << r.err;
    // Exactly one newline means a one-line message; its wording is left open except for the file
    // name.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(file_exists(ws.dir.file("HI.BAT")));
    // A file that could not be read must stay byte for byte as it was, without a running mark.
    EXPECT_EQ(ws.read("VORL.PAR"), "0\r\nTITLE\r\n1\r\n");
}

}  // namespace
}  // namespace pmfir::test
