// Writing and reading the coefficient file as stages of a session in a
// scratch folder: the dialogue, the screens, the files, and a design that
// stays as it was whenever a file cannot be written or taken.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/coefficient_file.h"
#include "support/coefficient_file_checks.h"
#include "support/designs.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::lowpass_4_quantized;
using test::lowpass_4_quantized_file;
using test::TempDir;

// A session whose current drive is a scratch folder, on a colour display,
// reading scripted input and keeping the screen at every input wait.
struct FileStage : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Session> session = std::make_unique<Session>();

    FileStage() {
        session->files.root = dir.path;
        session->console.display_type = DISPLAY_COLOUR;
        session->console.io.capture_screens = true;
    }

    void put(const std::string& name, const std::string& contents) const {
        const std::filesystem::path p = dir.file(name);
        std::filesystem::create_directories(p.parent_path());
        test::write_file(p.string(), contents);
    }
    void folder(const std::string& name) const { std::filesystem::create_directories(dir.file(name)); }
    std::string read(const std::string& name) const { return test::read_file(dir.file(name)); }
    bool has(const std::string& name) const { return test::file_exists(dir.file(name)); }
    void input(std::vector<std::string> lines) {
        session->console.io.script = std::move(lines);
        session->console.io.script_pos = 0;
    }
    std::size_t unread() const { return session->console.io.script.size() - session->console.io.script_pos; }
    // Row r of the screen model now, trailing blanks removed.
    std::string row(int r) const {
        std::string out;
        for (int c = 0; c < SCREEN_COLS; ++c) out.push_back(static_cast<char>(session->console.screen.text.at(r, c).ch));
        return out.substr(0, out.find_last_not_of(' ') + 1);
    }
    std::uint8_t attribute(int r, int c) const { return session->console.screen.text.at(r, c).attr; }
    // Row r of the screen captured at input wait k.
    std::string captured_row(std::size_t k, int r) const {
        const std::string& screen = session->console.io.captured.at(k);
        std::size_t pos = 0;
        for (int i = 0; i < r; ++i) pos = screen.find('\n', pos) + 1;
        return screen.substr(pos, screen.find('\n', pos) - pos);
    }
    // The design as the file would hold it, plus what the file does not hold.
    std::string design_state() const {
        const DesignResult& r = session->result;
        return coefficient_file_text(session->spec, r) + std::to_string(r.magnitude[1]) +
               std::to_string(r.band_deviation[1]) + std::to_string(session->spec.estimated_length) +
               std::to_string(session->pi);
    }
    void current_design() {
        lowpass_4_quantized(session->spec, session->result);
        // Another design than the file's, so a partial read would show.
        session->spec.sampling_khz = 12.0f;
        session->spec.nyquist_khz = 6.0f;
        session->result.coefficients[2] = 0.5f;
        session->result.unquantized_coefficients[4] = 0.25f;
        session->spec.edges[3] = 2.0f;
        session->result.magnitude[1] = 0.75f;
        session->result.band_deviation[1] = 0.125;
        session->spec.estimated_length = 9;
    }
};

std::string padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// ---------------------------------------------------------------------------
// Writing

TEST_F(FileStage, WriteTheDefaultFile) {
    lowpass_4_quantized(session->spec, session->result);
    session->result.half_length = 0;  // set by the writer
    input({"", ""});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(read("KESTA.FLT"), lowpass_4_quantized_file());
    EXPECT_EQ(read("LAST.NAM"), padded("KESTA.FLT", 20) + "\r\n");
    EXPECT_EQ(session->result.half_length, 2);

    // The name question, then the pause under the message.
    ASSERT_EQ(session->console.io.captured.size(), 2u);
    EXPECT_EQ(captured_row(0, 0), "");
    EXPECT_EQ(captured_row(0, 1), "FILTER COEFFICIENTS WILL BE WRITTEN TO");
    EXPECT_EQ(captured_row(0, 2), "YOUR SPECIFIED DISC FILE IN DIRECT FORM");
    EXPECT_EQ(captured_row(0, 3), "ENTER FILENAME");
    EXPECT_EQ(captured_row(0, 4), "FILENAME (KESTA.FLT):");
    EXPECT_EQ(captured_row(1, 1), " COEFFICIENTS WRITTEN TO FILE : KESTA.FLT");
    for (int r = 2; r < 23; ++r) EXPECT_EQ(captured_row(1, r), "") << r;
    EXPECT_EQ(captured_row(1, 23), " CR TO CONT");
    EXPECT_EQ(unread(), 0u);
}

