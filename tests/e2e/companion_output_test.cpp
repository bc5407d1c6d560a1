// The output path the companion programs share, on the built pmfir-print
// and pmfir-export: the input refused as the output by identity, whatever
// the name; a size limit (ulimit -f) an error message with a status and
// nothing left behind; empty names refused; a link to a folder refused like
// a link to a file; and pmfir-print --png writing its pages as one set.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "print/exit_status.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

using namespace pmfir::print;

const std::string PRINT = PMFIR_PRINT_BINARY;
const std::string EXPORT = PMFIR_EXPORT_BINARY;

// Every file under a folder with its contents ("name/" for a folder, "->"
// and the target for a link), hidden ones too.
std::map<std::string, std::string> tree(const std::string& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().lexically_relative(root).string();
        const auto type = it->symlink_status().type();
        if (type == std::filesystem::file_type::directory) files[name + "/"] = "";
        else if (type == std::filesystem::file_type::symlink) files[name] = "-> " + std::filesystem::read_symlink(it->path()).string();
        else files[name] = read_file(it->path().string());
    }
    return files;
}

std::vector<std::string> names(const std::map<std::string, std::string>& files) {
    std::vector<std::string> out;
    for (const auto& [name, contents] : files) out.push_back(name);
    return out;
}

// Runs a shell command line in folder; with a size limit (in the shell's
// 1024-byte blocks) standard error goes through a pipe, which no limit holds
// back, so that the message gets out.
ProcessResult shell(const std::string& folder, const std::string& command, int limit_blocks = -1) {
    const std::string limit = limit_blocks < 0 ? "" : "ulimit -f " + std::to_string(limit_blocks) + "; ";
    return run_binary("/bin/bash", folder, "",
                      {"-c", "set -o pipefail; { (" + limit + "exec " + command + ") 2>&1 >&3 3>&- | cat >&2; } 3>&1"});
}

// A printer file of `pages` report pages, each one line of text.
std::string printer_pages(int pages) {
    std::string prn;
    for (int k = 1; k <= pages; ++k) prn += "REPORT PAGE " + std::to_string(k) + "\r\n\f";
    return prn;
}

struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;  // the folder besides PRN (6 pages) and IN.FLT
    std::string command;                       // run in the folder, the programs by their full names
    int limit_blocks;                          // -1: no size limit
    int status;
    std::string says;                          // the start of standard error
};

void make_link_to_folder(const TempDir& d) {
    std::filesystem::create_directory(d.file("real"));
    std::filesystem::create_directory_symlink("real", d.file("pages"));
}

void make_hard_link(const TempDir& d) { link(d.file("PRN").c_str(), d.file("other").c_str()); }

TEST(CompanionOutput, RefusalsAndLimitsLeaveTheFolderAsItWas) {
    const auto nothing = [](const TempDir&) {};
    const std::string kesta = "IN.FLT";
    const Case cases[] = {
        {"print onto its input", nothing, PRINT + " PRN -o PRN", -1, EXIT_USAGE,
         "pmfir-print: PRN is the printer file itself; not replaced\n"},
        {"print onto its input by another name", nothing, PRINT + " PRN -o ./PRN", -1, EXIT_USAGE,
         "pmfir-print: ./PRN is the printer file itself"},
        {"print onto a hard link of its input", make_hard_link, PRINT + " PRN -o other", -1, EXIT_USAGE,
         "pmfir-print: other is the printer file itself"},
        {"print under a size limit", nothing, PRINT + " PRN -o out.pdf", 8, EXIT_UNWRITABLE,
         "pmfir-print: cannot write out.pdf: File too large\n"},
        {"print pages under a size limit", nothing, PRINT + " PRN --png pages", 8, EXIT_UNWRITABLE,
         "pmfir-print: cannot write pages/page-001.png: File too large\n"},
        {"print to an empty name", nothing, PRINT + " PRN -o ''", -1, EXIT_USAGE, "pmfir-print: -o: an empty name\n"},
        {"print pages to an empty name", nothing, PRINT + " PRN --png ''", -1, EXIT_USAGE,
         "pmfir-print: --png: an empty name\n"},
        {"print pages through a link to a folder", make_link_to_folder, PRINT + " PRN --png pages", -1,
         EXIT_UNWRITABLE, "pmfir-print: cannot write pages: is a symbolic link\n"},
        {"export under a size limit", nothing, EXPORT + " " + kesta + " --format json -o big.json", 1, 3,
         "pmfir-export: big.json: File too large\n"},
        {"export onto a hard link of its input",
         [](const TempDir& d) { link(d.file("IN.FLT").c_str(), d.file("copy.txt").c_str()); },
         EXPORT + " " + kesta + " -o copy.txt", -1, 2, "pmfir-export: copy.txt: is the coefficient file itself"},
        {"export to an empty name", nothing, EXPORT + " " + kesta + " -o ''", -1, 2, "pmfir-export: -o: an empty name\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        write_file(dir.file("PRN"), printer_pages(6));
        write_file(dir.file("IN.FLT"), read_file(data_path("e2e/file_road_KESTA.FLT")));
        c.make(dir);
        const auto before = tree(dir.path);
        const ProcessResult r = shell(dir.path, c.command, c.limit_blocks);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.substr(0, c.says.size()), c.says) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(tree(dir.path), before) << ::testing::PrintToString(names(tree(dir.path)));
    }
}

