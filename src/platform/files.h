// Drives, file names and files of the PC, realised in a working directory:
// the current drive is the working directory itself, drive letters A to E
// name its subfolders A, B, C, D and E.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pmfir {

struct FileSystem {
    std::string root = ".";  // the working directory of this run
};

// The host path of a program file name: an optional drive prefix "X:" (upper
// case A to E) and the rest of the name, trailing blanks removed.
// "B:VORL.PAR" -> root/B/VORL.PAR, "VORL.PAR" -> root/VORL.PAR. Returns an
// empty string when the name cannot name a file here (an invalid drive, an
// empty name, "." or "..", a path separator, a NUL or a colon other than the
// drive's in the name).
std::string host_path(const FileSystem& fs, std::string_view name);

// The folder of a drive: 0 the current drive (root), 1..5 the drives A..E;
// an empty string for any other drive number.
std::string drive_folder(const FileSystem& fs, int drive);

// A name taken apart the way the PC's directory search sees it: the drive
// (0 the current drive, 1..5 for A..E; any other number is no drive here) and
// the 11-character key, 8 name and 3 extension characters, blank-filled.
struct ShortName {
    int drive = 0;
    std::array<char, 11> key{};
};

// Takes a typed name apart: characters are copied into the name part up to a
// blank, a point or a colon, or eight of them; a colon makes the character
// before it the drive (its code minus 64) and starts the name part afresh
// after it; a point (also right after eight copied characters) makes the
// three characters after it, whatever they are, the extension. Anything else
// ends the name. Letters are kept as typed.
ShortName decompose_short_name(std::string_view name);

// Splits a directory entry's own name into the 11-character key of the
// short-name decomposition (8 name characters, 3 extension characters,
// blank-filled).
std::array<char, 11> short_name_key(std::string_view entry_name);

// True when the folder of the drive holds an entry whose key equals key
// (exact comparison, no case folding). Folders and entries whose names hold a
// colon (no program name can reach them) never match.
bool directory_has_match(const FileSystem& fs, int drive, const std::array<char, 11>& key);

struct FileResult {
    bool ok = false;
    std::string error;  // what went wrong, in plain words, when !ok
};

// The largest text file of the program (parameter and coefficient files).
constexpr std::size_t TEXT_FILE_LIMIT = std::size_t{1} << 20;

// Reads a whole file. Only a regular file of at most max_bytes is read: a
// named pipe, a device or anything larger is refused at once.
FileResult read_whole_file(const std::string& path, std::string& contents, std::size_t max_bytes = TEXT_FILE_LIMIT);

// Writes a whole file through a temporary file in the same folder, renamed
// over the target when complete: the old file survives any failure. The new
// file never has an execute bit: it gets the read and write bits of the file
// it replaces, or the usual ones. A target that is a symbolic link, a folder
// or anything but a regular file, or a file without its owner's write bit
// (also for root), is refused and left as it is.
FileResult write_file_replacing(const std::string& path, std::string_view contents);

// Whether two names lead to the same file: the same device and inode, links
// followed; false when either cannot be looked at.
bool same_file(const std::string& a, const std::string& b);

// The output file of a companion program: write_file_replacing, after two
// refusals more: an empty name, and the file `input` (when not empty) that the
// program read, by identity whatever name leads to it. The companions ignore
// SIGXFSZ (ignore_write_signals), so that a size limit fails the write with
// EFBIG and leaves nothing behind.
FileResult write_output_file(const std::string& path, std::string_view contents, const std::string& input = {});

// Files written into a folder as one set: each goes first into a fresh
// temporary folder beside the target folder (".NAME.XXXXXX"), and only when
// all are written are they moved into the target folder, which is made by
// renaming the temporary folder when it was not there. Any failure before
// the move leaves the target folder as it was and nothing else behind. A
// target folder that is a symbolic link or no folder, and a file of the set
// that would replace a link, a folder, a read-only file or the input, are
// refused before anything is moved; a replaced file keeps its read and write
// bits and no file gets an execute bit. `stale` names files of the folder
// that the set replaces by being without them: they are removed with the
// move (the caller decides which files are its own). A move that fails
// half-way is undone: the files replaced and removed so far are put back
// from the temporary folder, where they wait until all are moved.
struct FolderSet {
    std::string folder;  // the target folder, as named
    std::string temp;    // the temporary folder; empty when none was made
    std::string input;   // the file the program read, never replaced
    std::vector<std::string> names;  // the files written so far
};

FileResult begin_folder_set(const std::string& folder, const std::string& input, FolderSet& set);
FileResult add_to_folder_set(FolderSet& set, const std::string& name, std::string_view contents);
FileResult commit_folder_set(FolderSet& set, const std::vector<std::string>& stale);
// Removes the temporary folder with what is in it (after a failure).
void abandon_folder_set(FolderSet& set);

// Overwrites the first byte of an existing file in place.
FileResult overwrite_first_byte(const std::string& path, char byte);

// Appends bytes to a file, creating it when missing (the printer spool); all
// or nothing: a regular file that cannot take all of them is cut back to its
// length before them.
FileResult append_to_file(const std::string& path, std::string_view bytes);

// The writes of files wait for nothing but their device; a terminating signal
// (SIGINT, SIGTERM, SIGHUP) that comes while one waits makes it fail with
// "Interrupted system call", after which the caller ends the run.

// Tests: the fault seam of the file writes. Every operation of a write,
// replacement, in-place overwrite or append (creating, opening, writing,
// setting the mode, syncing, closing, renaming, truncating) is counted from
// this call on; the n-th fails with EIO (a write first puts down half of its
// bytes, as a disk that fills up does); 0 fails none. Returns how many
// operations were counted since the previous call.
int set_file_fault(int n);

}  // namespace pmfir
