// Drives, short names, directory search, whole-file reading and writing, the
// in-place first byte, appending and the text line splitter; the printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/printer.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::TempDir;

// Packs a directory key written out as text: eight name characters, then three of extension, both
// padded with blanks and without the point. The argument must hold at least 11 characters, since
// the loop reads that many without looking at the size.
std::array<char, 11> key_of(const std::string& eleven) {
    std::array<char, 11> key{};
    for (std::size_t i = 0; i < 11; ++i) key[i] = eleven[i];
    return key;
}

// The names in a folder, sorted because directory_iterator gives them in no fixed order, so they
// can be compared with a plain list. Names that start with a point are included, so a temporary
// file left behind shows up. Folders are listed by name and not entered.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HostPath, DrivesAndNames) {
    const FileSystem fs{"/work"};
    struct Case {
        std::string name;
        std::string path;
    };
    // The name with a NUL is built with its length of 3, because a string made from the bare
    // literal would end at the NUL and test only the name A.
    const Case cases[] = {
        {"VORL.PAR", "/work/VORL.PAR"},
        {"B:VORL.PAR", "/work/B/VORL.PAR"},
        {"A:X", "/work/A/X"},
        {"E:KESTA.FLT", "/work/E/KESTA.FLT"},
        {"KESTA.FLT      ", "/work/KESTA.FLT"},  // trailing blanks removed
        {"lower.flt", "/work/lower.flt"},      // letters kept as typed
        {"F:X", ""},                           // no such drive
        {"b:VORL.PAR", ""},                    // a lower-case letter is no drive
        {"1:X", ""},
        {"", ""},
        {"    ", ""},
        {"B:", ""},
        {"B:   ", ""},
        {"SUB/X", ""},
        {"../X", ""},
        {"..", ""},
        {std::string("A\0B", 3), ""},
        {"AB:C", ""},
    };
    // The brackets in the message make trailing blanks visible when a case fails.
    for (const Case& c : cases) EXPECT_EQ(host_path(fs, c.name), c.path) << "[" << c.name << "]";
}

// Drive 0 is the root itself and 1 to 5 are the folders A to E below it. Any number outside that
// range gives an empty string, which stands for no folder.
TEST(HostPath, DriveFolders) {
    const FileSystem fs{"root"};
    EXPECT_EQ(drive_folder(fs, 0), "root");
    EXPECT_EQ(drive_folder(fs, 1), "root/A");
    EXPECT_EQ(drive_folder(fs, 5), "root/E");
    EXPECT_EQ(drive_folder(fs, 6), "");
    EXPECT_EQ(drive_folder(fs, -1), "");
    EXPECT_EQ(drive_folder(fs, 34), "");  // what b: decomposes to
}

// The drive number is the character before the colon minus 64, so B gives 66 - 64 = 2, and 0 means
// that no drive was typed. Decomposing does not check the drive: b gives 98 - 64 = 34, which
// drive_folder then turns down. A colon with nothing before it gives -1, which keeps it apart from
// a name without a drive.
TEST(ShortNames, Decomposition) {
    struct Case {
        std::string name;
        int drive;
        std::string key;
    };
    // The name takes up to eight characters, and an extension is read only if a point comes right
    // after them. In KESTAFIL.FLT the ninth character is the point, so FLT follows. In
    // LONGERNAME.TXT it is M, so the key is LONGERNA with a blank extension and TXT is lost.
    const Case cases[] = {
        {"VORL.PAR", 0, "VORL    PAR"},
        {"B:VORL.PAR", 2, "VORL    PAR"},
        {"E:X", 5, "X          "},
        {"b:VORL.PAR", 'b' - 64, "VORL    PAR"},  // no valid drive
        {"KESTAFIL.FLT", 0, "KESTAFILFLT"},    // eight characters, then the point
        {"ABCDEFGH.X", 0, "ABCDEFGHX  "},
        {"LONGERNAME.TXT", 0, "LONGERNA   "},  // a ninth character ends the name
        {"A.TOOLONG", 0, "A       TOO"},     // three extension characters at most
        {"A.B C", 0, "A       B C"},       // whatever they are
        {"NOEXT", 0, "NOEXT      "},
        {"MY FILE.TXT", 0, "MY         "},  // a blank ends the name
        {"lower.flt", 0, "lower   flt"},
        {".PROFILE", 0, "        PRO"},
        {":X", -1, "X          "},
        {"", 0, "           "},
    };
    for (const Case& c : cases) {
        const ShortName sn = decompose_short_name(c.name);
        EXPECT_EQ(sn.drive, c.drive) << c.name;
        // The key is a fixed array with no terminating NUL, so the string is built from its two
        // ends.
        EXPECT_EQ(std::string(sn.key.begin(), sn.key.end()), c.key) << c.name;
    }
    EXPECT_EQ(short_name_key("KESTA.FLT"), key_of("KESTA   FLT"));
}