TEST_F(FileStage, WriteReplacesAnOldFile) {
    lowpass_4_quantized(session->spec, session->result);
    put("KESTA.FLT", "OLD CONTENTS\r\n");
    put("LAST.NAM", "SOMETHING ELSE      \r\n");
    input({"KESTA", ""});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(read("KESTA.FLT"), lowpass_4_quantized_file());
    EXPECT_EQ(read("LAST.NAM"), padded("KESTA.FLT", 20) + "\r\n");
}

struct WrittenName {
    const char* typed;
    const char* file;       // where it lands in the folder
    const char* shown;      // the name after "COEFFICIENTS WRITTEN TO FILE : "
    const char* last_name;  // LAST.NAM without its line end, trailing blanks left off
};

class WriteName : public FileStage, public ::testing::WithParamInterface<WrittenName> {};

TEST_P(WriteName, FileNameAndLastName) {
    const WrittenName& c = GetParam();
    lowpass_4_quantized(session->spec, session->result);
    folder("B");
    input({c.typed, ""});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(read(c.file), lowpass_4_quantized_file());
    EXPECT_EQ(read("LAST.NAM"), padded(c.last_name, 20) + "\r\n");
    EXPECT_EQ(captured_row(1, 1), std::string(" COEFFICIENTS WRITTEN TO FILE : ") + c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WriteName,
    ::testing::Values(WrittenName{"", "KESTA.FLT", "KESTA.FLT", "KESTA.FLT"},
                      WrittenName{" ABC", "KESTA.FLT", "KESTA.FLT", "KESTA.FLT"},
                      WrittenName{"ABC", "ABC.FLT", "ABC.FLT", "ABC.FLT"},
                      WrittenName{"ABC.DAT", "ABC.DAT", "ABC.DAT", "ABC.DAT"},
                      WrittenName{"ABC.", "ABC.", "ABC.", "ABC."}, WrittenName{"A B", "A.FLT", "A.FLT", "A.FLT"},
                      WrittenName{"B:ABC", "B/ABC.FLT", "B:ABC.FLT", "B:ABC.FLT"},
                      // All 40 characters are shown; 20 name the file.
                      WrittenName{"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXY.FLT", "ABCDEFGHIJKLMNOPQRST"}));

struct WriteFailure {
    const char* typed;
    const char* blocker;  // a folder standing where the file should go ("" none)
    const char* message;
};

class WriteRefused : public FileStage, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(WriteRefused, ReportedAndTheDesignKept) {
    const WriteFailure& c = GetParam();
    lowpass_4_quantized(session->spec, session->result);
    if (*c.blocker != '\0') folder(c.blocker);
    const std::string before = design_state();
    input({c.typed, ""});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(captured_row(1, 1), std::string(" ") + c.message);
    EXPECT_EQ(captured_row(1, 23), " CR TO CONT");
    EXPECT_FALSE(has("LAST.NAM"));
    EXPECT_EQ(design_state(), before);
    // Nothing is left behind: no temporary file, no file under another name.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) entries += !e.is_directory();
    EXPECT_EQ(entries, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WriteRefused,
    ::testing::Values(WriteFailure{"", "KESTA.FLT", "FILE KESTA.FLT NOT WRITTEN: IS A DIRECTORY"},
                      WriteFailure{"a:ABC", "", "FILE a:ABC.FLT NOT WRITTEN: NOT A VALID FILE NAME"},
                      WriteFailure{"A/B", "", "FILE A/B.FLT NOT WRITTEN: NOT A VALID FILE NAME"},
                      WriteFailure{"C:ABC", "", "FILE C:ABC.FLT NOT WRITTEN: NO SUCH FILE OR DIRECTORY"}));

// The package's own files are no coefficient files: the name is refused
// with the notice, nothing is written, the files and LAST.NAM stay.
TEST_F(FileStage, NamesOfThePackageAreRefused) {
    lowpass_4_quantized(session->spec, session->result);
    session->settings.program_names[1] = "SELECT.EXE          ";
    session->settings.program_names[2] = "PMFIR.EXE           ";
    const std::vector<std::string> own = {"VORL.PAR", "HI.BAT", "LAST.NAM", "SELECT.EXE", "PMFIR.EXE"};
    for (const std::string& f : own) put(f, f + " AS IT WAS\r\n");
    ASSERT_EQ(chmod(dir.file("SELECT.EXE").c_str(), 0755), 0);
    for (const char* typed : {"LAST.NAM", "VORL.PAR", "HI.BAT", "hi.bat", "SELECT.EXE", "PMFIR.EXE", "PMFIR.",
                              "PRN."}) {
        SCOPED_TRACE(typed);
        session->console.io.captured.clear();
        input({typed, ""});
        EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
        EXPECT_EQ(captured_row(1, 1), std::string(" FILE ") + typed + " NOT WRITTEN: THE NAME BELONGS TO THE PACKAGE");
        for (const std::string& f : own) EXPECT_EQ(read(f), f + " AS IT WAS\r\n") << f;
        EXPECT_FALSE(has("PRN."));
        EXPECT_FALSE(has("PRN"));
    }
    struct stat st {};
    ASSERT_EQ(stat(dir.file("SELECT.EXE").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // Reading them is no harm: the reader refuses what is no coefficient file.
    input({"VORL.PAR", ""});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::NothingRead);
}

// A file the user made read-only is refused for root too, by its own mode
// bits; a link is refused instead of being replaced by a file of its own.
TEST_F(FileStage, ReadOnlyFilesAndLinksAreRefused) {
    lowpass_4_quantized(session->spec, session->result);
    put("KEEP.FLT", "OLD\r\n");
    ASSERT_EQ(chmod(dir.file("KEEP.FLT").c_str(), 0444), 0);
    put("TARGET.FLT", "TARGET\r\n");
    ASSERT_EQ(symlink("TARGET.FLT", dir.file("LINK.FLT").c_str()), 0);
    input({"KEEP", "", "LINK", ""});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(captured_row(1, 1), " FILE KEEP.FLT NOT WRITTEN: THE FILE IS READ-ONLY");
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(captured_row(3, 1), " FILE LINK.FLT NOT WRITTEN: IS A SYMBOLIC LINK");
    EXPECT_EQ(read("KEEP.FLT"), "OLD\r\n");
    EXPECT_EQ(read("TARGET.FLT"), "TARGET\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.FLT")));
    EXPECT_FALSE(has("LAST.NAM"));
}

TEST_F(FileStage, WriteIntoAFolderWithoutPermission) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: root writes into any folder";
    lowpass_4_quantized(session->spec, session->result);
    folder("B");
    put("B/ABC.FLT", "OLD\r\n");
    ASSERT_EQ(chmod(dir.file("B").c_str(), 0555), 0);
    input({"B:ABC", ""});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    chmod(dir.file("B").c_str(), 0755);
    EXPECT_EQ(captured_row(1, 1), " FILE B:ABC.FLT NOT WRITTEN: PERMISSION DENIED");
    EXPECT_EQ(read("B/ABC.FLT"), "OLD\r\n");
}

