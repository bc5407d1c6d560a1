// The program's command line, and the hint a terminal user gets outside a
// workspace.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e/run_binary.h"
#include "platform/pty_child.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

// Each run gets an empty input and the same fresh folder, so a HI.BAT found there after a rejected
// argument could only come from a run that went on to start.
TEST(CommandLine, HelpAndVersionOnStandardOutputOtherArgumentsAreAnError) {
    const TempDir dir;
    const ProcessResult help = run_binary(PMFIR_BINARY, dir.path, "", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the very start, so this asks for a prefix.
    EXPECT_EQ(help.out.rfind("Usage: pmfir", 0), 0u);
    EXPECT_NE(help.out.find("pmfir-workspace DIR"), std::string::npos);
    EXPECT_NE(help.out.find("man pmfir"), std::string::npos);

    const ProcessResult version = run_binary(PMFIR_BINARY, dir.path, "", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("pmfir ") + PMFIR_VERSION + "\n");

    // The error must name the last argument, so each pair puts the unexpected one second: --help x
    // complains about x. An empty argument must be reported too, as ''.
    const std::vector<std::string> wrong[] = {{"-h"}, {"x"}, {"--help", "x"}, {"--version", "--help"}, {""}};
    for (const auto& args : wrong) {
        const ProcessResult r = run_binary(PMFIR_BINARY, dir.path, "", args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "pmfir: unexpected argument '" + args.back() + "' (pmfir --help shows the usage)\n");
        EXPECT_FALSE(file_exists(dir.file("HI.BAT")));  // it never started
    }
}

// pmfir on a pseudo-terminal in `folder`; with `snapshot_to` its standard
// output goes to that file instead (snapshot mode, the input a terminal).
struct PtyProgram {
    // When no terminal can be opened or the fork fails, pid stays -1; the tests assert pid > 0
    // before they use the object.
    PtyProgram(const std::string& folder, const std::string& snapshot_to = "") {
        std::string name;
        if (!open_pty(master, name)) return;
        pid = fork();
        if (pid == 0) {
            attach_to_pty(name, master);
            // Standard error is copied before standard output is redirected, so in snapshot mode
            // it still reaches the terminal, where wait_for can see it.
            dup2(1, 2);
            if (!snapshot_to.empty()) dup2(open(snapshot_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            if (chdir(folder.c_str()) != 0) _exit(127);
            execl(PMFIR_BINARY, PMFIR_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        // Reads must not block, or a silent program would hold wait_for past its deadline.
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~PtyProgram() {
        kill_child(pid, exited, status);
        if (master >= 0) close(master);
    }
    // A copy would kill the same child and close the same descriptor a second time.
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // The gathered output is searched before each read, so text that came earlier counts and text
    // split over two reads is still found. A caller that wants only newer text passes the output
    // size noted beforehand as from.
    bool wait_for(const std::string& text, std::size_t from = 0) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limit) {
            if (output.find(text, from) != std::string::npos) return true;
            read_pty(master, output, 50);
        }
        return false;
    }
    // Waits for the child to end and sets exited, which tells the destructor that it is already
    // reaped. A child ended by a signal gives -1.
    int exit_status() {
        if (waitpid(pid, &status, 0) == pid) exited = true;
        return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int master = -1;
    pid_t pid = -1;
    bool exited = false;
    int status = 0;
    std::string output;
};

const std::string NO_WORKSPACE_HINT =
    "pmfir: no workspace here (no VORL.PAR) - make one with: pmfir-workspace DIR";

TEST(CommandLine, OutsideAWorkspaceTheLastRowSaysHowToMakeOneUntilTheAnswer) {
    struct Case {
        const char* parameters;  // VORL.PAR, or none
        std::string hint;
    };
    const Case cases[] = {
        {nullptr, NO_WORKSPACE_HINT},
        {"0\r\nT\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n",
         "pmfir: this workspace has no SELECT.EXE - run: pmfir-workspace ."},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        if (c.parameters) write_file(dir.file("VORL.PAR"), c.parameters);
        PtyProgram program(dir.path);
        ASSERT_GT(program.pid, 0);
        ASSERT_TRUE(program.wait_for("(A,B,C,D,E) ?")) << c.hint << program.output;
        // The escape sequences move to row 25, column 1 and switch to reverse video.
        ASSERT_TRUE(program.wait_for("\x1b[25;1H\x1b[0;7m" + c.hint)) << program.output;
        // The question is already in the output once; searching from here finds only its
        // repetition.
        const std::size_t before = program.output.size();
        write_pty(program.master, "c\r");  // drive C: no such folder, the question comes again
        ASSERT_TRUE(program.wait_for("(A,B,C,D,E)\x1b[", before)) << program.output.substr(before);
        // After the answer the screen's own last row is drawn again, and the hint is gone.
        const std::size_t answered = program.output.find("m" "c\x1b[", before);
        ASSERT_NE(answered, std::string::npos);
        // Eighty blanks from column 1 overwrite the whole row.
        EXPECT_NE(program.output.find("\x1b[25;1H" + std::string(80, ' '), answered), std::string::npos);
        EXPECT_EQ(program.output.find(c.hint, answered), std::string::npos);
        // Status 3 shows that the program handled Ctrl-C and exited itself; death by SIGINT would
        // give -1.
        write_pty(program.master, "\x03");
        EXPECT_EQ(program.exit_status(), 3);
    }
}

TEST(CommandLine, OutsideAWorkspaceInSnapshotModeTheHintGoesToStandardError) {
    const TempDir dir;
    const TempDir out;
    PtyProgram program(dir.path, out.file("screens"));
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(program.wait_for(NO_WORKSPACE_HINT + "\r\n"));
    write_pty(program.master, "\x04");  // the terminal's own end of file
    EXPECT_EQ(program.exit_status(), 3);
    // exit_status has waited for the program to end, so the file is complete when it is read.
    EXPECT_EQ(read_file(out.file("screens")).find("pmfir-workspace"), std::string::npos);
}

}  // namespace
}  // namespace pmfir::test
