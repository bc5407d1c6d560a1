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