TEST_F(FileStage, LastNameThatCannotBeWrittenIsReported) {
    lowpass_4_quantized(session->spec, session->result);
    folder("LAST.NAM");
    input({"", ""});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(read("KESTA.FLT"), lowpass_4_quantized_file());
    EXPECT_EQ(captured_row(1, 1), " COEFFICIENTS WRITTEN TO FILE : KESTA.FLT");
    EXPECT_EQ(captured_row(1, 5), "FILE LAST.NAM NOT WRITTEN: IS A DIRECTORY");
}

TEST_F(FileStage, ADesignHoldingNoNumberIsNotWritten) {
    lowpass_4_quantized(session->spec, session->result);
    put("KESTA.FLT", "OLD\r\n");
    session->result.coefficients[3] = std::nanf("");
    input({"", ""});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(captured_row(1, 1), " FILE KESTA.FLT NOT WRITTEN: A VALUE OF THE DESIGN IS NOT A NUMBER");
    EXPECT_EQ(read("KESTA.FLT"), "OLD\r\n");
}

TEST_F(FileStage, EndOfInputAtTheNameEndsTheRun) {
    lowpass_4_quantized(session->spec, session->result);
    input({});
    EXPECT_EQ(write_coefficient_file(*session), Outcome::EndOfInput);
    EXPECT_FALSE(has("KESTA.FLT"));
    input({});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::EndOfInput);
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(FileStage, ReadADesign) {
    current_design();
    session->pi = STARTUP_PI;
    put("KESTA.FLT", lowpass_4_quantized_file());
    input({""});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::Done);
    FilterSpec spec;
    DesignResult result;
    lowpass_4_quantized(spec, result);
    EXPECT_EQ(coefficient_file_text(session->spec, session->result), coefficient_file_text(spec, result));
    EXPECT_EQ(session->result.coefficients, result.coefficients);
    // Not in the file: kept.
    EXPECT_EQ(session->spec.estimated_length, 9);
    // A file read before any design keeps the start-up value of pi.
    EXPECT_EQ(session->pi, STARTUP_PI);
    EXPECT_EQ(captured_row(0, 0), "FILENAME TO READ (KESTA.FLT):");
    // The working label stays up for the evaluation that follows.
    EXPECT_EQ(row(23), "  WORKING");
}

