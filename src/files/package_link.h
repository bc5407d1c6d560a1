// The link to the package shell: the parameter file VORL.PAR (settings and
// the running flag) and the next-program batch file HI.BAT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "session/session.h"
#include "console/console.h"
#include "platform/files.h"

namespace pmfir {

constexpr const char* PARAMETER_FILE_NAME = "VORL.PAR";
constexpr const char* BATCH_FILE_NAME = "HI.BAT";
constexpr int NAME_FIELD_WIDTH = 40;     // file names are handled in 40-character fields
constexpr int TITLE_WIDTH = 40;
constexpr int PROGRAM_NAME_WIDTH = 20;
constexpr int PARAMETER_FILE_LINES = 9;

// Batch modes: run program_names[mode + 1], or end the chain.
constexpr int BATCH_RETURN_TO_SELECTION = 0;
constexpr int BATCH_QUIT = -1;

// The program names of the parameter file: program_names[k] runs for mode
// k - 1.
constexpr std::size_t SELECTION_PROGRAM = 1;
constexpr std::size_t DESIGN_PROGRAM = 2;

// HI.BAT's contents: a line of blanks ends the chain; otherwise its first line
// names the next program (in a 40-character field) and its second the batch
// file itself.
constexpr std::string_view BATCH_END_OF_CHAIN = "       \r\n";
std::string batch_running(std::string_view program);

// 0 when a directory entry matching the name is found, -1 when not: the
// typed name is taken apart into a drive and an 11-character short-name key
// (decompose_short_name) and the drive's folder is searched for an entry with
// the same key. Letters are compared as typed. A caller that then fails to open the typed name
// treats it as not found.
std::int32_t file_exists(const FileSystem& fs, std::string_view name);

// A program name of the parameter file as it is found without asking for its
// drive: as written or, each drive prefix that leads nowhere dropped, without
// it. True when found, with `name` the name it was found under; false (with
// the prefixes dropped) when not.
bool find_program(const FileSystem& fs, std::string& name);

// True when a typed file name names one of the package's own files, as the
// PC compares names (the short-name key, letters without regard to case, on
// any drive): the parameter file, the batch file, LAST.NAM, the printer PRN,
// and the program names of the settings, each with or without the extension
// .EXE. The coefficient file refuses these names.
bool is_package_file_name(const Settings& settings, std::string_view name);

// Asks until a drive letter A to E (either case) is typed and returns it in
// upper case. At end of input returns 0 (console.end_of_input is set).
char ask_drive_letter(Console& console);

// A 40-character name: the drive letter, a colon, then the source name up to
// a backslash, blank-filled.
std::string prefix_drive(char drive, std::string_view source);

// Locates the parameter file, asking for its drive until it is found there.
// Returns the 40-character name it was found under, or an empty string at end
// of input.
std::string locate_parameter_file(Session& session);

// Parses the nine lines of a parameter file into the settings. On failure
// returns false and says what is wrong in error.
bool parse_parameter_file(std::string_view contents, Settings& settings, std::string& error);

// Writes HI.BAT for the mode: BATCH_QUIT ends the chain, mode k (0..4) runs
// program_names[k + 1], asking for its drive when it is not found. Returns
// false when the run has to stop: end of input, or HI.BAT could not be
// written (session.fatal_message and EXIT_STATUS_FILE_ERROR are set).
bool write_next_program_batch(Session& session, int mode);

// Start-up: reads the parameter file into session.settings (title, printer
// and display type, program names; the display type also goes to the
// console), writes HI.BAT leading back to the program selection, marks the
// parameter file as running and sets up the text screen. Returns false when
// the run has to stop: end of input, or a fatal file error (fatal_message set,
// EXIT_STATUS_FILE_ERROR; an unreadable parameter file stops it before anything is
// written).
bool start_package_link(Session& session);

// Leaving through the menus: marks the parameter file as no longer running,
// writes HI.BAT for the mode (BATCH_RETURN_TO_SELECTION or BATCH_QUIT) and
// resets the text screen. Returns false as start_package_link does.
bool leave_program(Session& session, int mode);

}  // namespace pmfir