TEST(CompanionOutput, PngPagesAreWrittenAsOneSet) {
    const TempDir dir;
    write_file(dir.file("SIX"), printer_pages(6));
    write_file(dir.file("TWO"), printer_pages(2));
    ASSERT_EQ(shell(dir.path, PRINT + " SIX --png pages").status, EXIT_PRINTED);
    const auto six = tree(dir.file("pages"));
    ASSERT_EQ(six.size(), 6u);

    // An old read-only page 2: nothing moves, the six pages stay as they were.
    ASSERT_EQ(chmod(dir.file("pages/page-002.png").c_str(), 0444), 0);
    const ProcessResult read_only = shell(dir.path, PRINT + " TWO --png pages");
    EXPECT_EQ(read_only.status, EXIT_UNWRITABLE);
    EXPECT_EQ(read_only.err, "pmfir-print: cannot write pages: pages/page-002.png: the file is read-only\n");
    EXPECT_EQ(tree(dir.file("pages")), six);
    ASSERT_EQ(chmod(dir.file("pages/page-002.png").c_str(), 0644), 0);

    // Files that are not the program's own page files stay; its pages 3 to
    // 6 go. Not its own: another name, a name it never gives, a page file
    // that holds no PNG, a folder and a link under page names.
    write_file(dir.file("pages/notes.txt"), "mine");
    write_file(dir.file("pages/page-9.png"), "\x89PNG\r\n\x1a\nnot from pmfir-print");
    write_file(dir.file("pages/page-007.png"), "not a picture");
    std::filesystem::create_directory(dir.file("pages/page-008.png"));
    std::filesystem::create_symlink("page-003.png", dir.file("pages/page-010.png"));
    const ProcessResult two = shell(dir.path, PRINT + " TWO --png pages");
    EXPECT_EQ(two.status, EXIT_PRINTED) << two.err;
    const std::vector<std::string> expected = {"notes.txt",    "page-001.png", "page-002.png", "page-007.png",
                                               "page-008.png/", "page-010.png", "page-9.png"};
    const auto after = tree(dir.file("pages"));
    EXPECT_EQ(names(after), expected);
    EXPECT_EQ(after.at("notes.txt"), "mine");
    EXPECT_NE(after.at("page-002.png"), six.at("page-002.png"));  // page 2 of the new printout
    // Nothing is left beside the folder.
    EXPECT_EQ(names(tree(dir.path)).size(), 2 + 1 + expected.size());
}

// The program selection writes HI.BAT the same way: under a size limit it
// says so and leaves the folder as it was.
TEST(CompanionOutput, TheProgramSelectionUnderASizeLimit) {
    const TempDir dir;
    write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
    const auto before = tree(dir.path);
    const ProcessResult r = shell(dir.path, std::string(PMFIR_SELECT_BINARY) + " < <(echo 2)", 0);
    EXPECT_EQ(r.status, EXIT_STATUS_FILE_ERROR);
    EXPECT_NE(r.err.find("select: cannot write HI.BAT: File too large\n"), std::string::npos) << r.err;
    EXPECT_EQ(tree(dir.path), before);
}

// A file that yields no page at all: the status the README gives to
// "nothing has been printed", whatever else is wrong with it.
TEST(CompanionOutput, AFileWithoutPagesIsNothingPrinted) {
    const TempDir dir;
    write_file(dir.file("PRN"), "\x1bZ\x1b\x01\r\n\f");
    const ProcessResult r = shell(dir.path, PRINT + " PRN");
    EXPECT_EQ(r.status, EXIT_NOTHING_PRINTED);
    EXPECT_NE(r.err.find("PRN: offset 0: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing has been printed"), std::string::npos) << r.err;
    EXPECT_EQ(names(tree(dir.path)), std::vector<std::string>{"PRN"});
}

// The companions' command lines behave alike: --help and --version on
// standard output with status 0, a wrong command line as one line naming the
// mistake, the usage after it on standard error, status 2, nothing written.
TEST(CompanionOutput, CommandLinesBehaveAlike) {
    const std::string workspace = std::string(PMFIR_BUILD_DIR) + "/pmfir-workspace";
    struct Program {
        std::string binary;
        std::string name;
        std::vector<std::string> mistakes;  // each a command line after the name
    };
    const Program programs[] = {
        {PRINT, "pmfir-print", {"--bogus", "-o", "A B", "--paper legal", "-o x.pdf --png d"}},
        {EXPORT, "pmfir-export", {"--bogus IN.FLT", "", "IN.FLT IN.FLT", "IN.FLT --format xml", "IN.FLT --name 1st"}},
        {workspace, "pmfir-workspace", {"--bogus w", "", "a b", "--display green w", "--printer 3 w"}},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const TempDir dir;
        write_file(dir.file("IN.FLT"), read_file(data_path("e2e/file_road_KESTA.FLT")));
        const auto before = tree(dir.path);
        const ProcessResult help = shell(dir.path, p.binary + " --help");
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with("usage: " + p.name + " ")) << help.out;
        EXPECT_EQ(help.err, "");
        const ProcessResult version = shell(dir.path, p.binary + " --version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, p.name + " " + PMFIR_VERSION + "\n");
        const std::string unknown = p.name + ": unknown option --bogus\n";
        EXPECT_EQ(shell(dir.path, p.binary + " " + p.mistakes[0]).err.substr(0, unknown.size()), unknown);
        for (const std::string& mistake : p.mistakes) {
            SCOPED_TRACE(mistake);
            const ProcessResult r = shell(dir.path, p.binary + " " + mistake);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            const std::size_t line_end = r.err.find('\n');
            EXPECT_TRUE(r.err.starts_with(p.name + ": ")) << r.err;
            EXPECT_EQ(r.err.substr(line_end + 1, 7 + p.name.size()), "usage: " + p.name) << r.err;
            EXPECT_TRUE(r.err.ends_with("(" + p.name + " --help tells more)\n")) << r.err;
        }
        EXPECT_EQ(tree(dir.path), before);
    }
}

}  // namespace
}  // namespace pmfir::test
