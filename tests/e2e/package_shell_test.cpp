// The package shell (scripts/package-shell.sh) following HI.BAT, and the
// program-selection program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "e2e/run_binary.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

// Each ShellWorkspace starts with this file, and the last test expects it back byte for byte after
// both real programs have run.
const std::string& PARAMETERS = DEFAULT_PARAMETER_FILE;

// The first line is the program's name filled with blanks to 40 characters: PMFIR.EXE has 9, so 31
// blanks follow. resize would also cut a name longer than 40. The second line names the batch file
// itself.
std::string batch_for(const std::string& name) {
    std::string line = name;
    line.resize(40, ' ');
    return line + "\r\nHI.BAT\r\n";
}
// Blanks where the name would stand: nothing more to run.
const std::string QUIT_BATCH = "       \r\n";

struct ShellWorkspace {
    TempDir dir;
    ShellWorkspace() { put("VORL.PAR", PARAMETERS); }

    // Makes the parent folder first, so a name such as B/OTHER.EXE works. The mode is set by chmod
    // after the writing, which the umask does not touch.
    void put(const std::string& name, const std::string& contents, mode_t mode = 0644) const {
        const std::filesystem::path p = dir.file(name);
        std::filesystem::create_directories(p.parent_path());
        write_file(p.string(), contents);
        chmod(p.c_str(), mode);
    }
    // A stand-in program: notes its run in LOG, leaves HI.BAT with the given
    // contents (none: removes it) and ends with the status.
    void program(const std::string& name, const std::string& next_batch, int status = 0) const {
        std::string script = "#!/bin/sh\necho " + name + " >> LOG\n";
        if (next_batch.empty()) {
            script += "rm -f HI.BAT\n";
        } else {
            // The batch is kept in a file of its own and copied at the run. Its bytes, such as a
            // carriage return or a missing line end, so reach HI.BAT unchanged, with no quoting in
            // the script.
            put(name + ".next", next_batch);
            script += "cp '" + name + ".next' HI.BAT\n";
        }
        script += "exit " + std::to_string(status) + "\n";
        put(name, script, 0755);
    }
    // create_symlink takes the target first and the new name second.
    void link(const std::string& name, const std::string& target) const {
        std::filesystem::create_symlink(target, dir.file(name));
    }
    std::string log() const { return read_file(dir.file("LOG")); }
    bool has(const std::string& name) const { return file_exists(dir.file(name)); }
    // The workspace is both the current folder and the script's argument. The input is one stream,
    // which the programs of the chain read one after the other.
    ProcessResult shell(const std::string& input = "") const {
        return run_binary("/bin/bash", dir.path, input, {std::string(PMFIR_SOURCE_DIR) + "/scripts/package-shell.sh", dir.path});
    }
};

// No HI.BAT exists at the start, so the first run, PMFIR.EXE, is the shell's own choice; only the
// second comes from a batch.
TEST(PackageShell, FollowsHiBatUntilALineOfBlanks) {
    ShellWorkspace ws;
    ws.program("PMFIR.EXE", batch_for("SELECT.EXE"));
    ws.program("SELECT.EXE", QUIT_BATCH);
    const ProcessResult r = ws.shell();
    EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT) << r.err;
    EXPECT_EQ(ws.log(), "PMFIR.EXE\nSELECT.EXE\n");
}

TEST(PackageShell, RunsTheNamedProgramAgainAndAgain) {
    ShellWorkspace ws;
    // PMFIR.EXE -> SELECT.EXE -> B:OTHER.EXE (drive B's folder) -> end.
    ws.program("PMFIR.EXE", batch_for("SELECT.EXE"));
    ws.program("SELECT.EXE", batch_for("B:OTHER.EXE"));
    // This program lies in folder B but writes LOG and HI.BAT by relative names. The test finds
    // its line in the workspace's LOG, so the current folder must stay the workspace for a program
    // of another drive.
    ws.put("B/OTHER.EXE", "#!/bin/sh\necho OTHER >> LOG\nprintf '       \\r\\n' > HI.BAT\n", 0755);
    const ProcessResult r = ws.shell();
    EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT) << r.err;
    EXPECT_EQ(ws.log(), "PMFIR.EXE\nSELECT.EXE\nOTHER\n");
}

