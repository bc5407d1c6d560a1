// The package link: the parameter file, the running flag, HI.BAT and the
// drive questions, on a session in a scratch folder.
#include "files/package_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "support/support.h"

namespace pmfir {
namespace {

using test::TempDir;

const std::string& PARAMETERS = test::DEFAULT_PARAMETER_FILE;

// Works in both directions: a text shorter than width gets trailing blanks, a longer one is cut.
// The argument is a copy, so the caller's string stays as it was.
std::string padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// A session whose current drive is a scratch folder, reading scripted input.
struct Link : ::testing::Test {
    // Declared before session, so it is built first and destroyed last: the path that session's
    // file root is set to belongs to an object that outlives the session.
    TempDir dir;
    std::unique_ptr<Session> session = std::make_unique<Session>();

    // Names without a drive are looked up in this root itself; drive B is its subfolder B, and so
    // on. A test therefore puts a file on a drive by writing "B/NAME".
    Link() { session->files.root = dir.path; }

    // The parent folder is created first, so putting "B/VORL.PAR" also brings drive B into being.
    // A drive without files has no folder at all.
    void put(const std::string& name, const std::string& contents) const {
        const std::filesystem::path p = dir.file(name);
        std::filesystem::create_directories(p.parent_path());
        test::write_file(p.string(), contents);
    }
    std::string read(const std::string& name) const { return test::read_file(dir.file(name)); }
    bool has(const std::string& name) const { return test::file_exists(dir.file(name)); }
    // Replaces the whole script and goes back to its start, so script_pos afterwards counts the
    // answers taken since this call. An empty list makes the first question run into the end of
    // input.
    void input(std::vector<std::string> lines) {
        session->console.io.script = std::move(lines);
        session->console.io.script_pos = 0;
    }
    // Trailing blanks are cut. On a blank row find_last_not_of gives npos, and npos + 1 wraps to
    // 0, so the result is the empty string.
    std::string row(int r) const {
        std::string out;
        for (int c = 0; c < SCREEN_COLS; ++c) out.push_back(static_cast<char>(session->console.screen.text.at(r, c).ch));
        return out.substr(0, out.find_last_not_of(' ') + 1);
    }
    // Counts rows, not occurrences: each comparison adds 0 or 1, so a row holding the text twice
    // still counts once.
    int rows_reading(const std::string& text) const {
        int n = 0;
        for (int r = 0; r < SCREEN_ROWS; ++r) n += row(r).find(text) != std::string::npos;
        return n;
    }
};

// ---------------------------------------------------------------------------
// Short names

// A typed name against the entries of a folder: found (0) or not (-1).
struct Lookup {
    const char* typed;
    const char* entry;  // file of the scratch folder ("B/X" is X on drive B)
    int found;
};

class FileExists : public ::testing::TestWithParam<Lookup> {};

// The folder holds one entry only, so a result of 0 can come from nothing but that entry. The
// typed name is reduced to a key of up to eight name and three extension characters before it is
// compared.
TEST_P(FileExists, ShortNameKeysOfTheDrivesFolder) {
    const Lookup& c = GetParam();
    TempDir dir;
    const std::filesystem::path p = dir.file(c.entry);
    std::filesystem::create_directories(p.parent_path());
    test::write_file(p.string(), "");
    FileSystem fs;
    fs.root = dir.path;
    EXPECT_EQ(file_exists(fs, c.typed), c.found) << c.typed << " / " << c.entry;
}

// Whatever ends the name early also drops the extension: "ABCDEFGHIJ.TXT" stops at the ninth
// character, so its key is ABCDEFGH without .TXT, and "A B.TXT" becomes A, which matches the entry
// A but not A.TXT. An unusable drive such as F: or b: is not ignored either; the lookup fails
// instead of falling back to the current folder.
INSTANTIATE_TEST_SUITE_P(
    Names, FileExists,
    ::testing::Values(Lookup{"VORL.PAR", "VORL.PAR", 0},
                      Lookup{"VORL.PAR                                ", "VORL.PAR", 0},
                      Lookup{"vorl.par", "VORL.PAR", -1},  // letters as typed
                      Lookup{"VORL.PARX", "VORL.PAR", 0},   // three extension characters count
                      Lookup{"B:SEL.EXE", "B/SEL.EXE", 0},
                      Lookup{"E:SEL.EXE", "E/SEL.EXE", 0},
                      Lookup{"b:SEL.EXE", "B/SEL.EXE", -1},  // a lower-case drive is no drive
                      Lookup{"SEL.EXE", "B/SEL.EXE", -1},
                      Lookup{"B:SEL.EXE", "SEL.EXE", -1},
                      Lookup{"C:SEL.EXE", "B/SEL.EXE", -1},
                      Lookup{"F:SEL.EXE", "SEL.EXE", -1},
                      Lookup{"A:B:SEL.EXE", "B/SEL.EXE", 0},  // the last colon names the drive
                      Lookup{"ABCDEFGHIJ.TXT", "ABCDEFGH", 0},  // a ninth character ends the name
                      Lookup{"ABCDEFGH.TXT", "ABCDEFGH.TXT", 0},
                      Lookup{"AB.CDEF", "AB.CDE", 0},
                      Lookup{"A B.TXT", "A", 0},  // a blank ends the name
                      Lookup{"A B.TXT", "A.TXT", -1},
                      Lookup{"my.flt", "my.flt", 0},
                      Lookup{"my.flt", "MY.FLT", -1}));

// Here both files are present at once, which shows that the drives are kept apart: neither file is
// found through the other's drive, and the blanks of a 40-character field do not count.
TEST_F(Link, FileExistsComparesKeysAsTyped) {
    put("VORL.PAR", PARAMETERS);
    put("B/SEL.EXE", "");
    EXPECT_EQ(file_exists(session->files, "VORL.PAR"), 0);
    EXPECT_EQ(file_exists(session->files, padded("VORL.PAR", 40)), 0);
    EXPECT_EQ(file_exists(session->files, "VORL.PARX"), 0);  // the key keeps three extension characters
    EXPECT_EQ(file_exists(session->files, "vorl.par"), -1);
    EXPECT_EQ(file_exists(session->files, "B:SEL.EXE"), 0);
    EXPECT_EQ(file_exists(session->files, "b:SEL.EXE"), -1);
    EXPECT_EQ(file_exists(session->files, "SEL.EXE"), -1);
    EXPECT_EQ(file_exists(session->files, "C:SEL.EXE"), -1);  // no folder C
    EXPECT_EQ(file_exists(session->files, "F:VORL.PAR"), -1);
    EXPECT_EQ(file_exists(session->files, "B:VORL.PAR"), -1);
}

// The name ends before the backslash, which is not copied, and the result is filled to 40
// characters. The two characters of the prefix count towards the 40, so of 40 N's only 38 remain.
TEST(PrefixDrive, FortyCharactersUpToTheBackslash) {
    EXPECT_EQ(prefix_drive('B', "VORL.PAR\\"), padded("B:VORL.PAR", 40));
    EXPECT_EQ(prefix_drive('C', "SEL.EXE"), padded("C:SEL.EXE", 40));
    const std::string long_name(40, 'N');
    EXPECT_EQ(prefix_drive('A', long_name), "A:" + std::string(38, 'N'));
}

// ---------------------------------------------------------------------------
// The drive question

struct DriveAnswers {
    std::vector<std::string> lines;
    char letter;
    int repeats;  // "ONLY PLEASE" prompts shown
};

class AskDrive : public ::testing::TestWithParam<DriveAnswers> {};

// The first character alone decides, in either case, and the letter comes back as a capital: "bx"
// gives B, while " b" is refused for its leading blank.
TEST_P(AskDrive, RepeatsUntilALetterAToE) {
    const DriveAnswers& c = GetParam();
    auto session = std::make_unique<Session>();
    session->console.io.script = c.lines;
    EXPECT_EQ(ask_drive_letter(session->console), c.letter);
    EXPECT_FALSE(session->console.end_of_input);
    // Every scripted line was taken and end_of_input is still false, so asking stopped exactly at
    // the accepted answer.
    EXPECT_EQ(session->console.io.script_pos, c.lines.size());
    int shown = 0;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        std::string text;
        for (int col = 0; col < SCREEN_COLS; ++col) text.push_back(static_cast<char>(session->console.screen.text.at(r, col).ch));
        // rfind with position 0 tests whether the row starts with the prompt. Comparing the whole
        // row would fail, because the answer stands behind the prompt on the same row.
        if (text.rfind("   A,B,C,D,E ONLY PLEASE :", 0) == 0) ++shown;
    }
    EXPECT_EQ(shown, c.repeats);
}

// The last case refuses three answers before E: a leading blank, "@", which comes just before A in
// ASCII, and "f", which comes just after e.
INSTANTIATE_TEST_SUITE_P(Answers, AskDrive,
                         ::testing::Values(DriveAnswers{{"b"}, 'B', 0}, DriveAnswers{{"E"}, 'E', 0},
                                           DriveAnswers{{"bx"}, 'B', 0}, DriveAnswers{{"F", "a"}, 'A', 1},
                                           DriveAnswers{{"3", "c"}, 'C', 1}, DriveAnswers{{"", "d"}, 'D', 1},
                                           DriveAnswers{{" b", "@", "f", "E"}, 'E', 3}));

TEST(AskDrive, RepeatPromptStandsOnAFreshLineWithTheAnswerAfterIt) {
    auto session = std::make_unique<Session>();
    session->console.io.script = {"F", "b"};
    ask_drive_letter(session->console);
    const TextScreen& t = session->console.screen.text;
    std::string r1;
    // The prompt takes columns 0 to 25, the answer column 26, and column 27 is still blank, hence
    // 28 columns. The screen shows the answer as typed, in lower case, although the function
    // returns a capital.
    for (int col = 0; col < 28; ++col) r1.push_back(static_cast<char>(t.at(1, col).ch));
    EXPECT_EQ(r1, "   A,B,C,D,E ONLY PLEASE :b ");
}

TEST(AskDrive, EndOfInputStopsAsking) {
    auto session = std::make_unique<Session>();
    session->console.io.script = {"x"};
    // "x" is refused and the script is then used up. A letter of 0 means no drive was given, so
    // callers must check for it before building a name.
    EXPECT_EQ(ask_drive_letter(session->console), 0);
    EXPECT_TRUE(session->console.end_of_input);
}

// ---------------------------------------------------------------------------
// The parameter file

TEST_F(Link, StartReadsTheSettingsMarksTheFileAndLeadsBackToTheSelection) {
    const std::string rest = "\r\nSHORT TITLE\r\n2\r\n1\r\nSELECT.EXE\r\nPMFIR.EXE\r\nTHREE\r\n\r\nA NAME LONGER THAN TWENTY\r\n";
    put("VORL.PAR", "0" + rest);
    put("SELECT.EXE", "");
    input({});
    ASSERT_TRUE(start_package_link(*session)) << session->fatal_message;
    EXPECT_EQ(read("VORL.PAR"), "1" + rest);
    EXPECT_EQ(read("HI.BAT"), padded("SELECT.EXE", 40) + "\r\nHI.BAT\r\n");

    const Settings& s = session->settings;
    EXPECT_EQ(s.title, padded("SHORT TITLE", 40));
    EXPECT_EQ(s.printer_type, 2);  // line 3 replaces line 1
    EXPECT_EQ(s.display_type, 1);
    EXPECT_EQ(session->console.display_type, 1);
    EXPECT_EQ(s.program_names[1], padded("SELECT.EXE", 20));
    EXPECT_EQ(s.program_names[2], padded("PMFIR.EXE", 20));
    EXPECT_EQ(s.program_names[3], padded("THREE", 20));
    EXPECT_EQ(s.program_names[4], std::string(20, ' '));
    EXPECT_EQ(s.program_names[5], "A NAME LONGER THAN T");
    EXPECT_EQ(session->console.io.script_pos, 0u);  // nothing asked
    // The text screen is set up: black-and-white display, rows cleared.
    EXPECT_EQ(session->console.screen.video_mode, VIDEO_MODE_TEXT_BW);
}

TEST_F(Link, ReaderAcceptsLfLinesAFinalCtrlZAndNumbersWithText) {
    // The flag is already 1 here, and the start still succeeds. A number ends at a blank or comma,
    // so "-1 none" reads as -1 and "2,colour" as 2. The last line has no line end, and the Ctrl-Z
    // behind W does not become part of the name.
    put("VORL.PAR", "1\nA TITLE OF MORE THAN FORTY CHARACTERS, CUT OFF HERE\n-1 none\n2,colour\nSELECT.EXE\nX\nY\nZ\nW\x1a");
    put("SELECT.EXE", "");
    ASSERT_TRUE(start_package_link(*session)) << session->fatal_message;
    EXPECT_EQ(session->settings.title, "A TITLE OF MORE THAN FORTY CHARACTERS, C");
    EXPECT_EQ(session->settings.printer_type, PRINTER_NONE);
    EXPECT_EQ(session->settings.display_type, DISPLAY_COLOUR);
    EXPECT_EQ(session->settings.program_names[5], padded("W", 20));
    EXPECT_EQ(read("VORL.PAR")[0], '1');
}

TEST(ParameterFile, AnEmptyItemKeepsTheFieldAsItWas) {
    Settings s;
    std::string error;
    ASSERT_TRUE(parse_parameter_file("1\r\nT\r\n,\r\n/\r\nA\r\nB\r\nC\r\nD\r\nE\r\n", s, error)) << error;
    EXPECT_EQ(s.printer_type, 1);  // from line 1
    EXPECT_EQ(s.display_type, 0);  // never set
}

struct BadParameters {
    // Becomes part of the test's name through the lambda at the end of the instantiation, so it
    // must be unique and made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::string contents;
    // A piece of text that the fatal message must contain, besides the file's name.
    const char* reason;
};

// Link is already a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class FatalParameterFile : public Link, public ::testing::WithParamInterface<BadParameters> {};

TEST_P(FatalParameterFile, StopsBeforeAnythingIsWritten) {
    const BadParameters& c = GetParam();
    put("VORL.PAR", c.contents);
    // The program is present, so the failure can come only from the parameter file and not from a
    // question about SELECT.EXE.
    put("SELECT.EXE", "");
    EXPECT_FALSE(start_package_link(*session));
    EXPECT_EQ(session->exit_status, EXIT_STATUS_FILE_ERROR);
    // Tells a file error from running out of answers: the latter sets end_of_input and leaves
    // fatal_message empty.
    EXPECT_FALSE(session->console.end_of_input);
    EXPECT_NE(session->fatal_message.find("VORL.PAR"), std::string::npos) << session->fatal_message;
    EXPECT_NE(session->fatal_message.find(c.reason), std::string::npos) << session->fatal_message;
    EXPECT_EQ(session->fatal_message.find('\n'), std::string::npos);
    EXPECT_EQ(read("VORL.PAR"), c.contents);
    EXPECT_FALSE(has("HI.BAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, FatalParameterFile,
    ::testing::Values(
        BadParameters{"Empty", "", "empty"}, BadParameters{"OnlyCtrlZ", "\x1a", "empty"},
        BadParameters{"EightLines", "0\r\nT\r\n1\r\n2\r\nA\r\nB\r\nC\r\nD\r\n", "ends after line 8"},
        BadParameters{"TwoLines", "0\r\nT", "ends after line 2"},
        BadParameters{"LetterOnLine1", "X\r\nT\r\n1\r\n2\r\nA\r\nB\r\nC\r\nD\r\nE\r\n", "line 1"},
        BadParameters{"BlankLine1", "   \r\nT\r\n1\r\n2\r\nA\r\nB\r\nC\r\nD\r\nE\r\n", "line 1"},
        BadParameters{"WordOnLine3", "0\r\nT\r\none\r\n2\r\nA\r\nB\r\nC\r\nD\r\nE\r\n", "line 3"},
        BadParameters{"RealOnLine4", "0\r\nT\r\n1\r\n2.5\r\nA\r\nB\r\nC\r\nD\r\nE\r\n", "line 4"},
        BadParameters{"EmptyLine4", "0\r\nT\r\n1\r\n\r\nA\r\nB\r\nC\r\nD\r\nE\r\n", "line 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// The effective user decides what file permissions allow, and root passes them, so the chmod calls
// below would not cause the failures these tests wait for.
bool running_as_root() { return geteuid() == 0; }

TEST_F(Link, ReadOnlyParameterFileIsFatalAndStaysUnchanged) {
    if (running_as_root()) GTEST_SKIP() << "running as root: permissions do not bind root";
    put("VORL.PAR", PARAMETERS);
    put("SELECT.EXE", "");
    // Reading is still allowed, so the settings can be read; it is writing the flag that has to
    // fail.
    ASSERT_EQ(chmod(dir.file("VORL.PAR").c_str(), 0444), 0);
    EXPECT_FALSE(start_package_link(*session));
    EXPECT_EQ(session->exit_status, EXIT_STATUS_FILE_ERROR);
    EXPECT_NE(session->fatal_message.find("VORL.PAR"), std::string::npos);
    EXPECT_EQ(read("VORL.PAR"), PARAMETERS);
}

TEST_F(Link, ReadOnlyWorkingDirectoryIsFatalAndNothingIsWritten) {
    if (running_as_root()) GTEST_SKIP() << "running as root: permissions do not bind root";
    put("VORL.PAR", PARAMETERS);
    put("SELECT.EXE", "");
    // The folder can be listed and read, but no file can be created in it. VORL.PAR itself stays
    // writable, so finding it unchanged shows that a failure on HI.BAT leaves the running flag
    // unset.
    ASSERT_EQ(chmod(dir.path.c_str(), 0555), 0);
    const bool started = start_package_link(*session);
    // The rights come back before the first check: removing files from a folder needs write
    // permission on it, and a failing check must not leave it locked.
    chmod(dir.path.c_str(), 0755);
    EXPECT_FALSE(started);
    EXPECT_EQ(session->exit_status, EXIT_STATUS_FILE_ERROR);
    EXPECT_NE(session->fatal_message.find("HI.BAT"), std::string::npos) << session->fatal_message;
    EXPECT_EQ(read("VORL.PAR"), PARAMETERS);
    // The two entries are VORL.PAR and SELECT.EXE. The empty braces stand for a default-built
    // directory_iterator, which is the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);  // no stray temporary
}

TEST_F(Link, UnreadableParameterFileIsFatal) {
    if (running_as_root()) GTEST_SKIP() << "running as root: permissions do not bind root";
    put("VORL.PAR", PARAMETERS);
    // Write permission only: the name is still found in the folder, but opening it for reading
    // fails. That is fatal at once; a repeated question would instead have ended in end_of_input,
    // since the script is empty.
    ASSERT_EQ(chmod(dir.file("VORL.PAR").c_str(), 0200), 0);
    EXPECT_FALSE(start_package_link(*session));
    EXPECT_EQ(session->exit_status, EXIT_STATUS_FILE_ERROR);
    EXPECT_NE(session->fatal_message.find("VORL.PAR"), std::string::npos);
    EXPECT_FALSE(has("HI.BAT"));
}

// ---------------------------------------------------------------------------
// Locating the parameter file

TEST_F(Link, ParameterFileOnDriveBIsAskedForAndMarkedThere) {
    // The current folder has no VORL.PAR, so exactly one question is needed. SELECT.EXE lies in
    // the current folder and needs none.
    put("B/VORL.PAR", PARAMETERS);
    put("SELECT.EXE", "");
    input({"b"});
    ASSERT_TRUE(start_package_link(*session)) << session->fatal_message;
    EXPECT_EQ(read("B/VORL.PAR")[0], '1');
    // The flag is set in the file on drive B; no copy appears on the current drive.
    EXPECT_FALSE(has("VORL.PAR"));
    EXPECT_EQ(session->settings.title, padded("QUENBROOK FILTER DESIGN PACKAGE", 40));
}

TEST_F(Link, QuestionLayoutAndEndOfInputWhileAsking) {
    put("SELECT.EXE", "");
    input({});
    EXPECT_FALSE(start_package_link(*session));
    EXPECT_TRUE(session->console.end_of_input);
    // Running out of input is not a file error, so there is no message to report.
    EXPECT_TRUE(session->fatal_message.empty());
    // Two empty lines, then the question with the cursor after it.
    EXPECT_EQ(row(0), "");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "  DISK LOCATION OF VORL.PAR (A,B,C,D,E) ?");
    EXPECT_EQ(session->console.screen.text.row, 2);
    // The question fills columns 0 to 40, and one blank follows the question mark, which row()
    // trims away. The answer therefore starts in column 42.
    EXPECT_EQ(session->console.screen.text.col, 42);
    EXPECT_FALSE(has("HI.BAT"));
}

TEST_F(Link, AMatchThatDoesNotNameTheFileIsAskedForAgain) {
    // VORL.PAR on drive C only as a folder: the key matches, the file is not there.
    std::filesystem::create_directories(dir.file("C/VORL.PAR"));
    put("B/VORL.PAR", PARAMETERS);
    put("SELECT.EXE", "");
    // "c" passes the name lookup but cannot be opened as a file, so the question comes again and
    // "b" settles it. Both answers must be used up.
    input({"c", "b"});
    ASSERT_TRUE(start_package_link(*session)) << session->fatal_message;
    EXPECT_EQ(session->console.io.script_pos, 2u);
    EXPECT_EQ(read("B/VORL.PAR")[0], '1');
}

// ---------------------------------------------------------------------------
// Leaving and HI.BAT

TEST_F(Link, LeavingClearsTheFlagAndWritesTheBatchForTheMode) {
    put("VORL.PAR", PARAMETERS);
    put("SELECT.EXE", "");
    ASSERT_TRUE(start_package_link(*session));
    ASSERT_TRUE(leave_program(*session, BATCH_QUIT));
    EXPECT_EQ(read("VORL.PAR"), PARAMETERS);  // back to 0, every other byte as it was
    EXPECT_EQ(read("HI.BAT"), "       \r\n");

    // Leaving a second time works although the flag is already 0; only the batch changes, now
    // naming the selection program again.
    ASSERT_TRUE(leave_program(*session, BATCH_RETURN_TO_SELECTION));
    EXPECT_EQ(read("HI.BAT"), padded("SELECT.EXE", 40) + "\r\nHI.BAT\r\n");
}

TEST_F(Link, LeavingAsksForTheParameterFileAgain) {
    put("B/VORL.PAR", PARAMETERS);
    put("SELECT.EXE", "");
    // One answer for the start and one for leaving: the drive given at the start is not
    // remembered.
    input({"B", "b"});
    ASSERT_TRUE(start_package_link(*session));
    ASSERT_TRUE(leave_program(*session, BATCH_QUIT));
    EXPECT_EQ(session->console.io.script_pos, 2u);
    EXPECT_EQ(read("B/VORL.PAR")[0], '0');
}

TEST_F(Link, LeavingStopsAtEndOfInputWithoutWriting) {
    put("B/VORL.PAR", PARAMETERS);
    put("SELECT.EXE", "");
    input({"B"});
    ASSERT_TRUE(start_package_link(*session));
    // The start has already written this batch. Leaving must find the parameter file before it
    // touches anything, so without an answer both the batch and the flag, still 1, stay as they
    // were.
    const std::string batch = read("HI.BAT");
    EXPECT_FALSE(leave_program(*session, BATCH_QUIT));
    EXPECT_TRUE(session->console.end_of_input);
    EXPECT_EQ(read("B/VORL.PAR")[0], '1');
    EXPECT_EQ(read("HI.BAT"), batch);
}

struct ProgramLookup {
    const char* name;          // program_names 1
    std::vector<const char*> files;  // files of the folder
    // Replies to the drive question, in order. The test requires all of them to be used, so an
    // empty list also states that nothing is asked.
    std::vector<std::string> answers;
    const char* line1;         // HI.BAT line 1, trailing blanks removed
};

class ProgramName : public Link, public ::testing::WithParamInterface<ProgramLookup> {};

// Calls the batch writer directly, without a start, so the program name is set by hand in the
// 20-character form the settings hold.
TEST_P(ProgramName, DrivePrefixFallbackAndQuestion) {
    const ProgramLookup& c = GetParam();
    for (const char* f : c.files) put(f, "");
    session->settings.program_names[1] = padded(c.name, 20);
    input(c.answers);
    ASSERT_TRUE(write_next_program_batch(*session, BATCH_RETURN_TO_SELECTION));
    EXPECT_EQ(read("HI.BAT"), padded(c.line1, 40) + "\r\nHI.BAT\r\n");
    EXPECT_EQ(session->console.io.script_pos, c.answers.size());
}

// The name is tried as it stands, then without its drive, and only then is a drive asked for. With
// SEL.EXE only on D, "B:SEL.EXE" fails both ways; "x" is no drive letter, "A" is one but has no
// such file, and "d" gives D:SEL.EXE, the new letter replacing the old prefix.
INSTANTIATE_TEST_SUITE_P(
    Names, ProgramName,
    ::testing::Values(ProgramLookup{"SELECT.EXE", {"SELECT.EXE"}, {}, "SELECT.EXE"},
                      ProgramLookup{"B:SEL.EXE", {"SEL.EXE"}, {}, "SEL.EXE"},
                      ProgramLookup{"B:SEL.EXE", {"B/SEL.EXE", "SEL.EXE"}, {}, "B:SEL.EXE"},
                      ProgramLookup{"SEL.EXE", {"C/SEL.EXE"}, {"c"}, "C:SEL.EXE"},
                      ProgramLookup{"B:SEL.EXE", {"D/SEL.EXE"}, {"x", "A", "d"}, "D:SEL.EXE"},
                      // Found by the short name alone: no question, the name as it stands.
                      ProgramLookup{"SEL.EXEX", {"SEL.EXE"}, {}, "SEL.EXEX"},
                      ProgramLookup{"SELECTXYZ", {"SELECTXY"}, {}, "SELECTXYZ"},
                      ProgramLookup{"SELECT extra", {"SELECT"}, {}, "SELECT extra"},
                      ProgramLookup{"B:SEL.EXEX", {"B/SEL.EXE"}, {}, "B:SEL.EXEX"}));

// Unlike file_exists, this comparison ignores upper and lower case as well as the drive. Each
// program name owns its .EXE form and the form with an empty extension, even when the setting has
// no extension (TOOL) or names a drive (B:PMFIR.EXE). Other extensions stay free, so TOOL.FLT can
// be used for a coefficient file.
TEST(PackageFileNames, TheNamesThePackageOwns) {
    Settings settings;
    settings.program_names[1] = "SELECT.EXE          ";
    settings.program_names[2] = "B:PMFIR.EXE         ";
    settings.program_names[3] = "TOOL                ";
    struct Case {
        const char* name;
        bool owned;
    };
    const Case cases[] = {
        {"VORL.PAR", true},   {"vorl.par", true},    {"B:VORL.PAR", true}, {"VORL.PARX", true},
        {"HI.BAT", true},     {"Hi.Bat", true},      {"LAST.NAM", true},   {"PRN", true},
        {"prn.", true},       {"SELECT.EXE", true},  {"select.exe", true}, {"SELECT.", true},
        {"PMFIR.EXE", true},  {"C:PMFIR.EXE", true}, {"PMFIR.", true},     {"TOOL.EXE", true},
        {"TOOL.", true},      {"TOOL.FLT", false},   {"SELECT.FLT", false}, {"PMFIR.FLT", false},
        {"KESTA.FLT", false}, {"VORL.FLT", false},   {"HI.BAK", false},    {"PRN.FLT", false},
        {"LAST.FLT", false},  {"SELECTED.EXE", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_package_file_name(settings, c.name), c.owned) << c.name;
    // Blank program names own nothing.
    EXPECT_FALSE(is_package_file_name(Settings{}, "        ."));
}

TEST_F(Link, ProgramQuestionNamesTheProgram) {
    // The name is stored with 13 blanks behind it, and the question must show it without them.
    session->settings.program_names[1] = padded("SEL.EXE", 20);
    input({});
    EXPECT_FALSE(write_next_program_batch(*session, BATCH_RETURN_TO_SELECTION));
    EXPECT_TRUE(session->console.end_of_input);
    EXPECT_EQ(rows_reading("  DISK LOCATION OF SEL.EXE (A,B,C,D,E) ?"), 1);
    EXPECT_EQ(row(2), "  DISK LOCATION OF SEL.EXE (A,B,C,D,E) ?");
    EXPECT_FALSE(has("HI.BAT"));
}

TEST_F(Link, QuitBatchNeedsNoProgram) {
    // The folder is empty and no answers are scripted, so any search for a program would make this
    // call fail.
    ASSERT_TRUE(write_next_program_batch(*session, BATCH_QUIT));
    EXPECT_EQ(read("HI.BAT"), "       \r\n");
}

TEST_F(Link, BatchReplacesAnOldOne) {
    // The old file is much longer than the new 9-byte text, so writing over it without cutting it
    // would leave x's behind the new line.
    put("HI.BAT", std::string(500, 'x'));
    ASSERT_TRUE(write_next_program_batch(*session, BATCH_QUIT));
    EXPECT_EQ(read("HI.BAT"), "       \r\n");
}

}  // namespace
}  // namespace pmfir