// An entry on the disk is found by its decomposed key and not by its full name, so a long name can
// match a shorter typed one. The comparison respects case.
TEST(ShortNames, DirectoryMatch) {
    TempDir dir;
    const FileSystem fs{dir.path};
    // The folder B has to be there before B/KESTA.FLT is written into it. C is left out on purpose
    // for the case of a drive without a folder.
    std::filesystem::create_directory(dir.file("B"));
    std::filesystem::create_directory(dir.file("SUBDIR"));
    for (const char* name : {"B/KESTA.FLT", "VORL.PAR", "lower.txt", "ALONGFILENAME.DATA", "ABCDEFGH.XYZW", "odd:name"})
        test::write_file(dir.file(name), "x");

    struct Case {
        int drive;
        std::string typed;
        bool found;
    };
    // ABCDEFGH.XYZW is found as ABCDEFGH.XYZ because the fourth extension character is dropped.
    // ALONGFILENAME.DATA is found as ALONGFIL but not as ALONGFIL.DAT: its ninth character is E,
    // not the point, so its key has a blank extension.
    const Case cases[] = {
        {2, "KESTA.FLT", true},
        {0, "KESTA.FLT", false},     // on drive B only
        {3, "KESTA.FLT", false},     // drive C has no folder
        {0, "VORL.PAR", true},
        {0, "vorl.par", false},      // no case folding
        {0, "lower.txt", true},
        {0, "LOWER.TXT", false},
        {0, "ALONGFIL", true},       // the entry's own name decomposes to ALONGFIL
        {0, "ALONGFIL.DAT", false},
        {0, "ABCDEFGH.XYZ", true},
        {0, "SUBDIR", false},        // folders are not files
        {0, "B", false},
        {0, "name", false},          // a name with a colon cannot be reached
        {6, "VORL.PAR", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directory_has_match(fs, c.drive, short_name_key(c.typed)), c.found)
            << "drive " << c.drive << " " << c.typed;
    }
}

TEST(Files, ReadWriteAndAppend) {
    TempDir dir;
    const std::string path = dir.file("KESTA.FLT");
    std::string contents;
    const FileResult missing = read_whole_file(path, contents);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "No such file or directory");

    ASSERT_TRUE(write_file_replacing(path, "OLD\r\n").ok);
    // The length of 6 counts NEW, the NUL, CR and LF, so the text goes on past the NUL. Writing
    // over the first version also shows that the old contents are replaced and not added to.
    ASSERT_TRUE(write_file_replacing(path, std::string("NEW\0\r\n", 6)).ok);
    ASSERT_TRUE(read_whole_file(path, contents).ok);
    EXPECT_EQ(contents, std::string("NEW\0\r\n", 6));
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"KESTA.FLT"});  // no temporary file left

    const std::string spool = dir.file("PRN");
    // The first append creates the file, the second one adds to its end.
    ASSERT_TRUE(append_to_file(spool, "AB").ok);
    ASSERT_TRUE(append_to_file(spool, "CD").ok);
    EXPECT_EQ(test::read_file(spool), "ABCD");

    EXPECT_FALSE(read_whole_file(dir.path, contents).ok);  // a folder
}

