// The built pmfir-export: its command line, its output to standard output
// and to a file, and its refusal of broken and hostile coefficient files
// with the reader's message, a non-zero status and no output at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "support/export_reading.h"

namespace pmfir::test {
namespace {

// Each name serves twice: as the value of --format and as the ending of the output file, as in
// taps.csv. A format added here is then also run against every hostile file below.
const std::vector<std::string> FORMATS = {"txt", "csv", "json", "c", "coe"};

// The command runs with the folder as its working directory, so relative names such as "taps.c" or
// "IN.FLT" in the arguments mean files in the test's own temporary folder.
ProcessResult run_export(const std::string& folder, const std::vector<std::string>& args) {
    return run_binary(PMFIR_EXPORT_BINARY, folder, "", args);
}

// Names only, without descending into subfolders. Comparing the whole set catches a leftover
// temporary file as well as an unwanted output.
std::set<std::string> folder_entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The mask drops the file type and keeps the permission bits. A file that cannot be examined gives
// 0, which would pass a check for missing execute bits, so the caller also compares the contents.
mode_t file_mode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The quantized reference file with line `line` (from 1) replaced.
std::string reference_with_line(std::size_t line, const std::string& text) {
    std::vector<std::string> lines = ended_lines(read_file(data_path("e2e/file_road_KESTA.FLT")), "\r\n");
    lines.at(line - 1) = text;
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

TEST(ExportCommand, EachFormatGoesToStandardOutputOrReplacesTheOutputFileWithoutExecuteBits) {
    const TempDir dir;
    const std::string input = data_path("e2e/file_road_KESTA.FLT");
    const std::string contents = read_file(input);
    const ProcessResult plain = run_export(dir.path, {input});
    EXPECT_EQ(plain.status, 0);
    // Without --format the text format is expected, byte for byte as the exporter gives it in this
    // process.
    EXPECT_EQ(plain.out, exported(contents, exporter::ExportFormat::Text));

    // An earlier file of the same name is replaced, one with execute bits
    // by a plain file.
    write_file(dir.file("taps.c"), "old");
    write_file(dir.file("taps.txt"), "#!/bin/sh\n");
    // Without these bits in place first, the check of the mode after the run would prove nothing
    // about replacing an executable file.
    ASSERT_EQ(chmod(dir.file("taps.txt").c_str(), 0755), 0);
    for (const std::string& format : FORMATS) {
        SCOPED_TRACE(format);
        const ProcessResult out = run_export(dir.path, {input, "--format", format});
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.err, "");
        // Two empty results would agree with each other in the comparison below, so emptiness is
        // ruled out here.
        EXPECT_FALSE(out.out.empty());
        // The options stand before the input here and after it in the run above: both orders have
        // to work.
        const ProcessResult file = run_export(dir.path, {"--format", format, "-o", "taps." + format, input});
        EXPECT_EQ(file.status, 0);
        EXPECT_EQ(file.out, "");
        EXPECT_EQ(file.err, "");
        EXPECT_EQ(read_file(dir.file("taps." + format)), out.out);
        // 0111 picks the execute bits of owner, group and others: 0755 would leave 0111, 0644
        // leaves 0.
        EXPECT_EQ(file_mode(dir.file("taps." + format)) & 0111, 0U);
    }
    // The header's names: the given one, else the coefficient file's.
    const ProcessResult named = run_export(dir.path, {input, "--format", "c", "--name", "lowpass"});
    EXPECT_NE(named.out.find("const float *lowpass_taps(void)"), std::string::npos);
    EXPECT_NE(named.out.find("#define LOWPASS_LENGTH 44\n"), std::string::npos);
    // With no --name, file_road_KESTA.FLT loses its ending and is put in lower case to make the
    // prefix.
    EXPECT_NE(run_export(dir.path, {input, "--format", "c"}).out.find("file_road_kesta_taps(void)"), std::string::npos);

    std::set<std::string> expected;
    for (const std::string& format : FORMATS) expected.insert("taps." + format);
    EXPECT_EQ(folder_entries(dir.path), expected);
}

TEST(ExportCommand, HelpAndWrongCommandLines) {
    const TempDir dir;
    const ProcessResult help = run_export(dir.path, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: pmfir-export FILE.FLT [--format txt|csv|json|c|coe] [-o OUT]"));

    const std::string input = data_path("e2e/file_road_KESTA.FLT");
    // In order: no input, an unknown format, two options lacking their value, an empty output
    // name, two inputs, an unknown option, and two bad names. "1st" cannot begin a C identifier
    // and "a__b" has the double underscore C++ reserves; both are refused although the format is
    // not c.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"--format", "xml", input},
        {input, "--format"},
        {input, "-o"},
        {input, "-o", ""},
        {input, input},
        {"--verbose", input},
        {input, "--name", "1st"},
        {input, "--name", "a__b"},
    };
    for (const std::vector<std::string>& args : wrong) {
        const ProcessResult r = run_export(dir.path, args);
        // Status 2 stands for a wrong command line, apart from 1 for an input that cannot be
        // exported and 3 for an output that cannot be written.
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: pmfir-export"), std::string::npos);
    }
    EXPECT_TRUE(folder_entries(dir.path).empty());
}

struct Hostile {
    const char* what;
    std::string contents;
    std::string problem;  // empty: the reader's own message for the contents
};

// Files the reader refuses (its message is the one given), files of the
// other programs of the package, and quantized designs whose codes cannot
// give their taps exactly.
std::vector<Hostile> hostile_files() {
    const std::string reference = read_file(data_path("e2e/file_road_KESTA.FLT"));
    std::string garbage;
    // 131 is odd, so the low byte runs through all 256 values before it repeats: 7, 138, 13 and so
    // on, 16 rounds in 4096 bytes. The contents are the same in every run.
    for (int k = 0; k < 4096; ++k) garbage.push_back(static_cast<char>((k * 131 + 7) & 0xff));
    return {
        {"empty", "", ""},
        {"cut short", reference.substr(0, reference.size() / 2), ""},
        {"one endless number", std::string(900000, '7'), ""},
        {"binary", garbage, ""},
        {"length too long", reference_with_line(2, "  200"), ""},
        {"length negative", reference_with_line(2, "  -2147483648"), ""},
        {"length not a number", reference_with_line(2, "  forty"), ""},
        {"coefficient out of single range", reference_with_line(60, "  1e39"), ""},
        {"coefficient not a number", reference_with_line(60, "  NaN"), ""},
        {"half length wrong", reference_with_line(157, "  21"), ""},
        {"recursive filter", "             1\r\n", "FILE KIND 1: A RECURSIVE FILTER, NOT A DESIGN OF PMFIR"},
        {"Kaiser window", "             2\r\n", "FILE KIND 2: A KAISER WINDOW DESIGN, NOT A DESIGN OF PMFIR"},
        {"unknown kind", "             9\r\n", "FILE KIND 9 IS NOT A KIND OF COEFFICIENT FILE"},
        {"too many bits", reference_with_line(49, "  20"), "NUMBER OF BITS OUT OF RANGE FOR A QUANTIZED DESIGN"},
        {"code too large", reference_with_line(3, "  128"), "QUANTIZED INTEGER 1 OUT OF RANGE FOR 8 BITS"},
        {"code against its tap", reference_with_line(3, "  1"), "COEFFICIENT 1 DOES NOT MATCH QUANTIZED INTEGER 1"},
        {"tap against its code", reference_with_line(97, "  -3.906251E-003"),
         "COEFFICIENT 3 DOES NOT MATCH QUANTIZED INTEGER 3"},
        {"exponent huge", reference_with_line(47, "  2147483647"), "QUANTIZER EXPONENT OUT OF RANGE"},
        {"exponent tiny", reference_with_line(47, "  -2147483648"), "QUANTIZER EXPONENT OUT OF RANGE"},
    };
}

TEST(ExportCommand, BrokenAndHostileFilesGiveTheRefusalAndNoOutput) {
    for (const Hostile& h : hostile_files()) {
        SCOPED_TRACE(h.what);
        std::string problem = h.problem;
        if (problem.empty()) {
            FilterSpec spec;
            DesignResult result;
            const FileReadOutcome read = parse_coefficient_file(h.contents, spec, result);
            // Had the reader accepted the contents, there would be no message to expect, so the
            // test stops here.
            ASSERT_EQ(read.status, FileReadStatus::Refused);
            problem = read.problem;
        }
        for (const std::string& format : FORMATS) {
            // A new folder for each format, so that an output left by one run cannot be mistaken
            // for that of another.
            const TempDir dir;
            write_file(dir.file("IN.FLT"), h.contents);
            const ProcessResult r = run_export(dir.path, {"IN.FLT", "--format", format, "-o", "out"});
            EXPECT_EQ(r.status, 1) << format;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "pmfir-export: IN.FLT: " + problem + "\n") << format;
            EXPECT_EQ(folder_entries(dir.path), std::set<std::string>{"IN.FLT"}) << format;
        }
    }
}

TEST(ExportCommand, WhatCannotBeExportedLeavesTheOutputFileAsItWas) {
    const TempDir dir;
    // Known contents that the refused runs below name as their output; they are compared once, at
    // the end.
    write_file(dir.file("out.coe"), "kept");
    // A design that is not quantized has no codes for a COE file.
    const ProcessResult coe = run_export(dir.path, {data_path("export/hilbert_31.flt"), "--format", "coe", "-o", "out.coe"});
    EXPECT_EQ(coe.status, 1);
    EXPECT_NE(coe.err.find("THE DESIGN IS NOT QUANTIZED"), std::string::npos);
    // Files that cannot be read at all: none, a folder, more than a
    // coefficient file can hold.
    std::filesystem::create_directory(dir.file("FOLDER.FLT"));
    // 2 << 20 is 2097152 bytes, 2 MiB of blanks.
    write_file(dir.file("HUGE.FLT"), std::string(2 << 20, ' '));
    for (const char* name : {"MISSING.FLT", "FOLDER.FLT", "HUGE.FLT"}) {
        const ProcessResult r = run_export(dir.path, {name, "-o", "out.coe"});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_TRUE(r.err.starts_with(std::string("pmfir-export: ") + name + ": ")) << r.err;
    }
    // The coefficient file itself as the output, by another name.
    const std::string reference = read_file(data_path("e2e/file_road_KESTA.FLT"));
    write_file(dir.file("IN.FLT"), reference);
    // "./IN.FLT" differs from "IN.FLT" as text but is the same file, so comparing the two names as
    // strings would not be enough to protect the input.
    const ProcessResult self = run_export(dir.path, {"IN.FLT", "-o", "./IN.FLT"});
    EXPECT_EQ(self.status, 2);
    EXPECT_EQ(read_file(dir.file("IN.FLT")), reference);
    // An output in a folder that is not there.
    const ProcessResult nowhere = run_export(dir.path, {"IN.FLT", "-o", "no/such/folder/out.txt"});
    EXPECT_EQ(nowhere.status, 3);
    EXPECT_TRUE(nowhere.err.starts_with("pmfir-export: no/such/folder/out.txt: ")) << nowhere.err;

    // A symbolic link is not replaced, nor what it points to.
    ASSERT_EQ(symlink("out.coe", dir.file("link.txt").c_str()), 0);
    const ProcessResult link = run_export(dir.path, {"IN.FLT", "-o", "link.txt"});
    EXPECT_EQ(link.status, 3);
    // is_symlink looks at the link itself and does not follow it. That its target out.coe is
    // untouched shows in the comparison with "kept" below.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));

    EXPECT_EQ(read_file(dir.file("out.coe")), "kept");
    EXPECT_EQ(folder_entries(dir.path),
              (std::set<std::string>{"FOLDER.FLT", "HUGE.FLT", "IN.FLT", "link.txt", "out.coe"}));
}

TEST(ExportCommand, StandardOutputThatLosesTheTapsIsAFailure) {
    const pid_t pid = fork();
    // The child must leave by execl or _exit. Returning would run the remaining tests a second
    // time in a copy of this process.
    if (pid == 0) {
        // Every write to /dev/full fails for lack of space. With buffered output the error may
        // appear only at the final flush, so the command has to check that too.
        const int full = open("/dev/full", O_WRONLY);
        // 127 differs from the expected 3, so a failed setup or a failed execl cannot pass for the
        // command's own refusal.
        if (full < 0 || dup2(full, 1) < 0) _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 2) < 0) _exit(127);
        const std::string input = data_path("e2e/file_road_KESTA.FLT");
        execl(PMFIR_EXPORT_BINARY, PMFIR_EXPORT_BINARY, input.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    // The exit status has a meaning only when the child ended by exiting, not by a signal.
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 3);
}

}  // namespace
}  // namespace pmfir::test