TEST(PackageShell, MissingOrEmptyBatchEndsTheChain) {
    // Four batches that name no program: no file at all (the empty string, see program()), an
    // empty line, the byte 1A alone, which is the end-of-file mark under DOS, and blanks without a
    // line end.
    for (const std::string& batch : {std::string(), std::string("\r\n"), std::string("\x1a"), std::string("   ")}) {
        ShellWorkspace ws;
        if (batch.empty()) {
            ws.program("PMFIR.EXE", "");
        } else {
            ws.program("PMFIR.EXE", batch);
        }
        const ProcessResult r = ws.shell();
        EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT) << r.err;
        EXPECT_EQ(ws.log(), "PMFIR.EXE\n");
    }
}

TEST(PackageShell, AFailingProgramEndsTheChainWithItsStatus) {
    ShellWorkspace ws;
    // The batch names SELECT.EXE, yet the status 3 decides: the shell must look at it before it
    // follows HI.BAT, and pass it on as its own.
    ws.program("PMFIR.EXE", batch_for("SELECT.EXE"), 3);
    ws.program("SELECT.EXE", QUIT_BATCH);
    const ProcessResult r = ws.shell();
    EXPECT_EQ(r.status, EXIT_STATUS_END_OF_INPUT);
    EXPECT_EQ(ws.log(), "PMFIR.EXE\n");
}

TEST(PackageShell, RunsOnlyPlainProgramsOfTheWorkspace) {
    // Paths, text a shell would expand or split, a file without execute permission, a missing one,
    // drive prefixes that are not accepted, the batch file itself and the folder names.
    const std::vector<std::string> names = {
        "../EVIL.SH", "/bin/sh", "SUB/EVIL.SH", "$(touch PWNED)", "`touch PWNED`", "EVIL.SH;touch PWNED", "$(id>PWNED)",
        "EVIL.SH TWO", "PLAIN.TXT", "MISSING.EXE", "F:EVIL.SH", "b:EVIL.SH", "HI.BAT", ".", ".."};
    for (const std::string& name : names) {
        // A new workspace for each name, so that a LOG or PWNED from one case cannot decide the
        // next.
        ShellWorkspace ws;
        ws.program("PMFIR.EXE", batch_for(name));
        ws.put("PLAIN.TXT", "#!/bin/sh\necho PLAIN >> LOG\n", 0644);  // not executable
        ws.put("SUB/EVIL.SH", "#!/bin/sh\necho EVIL >> LOG\n", 0755);
        // The file is there and executable, so F:EVIL.SH has to be refused for its drive letter
        // and not because nothing was found.
        ws.put("F/EVIL.SH", "#!/bin/sh\necho EVIL >> LOG\n", 0755);
        const ProcessResult r = ws.shell();
        EXPECT_NE(r.status, EXIT_STATUS_MENU_EXIT) << name;
        EXPECT_NE(r.err.find("package shell:"), std::string::npos) << name << ": " << r.err;
        EXPECT_EQ(ws.log(), "PMFIR.EXE\n") << name;
        // PWNED appears if a name from HI.BAT is ever evaluated as shell text and its touch or id
        // runs.
        EXPECT_FALSE(ws.has("PWNED")) << name;
    }
}

// A name that is no file of the workspace stands for the file with the same
// 8.3 short name, as on the PC: the parameter file may name SEL.EXEX for
// SEL.EXE, SELECTXYZ for SELECTXY, or the program with words after it.
TEST(PackageShell, RunsAProgramFoundByItsShortName) {
    // First the name in HI.BAT, then the file that is there. SELECTXYZ is cut to its first 8
    // characters, EXEX to 3; in the last case the same is done inside drive B's folder.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SEL.EXEX", "SEL.EXE"}, {"SELECTXYZ", "SELECTXY"}, {"SELECT extra", "SELECT"}, {"B:SELECTXY.EXEX", "B/SELECTXY.EXE"}};
    for (const auto& [named, file] : cases) {
        ShellWorkspace ws;
        ws.program("PMFIR.EXE", batch_for(named));
        ws.put(file, "#!/bin/sh\necho SHORT >> LOG\nprintf '       \\r\\n' > HI.BAT\n", 0755);
        const ProcessResult r = ws.shell();
        EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT) << named << ": " << r.err;
        EXPECT_EQ(ws.log(), "PMFIR.EXE\nSHORT\n") << named;
    }
}

// ---------------------------------------------------------------------------
// The selection program

struct Selection {
    const char* input;
    int status;
    // What HI.BAT must hold afterwards, byte for byte.
    std::string batch;
    int menus;  // times the menu was shown
};

