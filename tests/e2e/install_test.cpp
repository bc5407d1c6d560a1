// cmake --install into a temporary prefix: the installed commands, a
// workspace made by the installed pmfir-workspace, a scripted design there
// through the installed package shell, and the manual page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/run_binary.h"
#include "e2e/screen_match.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

// Runs the command line through sh in folder, so wildcards, redirections and quoting work in it;
// input becomes its standard input.
ProcessResult shell(const std::string& folder, const std::string& command, const std::string& input = "") {
    return run_binary("/bin/sh", folder, input, {"-c", command});
}

// The exit status of command -v answers the question: 0 when sh can find the program. The folder
// plays no part, hence the root.
bool have(const std::string& program) { return shell("/", "command -v " + program).status == 0; }

// Resolves links and relative parts. The error code overload does not throw: a path that cannot be
// resolved gives an empty string.
std::string canonical(const std::string& path) {
    std::error_code ec;
    return std::filesystem::canonical(path, ec).string();
}

TEST(Install, InstalledCommandsMakeAWorkspaceAndRunADesignThere) {
    const TempDir prefix;
    // The --prefix given here takes the place of the one configured in the build tree, so the
    // files land in the temporary folder.
    const ProcessResult install = run_binary(PMFIR_CMAKE_COMMAND, prefix.path, "",
                                             {"--install", PMFIR_BUILD_DIR, "--prefix", prefix.path});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const std::string bin = prefix.path + "/bin/";
    for (const char* file : {"bin/pmfir", "bin/pmfir-select", "bin/pmfir-workspace", "bin/pmfir-shell",
                             "bin/pmfir-print", "bin/pmfir-design", "share/man/man1/pmfir.1",
                             "share/man/man1/pmfir-design.1", "share/doc/pmfir/README.md"})
        EXPECT_TRUE(file_exists(prefix.file(file))) << file;

    const ProcessResult help = run_binary(bin + "pmfir", prefix.path, "", {"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(help.out.rfind("Usage: pmfir", 0), 0u);
    EXPECT_EQ(run_binary(bin + "pmfir", prefix.path, "", {"--version"}).out,
              std::string("pmfir ") + PMFIR_VERSION + "\n");

    const ProcessResult made = run_binary(bin + "pmfir-workspace", prefix.path, "", {"ws"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string ws = prefix.file("ws");
    EXPECT_EQ(read_file(ws + "/VORL.PAR"),
              "0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n");
    // Both sides are resolved before they are compared, so a link in the workspace counts as equal
    // to the installed program it leads to.
    EXPECT_EQ(canonical(ws + "/PMFIR.EXE"), canonical(bin + "pmfir"));
    EXPECT_EQ(canonical(ws + "/SELECT.EXE"), canonical(bin + "pmfir-select"));

    // The design road through the installed package shell, leaving the
    // package from the main menu.
    const ProcessResult run = run_binary(bin + "pmfir-shell", prefix.path,
                                         "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\nn\nn\n6\n10\n", {ws});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(text_difference(read_file(data_path("e2e/lowpass_design.screens")), run.out), "");
    EXPECT_EQ(read_file(ws + "/HI.BAT"), "       \r\n");
    EXPECT_EQ(read_file(ws + "/VORL.PAR").substr(0, 1), "0");

    // The skip ends the test here, after the install, the workspace and the design have been
    // checked; only the rendering needs man.
    if (!have("man")) GTEST_SKIP() << "man is not installed: the manual page was not rendered";
    // The order of the redirections matters: standard error first takes over the captured output,
    // then the page itself is thrown away. What is left in man.out is warnings alone.
    const ProcessResult man = shell(prefix.path, "MANWIDTH=80 man -l share/man/man1/pmfir.1 2>&1 >/dev/null");
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.out, "");
    EXPECT_NE(shell(prefix.path, "MANWIDTH=80 man -l share/man/man1/pmfir.1").out.find("pmfir-workspace"),
              std::string::npos);
}

// Every installed command has its manual page, which man renders without a
// warning (groff's own warnings all switched on) under its own name.
TEST(Install, EveryCommandHasAManualPage) {
    if (!have("man") || !have("groff")) GTEST_SKIP() << "man or groff is not installed: no page was rendered";
    const TempDir prefix;
    const ProcessResult install = run_binary(PMFIR_CMAKE_COMMAND, prefix.path, "",
                                             {"--install", PMFIR_BUILD_DIR, "--prefix", prefix.path});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    // The loop accepts whatever it finds in bin, so the count is what notices a command that was
    // not installed. A new command has to raise the number below.
    int commands = 0;
    for (const auto& entry : std::filesystem::directory_iterator(prefix.file("bin"))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++commands;
        const std::string page = "share/man/man1/" + name + ".1";
        ASSERT_TRUE(file_exists(prefix.file(page)));
        // The semicolon lets groff run whatever man returned, and the messages of both arrive in
        // one output. With -z groff formats the page without printing it.
        const ProcessResult warnings =
            shell(prefix.path, "MANWIDTH=80 man -l " + page + " 2>&1 >/dev/null; groff -man -ww -z " + page + " 2>&1");
        EXPECT_EQ(warnings.out, "");
        const ProcessResult shown = shell(prefix.path, "MANWIDTH=80 man -l " + page + " 2>/dev/null");
        // The space after the name keeps a longer one from passing: the page of pmfir must not be
        // satisfied by "pmfir-print".
        EXPECT_NE(shown.out.find("NAME\n       " + name + " "), std::string::npos) << shown.out.substr(0, 300);
    }
    EXPECT_EQ(commands, 7);
}

// The Debian package depends on the package of the font that fontconfig
// gives pmfir-print for its monospaced text.
TEST(Install, DebianPackageDependsOnTheFontOfThePrintout) {
    if (!have("dpkg-deb") || !have("fc-match") || !have("cpack"))
        GTEST_SKIP() << "dpkg-deb, fc-match or cpack is missing: no package was made";
    const TempDir out;
    // fc-match gives the path of the font file and dpkg -S the package owning it, as "package:
    // path". The text before the first colon is the package name.
    const ProcessResult font = shell("/", "dpkg -S \"$(fc-match -f '%{file}' monospace:spacing=mono)\"");
    ASSERT_EQ(font.status, 0) << font.err;
    const std::string font_package = font.out.substr(0, font.out.find(':'));
    // The output of cpack goes to a log in the same folder, which is read back as the message if
    // packaging fails.
    const ProcessResult made = shell(out.path, "cpack -G DEB --config " + std::string(PMFIR_BUILD_DIR) +
                                                   "/CPackConfig.cmake -B " + out.path + " >cpack.log 2>&1");
    ASSERT_EQ(made.status, 0) << read_file(out.file("cpack.log"));
    const ProcessResult depends = shell(out.path, "dpkg-deb -f pmfir_*.deb Depends");
    // The separator put in front lets the first dependency match like a later one, and the
    // separators around the name keep it from matching inside a longer package name.
    EXPECT_NE((", " + depends.out).find(", " + font_package + ","), std::string::npos)
        << font_package << " not in " << depends.out;
}

// Uses the pmfir-workspace of the build tree, so no install is needed.
TEST(Install, WorkspaceOptionsAndMistakes) {
    const TempDir dir;
    const std::string command = std::string(PMFIR_BUILD_DIR) + "/pmfir-workspace";
    const ProcessResult made =
        run_binary(command, dir.path, "", {"--title", "MY FILTERS", "--printer", "-1", "--display", "mono", "ws"});
    ASSERT_EQ(made.status, 0) << made.err;
    // The options show in lines two to four: the title, -1 for the printer and 1 for mono, where a
    // workspace made without options has 1 and 2.
    const std::string parameters = "0\r\nMY FILTERS\r\n-1\r\n1\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n";
    EXPECT_EQ(read_file(dir.file("ws/VORL.PAR")), parameters);
    EXPECT_EQ(std::filesystem::status(dir.file("ws/VORL.PAR")).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    // Made again without options: the edited parameter file stays.
    EXPECT_EQ(run_binary(command, dir.path, "", {"ws"}).status, 0);
    EXPECT_EQ(read_file(dir.file("ws/VORL.PAR")), parameters);

    // In order: no folder, two folders, an unknown option, two bad printer values, a bad display,
    // a title of 41 characters, and a title option without its value.
    const std::vector<std::string> wrong[] = {
        {}, {"a", "b"}, {"--colour", "ws"}, {"--printer", "3", "ws"}, {"--printer", "x", "ws"},
        {"--display", "green", "ws"}, {"--title", std::string(41, 'T'), "ws"}, {"--title"},
    };
    for (const auto& args : wrong) {
        const ProcessResult r = run_binary(command, dir.path, "", args);
        // The empty command line has no args[0] to show, hence the test before it is used.
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        // One line says what is wrong; the usage follows it.
        EXPECT_EQ(r.err.rfind("pmfir-workspace: ", 0), 0u) << r.err;
        // The two positions agree when the first line break is the one right before the usage, so
        // the message takes exactly one line.
        EXPECT_EQ(r.err.find("\nusage: pmfir-workspace "), r.err.find('\n')) << r.err;
    }
    // The refused commands ran beside the workspace made above, and most of them named it; its
    // parameter file must be unchanged.
    EXPECT_EQ(read_file(dir.file("ws/VORL.PAR")), parameters);
}

}  // namespace
}  // namespace pmfir::test