TEST(Files, ReplacingKeepsTheOldFileWhenTheWriteFails) {
    TempDir dir;
    const std::string path = dir.file("KESTA.FLT");
    test::write_file(path, "OLD");
    // The file size limit makes the write of the new contents fail half-way,
    // even for root; in a child process, so that nothing else feels it.
    const pid_t pid = fork();
    // The child leaves through _exit on its only path, so it neither runs the destructor of dir,
    // which the parent still needs, nor goes on with the rest of the tests.
    if (pid == 0) {
        // SIGXFSZ would by default kill the process at the limit. Ignored, it lets the write fail
        // with EFBIG, which is the error text expected below.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const FileResult r = write_file_replacing(path, std::string(100000, 'n'));
        // The child's checks reach the parent only as an exit status: 0 when the write failed with
        // the right error, 1 otherwise.
        _exit(!r.ok && r.error == "File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::read_file(path), "OLD");
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"KESTA.FLT"});
}

TEST(Files, ReplacingInAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: root ignores folder permissions";
    TempDir dir;
    const std::string path = dir.file("KESTA.FLT");
    test::write_file(path, "OLD");
    // Without write permission on the folder no new file can be created in it, so the replacement
    // fails although the old file itself may be written.
    chmod(dir.path.c_str(), 0555);
    const FileResult r = write_file_replacing(path, "NEW");
    // The permission comes back before the checks, so that the temporary folder can be emptied
    // again whatever they find.
    chmod(dir.path.c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Permission denied");
    EXPECT_EQ(test::read_file(path), "OLD");
}

// A is a regular file used as a folder in the path, which the system reports as ENOTDIR. The file
// in the way must keep its contents.
TEST(Files, ReplacingUnderAFileFails) {
    TempDir dir;
    test::write_file(dir.file("A"), "not a folder");
    const FileResult r = write_file_replacing(dir.file("A/KESTA.FLT"), "NEW");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Not a directory");
    EXPECT_EQ(test::read_file(dir.file("A")), "not a folder");
}

// The permission bits together with set-user-ID, set-group-ID and sticky, or 0 when stat fails. It
// follows symbolic links.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Files, AReplacedFileKeepsItsReadAndWriteBitsOnly) {
    TempDir dir;
    const std::string path = dir.file("SELECT.EXE");
    // The mask 0666 drops the execute and special bits: 0755 becomes 0644, 04775 becomes 0664 and
    // 0711 becomes 0600. The 0664 case also shows that the mode is set outright, since a common
    // umask of 022 would leave 0644.
    for (const mode_t before : {mode_t{0755}, mode_t{04775}, mode_t{0600}, mode_t{0711}}) {
        test::write_file(path, "#!/bin/sh\n");
        ASSERT_EQ(chmod(path.c_str(), before), 0);
        ASSERT_TRUE(write_file_replacing(path, "NEW").ok);
        EXPECT_EQ(mode_of(path), before & 0666) << std::oct << before;
        EXPECT_EQ(test::read_file(path), "NEW");
    }
}

TEST(Files, LinksReadOnlyFilesAndDevicesAreNotReplaced) {
    TempDir dir;
    test::write_file(dir.file("TARGET"), "TARGET");
    ASSERT_EQ(symlink("TARGET", dir.file("LINK").c_str()), 0);
    // The target does not exist, so a check that follows links would see no file here and take the
    // name as free. The link itself has to be looked at.
    ASSERT_EQ(symlink("NOWHERE", dir.file("DANGLING").c_str()), 0);
    test::write_file(dir.file("READONLY"), "KEEP");
    ASSERT_EQ(chmod(dir.file("READONLY").c_str(), 0444), 0);
    // Opening a pipe for writing normally waits for a reader, and there is none here, so the kind
    // of file must be settled before any such open.
    ASSERT_EQ(mkfifo(dir.file("FIFO").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* error;
    };
    // Root would be let through by the system: the mode bits decide.
    const Case cases[] = {{"LINK", "is a symbolic link"},
                          {"DANGLING", "is a symbolic link"},
                          {"READONLY", "the file is read-only"},
                          {"FIFO", "not a regular file"}};
    for (const Case& c : cases) {
        const FileResult r = write_file_replacing(dir.file(c.name), "NEW");
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
    EXPECT_EQ(test::read_file(dir.file("TARGET")), "TARGET");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("DANGLING")));
    EXPECT_EQ(test::read_file(dir.file("READONLY")), "KEEP");
    // The full list shows that NOWHERE was not created through the dangling link and that no
    // refusal left a temporary file.
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"DANGLING", "FIFO", "LINK", "READONLY", "TARGET"}));
}