class SelectProgram : public ::testing::TestWithParam<Selection> {};

TEST_P(SelectProgram, WritesTheBatchForTheChoice) {
    const Selection& c = GetParam();
    ShellWorkspace ws;
    const ProcessResult r = run_binary(PMFIR_SELECT_BINARY, ws.dir.path, c.input);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(read_file(ws.dir.file("HI.BAT")), c.batch);
    int menus = 0;
    // Counts the menus by their title; each search starts one character after the last find, or it
    // would find the same one for ever.
    for (std::size_t at = r.out.find("PROGRAM SELECTION MENU"); at != std::string::npos;
         at = r.out.find("PROGRAM SELECTION MENU", at + 1)) {
        ++menus;
    }
    EXPECT_EQ(menus, c.menus);
    EXPECT_NE(r.out.find("QUENBROOK FILTER DESIGN PACKAGE"), std::string::npos);
    EXPECT_NE(r.out.find("PMFIR.EXE"), std::string::npos);
}

// 1.5 counts as choice 1. In the fourth case x, 7 and the empty line are refused and each brings
// the menu again, so 2 is answered at the fourth. The end of input still writes the quitting
// batch, so a chain cannot run on with an old one.
INSTANTIATE_TEST_SUITE_P(Choices, SelectProgram,
                         ::testing::Values(Selection{"1\n", EXIT_STATUS_MENU_EXIT, batch_for("PMFIR.EXE"), 1},
                                           Selection{"1.5\r\n", EXIT_STATUS_MENU_EXIT, batch_for("PMFIR.EXE"), 1},
                                           Selection{"2\n", EXIT_STATUS_MENU_EXIT, QUIT_BATCH, 1},
                                           Selection{"x\n7\n\n2\n", EXIT_STATUS_MENU_EXIT, QUIT_BATCH, 4},
                                           Selection{"", EXIT_STATUS_END_OF_INPUT, QUIT_BATCH, 1}));

TEST(SelectProgram, NeedsTheParameterFile) {
    // A bare folder and not a ShellWorkspace, which would write VORL.PAR.
    TempDir dir;
    const ProcessResult r = run_binary(PMFIR_SELECT_BINARY, dir.path, "1\n");
    EXPECT_EQ(r.status, EXIT_STATUS_FILE_ERROR);
    EXPECT_NE(r.err.find("VORL.PAR"), std::string::npos);
    EXPECT_FALSE(file_exists(dir.file("HI.BAT")));
}

// The selection program reads VORL.PAR as the design program does: a file
// the design program refuses, it refuses too, and writes nothing.
TEST(SelectProgram, RefusesTheParameterFilesTheDesignProgramRefuses) {
    for (const std::string parameters : {"0\r\nTITLE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n",
                                          "0\r\nTITLE\r\nX\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n"}) {
        TempDir dir;
        write_file(dir.file("VORL.PAR"), parameters);
        const ProcessResult r = run_binary(PMFIR_SELECT_BINARY, dir.path, "1\n");
        EXPECT_EQ(r.status, EXIT_STATUS_FILE_ERROR);
        EXPECT_NE(r.err.find("VORL.PAR"), std::string::npos) << r.err;
        EXPECT_FALSE(file_exists(dir.file("HI.BAT")));
    }
}

// ---------------------------------------------------------------------------
// The real programs in the shell

TEST(PackageShell, DesignProgramThenSelectionProgram) {
    ShellWorkspace ws;
    ws.link("PMFIR.EXE", PMFIR_BINARY);
    ws.link("SELECT.EXE", PMFIR_SELECT_BINARY);
    // The design program reads its input to the end: the selection program
    // then meets the end of input, ends the chain and says so.
    const ProcessResult r = ws.shell("\n9\n");
    EXPECT_EQ(r.status, EXIT_STATUS_END_OF_INPUT);
    EXPECT_NE(r.out.find("PARKS-McCLELLAN MAIN MENU"), std::string::npos);
    EXPECT_NE(r.out.find("PROGRAM SELECTION MENU"), std::string::npos);
    // This batch is the selection program's, written when it met the end of input.
    EXPECT_EQ(read_file(ws.dir.file("HI.BAT")), QUIT_BATCH);
    // The design program keeps a 1 as the first character while it runs; equal contents show that
    // it was set back to 0.
    EXPECT_EQ(read_file(ws.dir.file("VORL.PAR")), PARAMETERS);
}

}  // namespace
}  // namespace pmfir::test