TEST_F(FileStage, ReadALongNameAndADrive) {
    current_design();
    put("ABCDEFGHIJKLMNOPQRST", lowpass_4_quantized_file());
    input({"ABCDEFGHIJKLMNOPQRSTUVWXY"});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(session->spec.sampling_khz, 8.0f);

    current_design();
    put("B/ABC.FLT", lowpass_4_quantized_file());
    input({"B:ABC"});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(session->spec.sampling_khz, 8.0f);
}

class ReadNotFound : public FileStage, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReadNotFound, InvalidFileNameAndTheMainMenu) {
    current_design();
    put("KESTA.FLT", lowpass_4_quantized_file());
    put("A/KESTA.FLT", lowpass_4_quantized_file());
    folder("DIR.FLT");
    const std::string before = design_state();
    input({GetParam(), "X", "NOT READ"});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::NothingRead);
    EXPECT_EQ(captured_row(1, 1), "INVALID FILE NAME : ENTER CR TO CONTINUE");
    EXPECT_EQ(unread(), 1u);
    EXPECT_EQ(design_state(), before);
}

// A name the directory search does not find, one with a lower-case drive
// letter, one whose short name matches KESTA.FLT but that names no file as
// typed, a folder, and a drive without its folder.
INSTANTIATE_TEST_SUITE_P(Names, ReadNotFound,
                         ::testing::Values("NOPE", "a:KESTA.FLT", "kesta.flt", "KESTA.FLTX", "DIR", "C:KESTA.FLT"));

struct Notice {
    const char* first_line;
    const char* text;
};

class ReadOtherKind : public FileStage, public ::testing::WithParamInterface<Notice> {};

TEST_P(ReadOtherKind, CyanNoticeAndTheDesignKept) {
    const Notice& c = GetParam();
    current_design();
    put("KESTA.FLT", std::string(c.first_line) + "\r\n" + lowpass_4_quantized_file());
    const std::string before = design_state();
    input({"", ""});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::NothingRead);
    EXPECT_EQ(design_state(), before);
    const std::string text = c.text;
    EXPECT_EQ(captured_row(1, 1), text.empty() ? "" : " " + text);
    EXPECT_EQ(captured_row(1, 23), " CR TO CONT");
    // The blank before the text is normal, the text cyan, and the normal
    // paint after it covers the rest of the cyan line (all of it when there
    // is no text).
    EXPECT_EQ(attribute(1, 0), 0x0F);
    const int end = 1 + static_cast<int>(text.size());
    for (int col = 1; col < end; ++col) EXPECT_EQ(attribute(1, col), 0x0B) << col;
    EXPECT_EQ(attribute(1, end), 0x0F);
    EXPECT_EQ(attribute(2, 0), 0x0F);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOtherKind,
                         ::testing::Values(Notice{"             1", "THIS IS A RECURSIVE FILTER."},
                                           Notice{"2", "THIS FILTER WAS DESIGNED USING A KAISER WINDOW."},
                                           Notice{"5", ""}));

// Broken files: each is refused with one line naming what is wrong, and the
// design read so far is thrown away.
struct Broken {
    std::string what;
    std::string contents;
    std::string problem;
};

