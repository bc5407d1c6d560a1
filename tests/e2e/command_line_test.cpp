// The program's command line, and the hints a terminal user gets: outside a
// workspace, and at the specification prompts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e/run_binary.h"
#include "platform/pty_child.h"
#include "platform/terminal_grid.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

// Each run gets its arguments with empty input in a folder that holds no workspace, so an answer
// here cannot depend on VORL.PAR or any other file.
TEST(CommandLine, HelpAndVersionOnStandardOutputOtherArgumentsAreAnError) {
    const TempDir dir;
    const ProcessResult help = run_binary(PMFIR_BINARY, dir.path, "", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the very start, so this demands that the help begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: pmfir", 0), 0u);
    EXPECT_NE(help.out.find("pmfir-workspace DIR"), std::string::npos);
    EXPECT_NE(help.out.find("man pmfir"), std::string::npos);

    const ProcessResult version = run_binary(PMFIR_BINARY, dir.path, "", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("pmfir ") + PMFIR_VERSION + "\n");

    // In each list the last argument is the one the message must name. With --version --help that
    // is --help, valid alone but not as a second argument, and an empty argument shows as ''.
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
    // If no terminal can be opened or the fork fails, pid stays or becomes -1, so a test must
    // check that pid is above 0 before it uses the program.
    PtyProgram(const std::string& folder, const std::string& snapshot_to = "") {
        std::string name;
        if (!open_pty(master, name)) return;
        pid = fork();
        if (pid == 0) {
            attach_to_pty(name, master);
            // Standard error is copied from the terminal before standard output may move to the
            // file. In the other order the messages of snapshot mode would land among the screens
            // instead of reaching the master.
            dup2(1, 2);
            if (!snapshot_to.empty()) dup2(open(snapshot_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            if (chdir(folder.c_str()) != 0) _exit(127);
            execl(PMFIR_BINARY, PMFIR_BINARY, static_cast<char*>(nullptr));
            // Reached only if exec failed. _exit leaves without running the exit handlers or
            // flushing the buffers that the child inherited from the test process.
            _exit(127);
        }
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~PtyProgram() {
        kill_child(pid, exited, status);
        if (master >= 0) close(master);
    }
    // The destructor ends the child and closes the master, so a copy would do both a second time.
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Looks through everything received so far before reading more, so text that came earlier is
    // found at once. To wait for a new occurrence of a repeated text, pass as from the output size
    // noted beforehand. Gives false after 20 seconds.
    bool wait_for(const std::string& text, std::size_t from = 0) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limit) {
            if (output.find(text, from) != std::string::npos) return true;
            read_pty(master, output, 50);
        }
        return false;
    }
    // Waits without a time limit, so call it only after sending input that ends the program. A
    // program ended by a signal gives -1, which keeps it apart from a normal exit with status 3.
    int exit_status() {
        if (waitpid(pid, &status, 0) == pid) exited = true;
        return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int master = -1;
    pid_t pid = -1;
    // Set once waitpid has collected the child; from then on pid no longer belongs to it and must
    // not be signalled.
    bool exited = false;
    int status = 0;
    // All bytes read from the master, escape sequences included. It only grows, so a size noted
    // earlier stays valid as a starting point for a search.
    std::string output;
};

const std::string NO_WORKSPACE_HINT =
    "pmfir: no workspace here (no VORL.PAR) - make one with: pmfir-workspace DIR";

TEST(CommandLine, OutsideAWorkspaceTheLastRowSaysHowToMakeOneUntilTheAnswer) {
    struct Case {
        const char* parameters;  // VORL.PAR, or none
        std::string hint;
    };
    // The first folder is empty; the second has a parameter file that names SELECT.EXE, but no
    // such file.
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
        // The sequence puts the cursor at row 25, column 1, then sets reverse video, white on
        // black, directly before the hint.
        ASSERT_TRUE(program.wait_for("\x1b[25;1H\x1b[0;7;37;40m" + c.hint)) << program.output;
        // The question has already been shown once, so the search for its return must start after
        // this point.
        const std::size_t before = program.output.size();
        write_pty(program.master, "c\r");  // drive C: no such folder, the question comes again
        ASSERT_TRUE(program.wait_for("(A,B,C,D,E)\x1b[", before)) << program.output.substr(before);
        // After the answer the screen's own last row is drawn again, and the hint is gone.
        const std::size_t answered = program.output.find("m" "c\x1b[", before);
        // The match is the end of a colour sequence, the typed c and the start of the next
        // sequence. The checks below look only at what follows it.
        ASSERT_NE(answered, std::string::npos);
        EXPECT_NE(program.output.find("\x1b[25;1H" + std::string(80, ' '), answered), std::string::npos);
        EXPECT_EQ(program.output.find(c.hint, answered), std::string::npos);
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
    // Both hints contain this name, so neither may be among the screens. The file is read after
    // the exit, when nothing more is written to it.
    EXPECT_EQ(read_file(out.file("screens")).find("pmfir-workspace"), std::string::npos);
}

// The hint of each specification prompt on the last row in reverse video
// while the prompt waits, the row drawn again after the answer; none at the
// prompts after them; none in snapshot mode.
TEST(CommandLine, TheSpecificationPromptsHintAtTheirUnitsOnTheLastRow) {
    // The 4 is half of the 8 kHz that both roads below enter as sampling frequency; another answer
    // there needs another text here.
    const std::string edges = "Band edges in kHz: 0 to 4, the Nyquist frequency (half the sampling rate)";
    const std::string ripple = "Ripple: a linear fraction between 0 and 0.5, e.g. 0.01 (40 dB) or 0.001 (60 dB)";
    const std::string percent = "Ripple in percent here, between 0 and 50: e.g. 1 for 1 % (a fraction of 0.01)";
    struct Step {
        const char* prompt;  // what the screen shows before the answer
        std::string hint;    // "" none
        const char* answer;
    };
    // The first road enters a ripple of -60, which is refused, so the hint must also stand at the
    // repeated question. Each road ends with Ctrl-C, without which the wait for the exit status
    // would not return.
    const std::vector<Step> roads[] = {
        {{"CR TO CONT", "", ""},
         {"OPTION DESIRED =", "", "1"},
         {"SAMPLING FREQUENCY (KHZ) =", "", "8"},
         {"PASSBAND CUTOFF FREQUENCY (KHZ) =", edges, "1"},
         {"STOPBAND CUTOFF FREQUENCY (KHZ) =", edges, "1.5"},
         {"DESIRED PASSBAND RIPPLE =", ripple, "-60"},
         {"UNREASONABLE RIPPLE VALUE, PLEASE RE-ENTER", ripple, ".01"},
         {"DESIRED STOPBAND RIPPLE =", ripple, ".001"},
         {"LENGTH OF FILTER (2< LENGTH <131) =", "", "\x03"}},
        {{"CR TO CONT", "", ""},
         {"OPTION DESIRED =", "", "6"},
         {"SAMPLING FREQUENCY (KHZ) =", "", "8"},
         {"LOWER BAND EDGE OF DIFFERENTIATOR (KHZ) =", edges, "0"},
         {"UPPER BAND EDGE OF DIFFERENTIATOR (KHZ) =", edges, "3"},
         {"DIFFERENTIATOR SLOPE =", "", "1"},
         {"DESIRED PERCENT RIPPLE =", percent, "\x03"}},
    };
    for (const std::vector<Step>& road : roads) {
        const TempDir dir;
        write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
        write_file(dir.file("SELECT.EXE"), "");
        PtyProgram program(dir.path);
        ASSERT_GT(program.pid, 0);
        // The window as the user sees it.
        const auto window = [&program]() {
            // Replays the whole output into an empty grid, so the result is the screen as it now
            // stands, without text that was since overwritten.
            TerminalGrid grid(25, 80);
            grid.apply(program.output);
            return grid;
        };
        const auto shows = [](const TerminalGrid& grid, const std::string& text) {
            const std::u32string wanted(text.begin(), text.end());
            // Row 24, the last, is left out, so a hint cannot pass for a prompt. Text that wraps
            // onto a second row is not found.
            for (int r = 0; r < 24; ++r)
                if (grid.text(r).find(wanted) != std::u32string::npos) return true;
            return false;
        };
        const auto last_row = [](const TerminalGrid& grid) {
            std::string text;
            for (char32_t c : grid.text(24)) text += static_cast<char>(c);
            // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the result is the
            // empty string that a step without a hint expects.
            return text.substr(0, text.find_last_not_of(' ') + 1);
        };
        const auto reverse = [](const TerminalGrid& grid) { return grid.at(24, 0).sgr == "0;7;37;40"; };
        for (const Step& step : road) {
            SCOPED_TRACE(step.prompt);
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Running out of time is no failure here; the assertion after the loop reports it with
            // the output.
            while (!shows(window(), step.prompt) && std::chrono::steady_clock::now() < limit)
                read_pty(program.master, program.output, 50);
            read_pty(program.master, program.output, 200);  // the rest of the screen
            const TerminalGrid grid = window();
            ASSERT_TRUE(shows(grid, step.prompt)) << program.output;
            EXPECT_EQ(last_row(grid), step.hint);
            EXPECT_EQ(reverse(grid), !step.hint.empty());
            const std::size_t from = program.output.size();
            write_pty(program.master, std::string(step.answer) + (step.answer[0] == '\x03' ? "" : "\r"));
            if (step.hint.empty()) continue;
            // The answer draws the screen's own last row again.
            const auto own_row_drawn = [&program, from]() {
                for (std::size_t at = program.output.find("\x1b[25;1H", from); at != std::string::npos;
                     at = program.output.find("\x1b[25;1H", at + 1))
                    if (program.output.compare(at + 8, 5, "\x1b[0;7") != 0) return true;
                return false;
            };
            for (int k = 0; k < 400 && !own_row_drawn(); ++k) read_pty(program.master, program.output, 50);
            EXPECT_TRUE(own_row_drawn()) << program.output.substr(from);
        }
        EXPECT_EQ(program.exit_status(), 3);
    }

    // Snapshot mode: the same road shows no hint, on the screens or anywhere.
    const TempDir dir;
    const TempDir out;
    write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
    write_file(dir.file("SELECT.EXE"), "");
    PtyProgram program(dir.path, out.file("screens"));
    ASSERT_GT(program.pid, 0);
    // All answers are sent at once and wait in the terminal until read: the return for CR TO CONT,
    // option 1, 8 kHz, the edges 1 and 1.5, and the two ripples.
    write_pty(program.master, "\r1\r8\r1\r1.5\r.01\r.001\r");
    std::string screens;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (screens.find("LENGTH OF FILTER") == std::string::npos && std::chrono::steady_clock::now() < limit) {
        read_pty(program.master, program.output, 50);
        screens = read_file(out.file("screens"));
    }
    write_pty(program.master, "\x04");
    EXPECT_EQ(program.exit_status(), 3);
    // Read again because the program may have written more between the last poll and its exit.
    screens = read_file(out.file("screens"));
    // Shows that the road went through the ripple prompts; without it, missing hints would prove
    // nothing.
    EXPECT_NE(screens.find("DESIRED STOPBAND RIPPLE =.001"), std::string::npos) << screens;
    // The first 20 characters suffice, so a hint cut short is caught too. The percent hint is left
    // out because this road never comes to its prompt.
    for (const std::string& hint : {edges, ripple})
        EXPECT_EQ((screens + program.output).find(hint.substr(0, 20)), std::string::npos) << hint;
}

}  // namespace
}  // namespace pmfir::test