// The fault seam: the n-th operation fails; the old file is whole, no
// temporary is left, and counting without failing finds the operations.
TEST(Files, EveryFailedOperationOfAReplacementKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("KESTA.FLT");
    test::write_file(path, "OLD");
    // Calling with 0 arms no failure and starts the count afresh. The next call returns the number
    // of operations counted since then.
    set_file_fault(0);
    ASSERT_TRUE(write_file_replacing(path, "NEW1").ok);
    const int operations = set_file_fault(0);
    EXPECT_EQ(operations, 6);  // create, mode, write, sync, close, rename
    for (int n = 1; n <= operations; ++n) {
        set_file_fault(n);
        const FileResult r = write_file_replacing(path, "NEW2");
        // A count of exactly n means that the replacement stopped at the failed operation.
        // Removing the temporary file afterwards is not counted, so it cannot be made to fail
        // here.
        EXPECT_EQ(set_file_fault(0), n);
        EXPECT_FALSE(r.ok) << n;
        EXPECT_EQ(r.error, "Input/output error") << n;
        EXPECT_EQ(test::read_file(path), "NEW1") << n;
        EXPECT_EQ(entries(dir.path), std::vector<std::string>{"KESTA.FLT"}) << n;
    }
}

// A set of two files into a folder, with the earlier set's third file
// stale; true when all went well.
bool write_two_pages(const std::string& folder, const std::string& input, FileResult& r) {
    FolderSet set;
    r = begin_folder_set(folder, input, set);
    for (const char* name : {"page-1", "page-2"})
        if (r.ok) r = add_to_folder_set(set, name, std::string("NEW ") + name);
    // This path is also taken when begin_folder_set itself failed, so abandoning must cope with a
    // set that was not begun. It does not touch r, which still holds the first error.
    if (!r.ok) {
        abandon_folder_set(set);
        return false;
    }
    // The list names files of an earlier set to be removed if they are there. A commit that fails
    // is not followed by an abandon, so it has to undo its own moves and clear up after itself.
    r = commit_folder_set(set, {"page-3"});
    return r.ok;
}