// The hand-written file with line k (from 1) replaced.
std::string with_line(int k, const std::string& text) {
    std::vector<std::string> lines = test::crlf_lines(lowpass_4_quantized_file());
    lines.at(static_cast<std::size_t>(k - 1)) = text;
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

// Its first k lines.
std::string first_lines(int k) {
    const std::vector<std::string> lines = test::crlf_lines(lowpass_4_quantized_file());
    std::string out;
    for (int i = 0; i < k; ++i) out += lines.at(static_cast<std::size_t>(i)) + "\r\n";
    return out;
}

std::vector<Broken> broken_files() {
    return {
        {"empty file", "", "ENDS BEFORE FILE KIND"},
        {"blank lines only", "\r\n   \r\n\r\n", "ENDS BEFORE FILE KIND"},
        {"kind only", first_lines(1), "ENDS BEFORE FILTER LENGTH"},
        {"in the coefficients", first_lines(12) + "\r\n\r\n", "ENDS BEFORE UNQUANTIZED COEFFICIENT 3"},
        {"in the bands", first_lines(22), "ENDS BEFORE BAND EDGE 2"},
        {"after the bands", first_lines(30), "ENDS BEFORE FUNCTION COUNT"},
        {"last item missing", first_lines(39), "ENDS BEFORE EDGE COUNT"},
        {"real kind", with_line(1, "3.0"), "FILE KIND ON LINE 1 IS NOT AN INTEGER"},
        {"length 2", with_line(2, "2"), "FILTER LENGTH OUT OF RANGE"},
        {"length 131", with_line(2, "131"), "FILTER LENGTH OUT OF RANGE"},
        {"negative length", with_line(2, "-4"), "FILTER LENGTH OUT OF RANGE"},
        {"real integer", with_line(4, "-7.5"), "QUANTIZED INTEGER 2 ON LINE 4 IS NOT AN INTEGER"},
        {"integer beyond 32 bits", with_line(6, "2147483648"), "QUANTIZED INTEGER 4 ON LINE 6 IS NOT AN INTEGER"},
        {"letters", with_line(10, "EIGHT"), "SAMPLING FREQUENCY ON LINE 10 IS NOT A NUMBER"},
        {"sampling frequency 0", with_line(10, "0"), "SAMPLING FREQUENCY OUT OF RANGE"},
        {"negative sampling frequency", with_line(10, "-8"), "SAMPLING FREQUENCY OUT OF RANGE"},
        {"not a number", with_line(12, "NaN"), "UNQUANTIZED COEFFICIENT 2 ON LINE 12 IS NOT A NUMBER"},
        {"infinity", with_line(13, "inf"), "UNQUANTIZED COEFFICIENT 3 ON LINE 13 IS NOT A NUMBER"},
        {"beyond single precision", with_line(16, "1E39"), "COEFFICIENT 2 ON LINE 16 IS NOT A NUMBER"},
        {"asterisks", with_line(18, "****************"), "COEFFICIENT 4 ON LINE 18 IS NOT A NUMBER"},
        {"no bands", with_line(19, "0"), "NUMBER OF BANDS OUT OF RANGE"},
        {"11 bands", with_line(19, "11"), "NUMBER OF BANDS OUT OF RANGE"},
        {"type 8", with_line(29, "8"), "FILTER TYPE OUT OF RANGE"},
        {"type 0", with_line(29, "0"), "FILTER TYPE OUT OF RANGE"},
        {"kind 4", with_line(30, "4"), "RESPONSE KIND OUT OF RANGE"},
        {"kind 0", with_line(30, "0"), "RESPONSE KIND OUT OF RANGE"},
        {"half length", with_line(37, "3"), "HALF LENGTH DOES NOT MATCH THE FILTER LENGTH"},
        {"density 0", with_line(39, "0"), "GRID DENSITY OUT OF RANGE"},
        {"density 65", with_line(39, "65"), "GRID DENSITY OUT OF RANGE"},
        {"edge count", with_line(40, "6"), "EDGE COUNT DOES NOT MATCH THE NUMBER OF BANDS"},
    };
}

TEST_F(FileStage, BrokenFilesAreRefusedAndTheDesignKept) {
    for (const Broken& b : broken_files()) {
        SCOPED_TRACE(b.what);
        current_design();
        const std::string before = design_state();
        put("KESTA.FLT", b.contents);
        input({"", "", "NOT READ"});
        EXPECT_EQ(read_coefficient_file(*session), Outcome::NothingRead);
        EXPECT_EQ(design_state(), before);
        EXPECT_EQ(row(1), " FILE KESTA.FLT: " + b.problem);
        EXPECT_EQ(attribute(1, 1), 0x0B);
        EXPECT_EQ(unread(), 1u);
        session->console.io.captured.clear();
    }
}

TEST_F(FileStage, AnEmptyLengthWithoutADesignIsOutOfRange) {
    // Before any design the length is 0: a comma in its place is no length.
    put("KESTA.FLT", with_line(2, ","));
    input({"", ""});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::NothingRead);
    EXPECT_EQ(row(1), " FILE KESTA.FLT: FILTER LENGTH OUT OF RANGE");
}

TEST_F(FileStage, AnEmptyLengthKeepsTheCurrentOne) {
    current_design();
    put("KESTA.FLT", with_line(2, ","));
    input({""});
    EXPECT_EQ(read_coefficient_file(*session), Outcome::Done);
    EXPECT_EQ(session->spec.length, 4);
}

}  // namespace
}  // namespace pmfir