// The fault seam on a folder set: any failure, also half-way through the
// move into a folder that is there, leaves the folder as it was (or not
// there at all), and nothing beside it.
TEST(Files, EveryFailedOperationOfAFolderSetLeavesTheFolderAsItWas) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an earlier set in the folder" : "no folder yet");
        TempDir dir;
        const std::string folder = dir.file("pages");
        // Puts the starting state back before each attempt. The file notes belongs to no set and
        // must survive, and each file holds its own name as text, so contents that end up under
        // the wrong name are noticed.
        const auto old_set = [&] {
            std::filesystem::remove_all(folder);
            if (!existing) return;
            std::filesystem::create_directory(folder);
            for (const char* name : {"page-1", "page-2", "page-3", "notes"}) test::write_file(folder + "/" + name, name);
        };
        old_set();
        set_file_fault(0);
        FileResult r;
        ASSERT_TRUE(write_two_pages(folder, "", r)) << r.error;
        const int operations = set_file_fault(0);
        // mkdtemp, 6 for each file; then 2 to move the folder, or for the
        // one there 1 to put the stale file aside and 3 for each file (the
        // old one aside, the mode, the move).
        EXPECT_EQ(operations, 1 + 2 * 6 + (existing ? 1 + 2 * 3 : 2));
        EXPECT_EQ(entries(folder), existing ? (std::vector<std::string>{"notes", "page-1", "page-2"})
                                            : (std::vector<std::string>{"page-1", "page-2"}));
        EXPECT_EQ(test::read_file(folder + "/page-2"), "NEW page-2");
        for (int n = 1; n <= operations; ++n) {
            // The folder is rebuilt before the fault is armed, so that n counts from the first
            // operation of the set itself.
            old_set();
            set_file_fault(n);
            EXPECT_FALSE(write_two_pages(folder, "", r)) << n;
            set_file_fault(0);
            // Looks at the parent folder, where a leftover working folder would appear beside
            // pages. Without an earlier set even pages must be missing.
            EXPECT_EQ(entries(dir.path), existing ? std::vector<std::string>{"pages"} : std::vector<std::string>{})
                << n;
            if (existing) {
                EXPECT_EQ(entries(folder), (std::vector<std::string>{"notes", "page-1", "page-2", "page-3"})) << n;
                for (const char* name : {"page-1", "page-2", "page-3", "notes"})
                    EXPECT_EQ(test::read_file(folder + "/" + name), name) << n;
            }
        }
    }
}

TEST(Files, FolderSetRefusals) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    std::filesystem::create_directory_symlink("real", dir.file("link"));
    test::write_file(dir.file("file"), "a file");
    std::filesystem::create_directory(dir.file("pages"));
    test::write_file(dir.file("pages/page-2"), "the input");
    FileResult r;
    // With a slash at the end the system resolves the link and reports the folder behind it, so
    // the slashes have to be taken off before the link can be recognised.
    for (const char* name : {"link", "link/", "link//"}) {
        EXPECT_FALSE(write_two_pages(dir.file(name), "", r)) << name;
        EXPECT_EQ(r.error, "is a symbolic link") << name;
    }
    EXPECT_FALSE(write_two_pages(dir.file("file"), "", r));
    EXPECT_EQ(r.error, "is not a folder");
    EXPECT_FALSE(write_two_pages("", "", r));
    EXPECT_EQ(r.error, "an empty folder name");
    // The input, under another name, is not replaced by the set.
    ASSERT_EQ(link(dir.file("pages/page-2").c_str(), dir.file("input").c_str()), 0);
    // The two names share no text but are hard links to one file, so only comparing the files
    // themselves finds the match. The error names the page concerned, as several are written in
    // one set.
    EXPECT_FALSE(write_two_pages(dir.file("pages"), dir.file("input"), r));
    EXPECT_EQ(r.error, dir.file("pages") + "/page-2: is the input file itself; not replaced");
    EXPECT_EQ(test::read_file(dir.file("input")), "the input");
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"file", "input", "link", "pages", "real"}));
    // Had the set gone through the link, its pages would have landed here.
    EXPECT_TRUE(entries(dir.file("real")).empty());
}

TEST(Files, OutputFileRefusesAnEmptyNameAndItsInput) {
    TempDir dir;
    test::write_file(dir.file("IN"), "input");
    ASSERT_EQ(symlink("IN", dir.file("alias").c_str()), 0);
    EXPECT_EQ(write_output_file("", "x").error, "an empty file name");
    // The same file under another spelling of its path, so comparing the two names as text would
    // not be enough.
    EXPECT_EQ(write_output_file(dir.file("./IN"), "x", dir.file("IN")).error, "is the input file itself; not replaced");
    ASSERT_EQ(link(dir.file("IN").c_str(), dir.file("hard").c_str()), 0);
    // Here both sides differ from IN: the output is a hard link to it and the input is given
    // through a symbolic link. They still lead to the same file.
    EXPECT_EQ(write_output_file(dir.file("hard"), "x", dir.file("alias")).error,
              "is the input file itself; not replaced");
    EXPECT_EQ(test::read_file(dir.file("IN")), "input");
    // Giving an input does not block the write by itself; a different output file goes through.
    EXPECT_TRUE(write_output_file(dir.file("OUT"), "x", dir.file("IN")).ok);
}

TEST(Files, AFailedAppendIsCutBackToTheLengthBeforeIt) {
    TempDir dir;
    const std::string spool = dir.file("PRN");
    ASSERT_TRUE(append_to_file(spool, "FIRST COPY\f").ok);
    // When the sync or the close fails, at n = 3 or 4, all 5000 bytes are already in the file, so
    // keeping the old text takes a cut back to its 11 bytes and not just an early stop.
    for (int n = 1; n <= 4; ++n) {  // open, write, sync, close
        set_file_fault(n);
        EXPECT_FALSE(append_to_file(spool, std::string(5000, 'x')).ok) << n;
        set_file_fault(0);
        EXPECT_EQ(test::read_file(spool), "FIRST COPY\f") << n;
    }
    // A real limit: the file size limit stops the copy half-way, in a child
    // process so that nothing else feels it.
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // The file already holds 11 bytes, so 1013 of the 5000 fit before the limit of 1024 is
        // reached. The cut therefore has a real partial copy to remove.
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const FileResult r = append_to_file(spool, std::string(5000, 'y'));
        _exit(!r.ok && r.error == "File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(test::read_file(spool), "FIRST COPY\f");
    // The next copy starts right after the first, with no gap or remains of the failed ones in
    // between.
    ASSERT_TRUE(append_to_file(spool, "NEXT").ok);
    EXPECT_EQ(test::read_file(spool), "FIRST COPY\fNEXT");
}

TEST(Files, OverwriteFirstByteInPlace) {
    TempDir dir;
    const std::string path = dir.file("VORL.PAR");
    test::write_file(path, "1\r\nTITLE\r\n\x1a");
    // Only one byte changes: the length, the line ends and the final Ctrl-Z stay as they were.
    ASSERT_TRUE(overwrite_first_byte(path, '0').ok);
    EXPECT_EQ(test::read_file(path), "0\r\nTITLE\r\n\x1a");

    const FileResult missing = overwrite_first_byte(dir.file("NONE"), '1');
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(test::file_exists(dir.file("NONE")));  // not created
}

// The text of a copy is held in the stream between open_printer and close_printer, and reaches PRN
// only at the close, so a copy still in progress leaves no part of itself in the file.
TEST(Printer, EachCopyIsAppendedInOnePieceAtClose) {
    TempDir dir;
    const FileSystem fs{dir.path};
    PrinterStream printer;
    printer_write(printer, "lost");  // closed: nothing goes anywhere
    ASSERT_TRUE(open_printer(fs, printer).ok);
    printer_write(printer, "REPORT\r\n");
    printer_write(printer, "\f");
    EXPECT_EQ(test::read_file(dir.file("PRN")), "");  // nothing until the copy ends
    ASSERT_TRUE(close_printer(printer).ok);
    EXPECT_EQ(test::read_file(dir.file("PRN")), "REPORT\r\n\f");

    // Opening again must keep the copies already in PRN, and the stream must start empty, or
    // REPORT would be appended a second time.
    ASSERT_TRUE(open_printer(fs, printer).ok);
    printer_write(printer, "PLOT");
    ASSERT_TRUE(close_printer(printer).ok);
    EXPECT_EQ(test::read_file(dir.file("PRN")), "REPORT\r\n\fPLOT");
    EXPECT_TRUE(close_printer(printer).ok);  // closing again adds nothing
    EXPECT_EQ(test::read_file(dir.file("PRN")), "REPORT\r\n\fPLOT");
}

// The error comes at the opening, before any text has been collected, and not first at the close.
// The stream stays closed.
TEST(Printer, OpenFailsWhenPrnCannotBeOpened) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("PRN"));
    PrinterStream printer;
    const FileResult r = open_printer(FileSystem{dir.path}, printer);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Is a directory");
    EXPECT_FALSE(printer.is_open);
}

}  // namespace
}  // namespace pmfir
