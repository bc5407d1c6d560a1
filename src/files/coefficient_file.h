// The coefficient file in the dialogue: the names typed for it, the two
// stages that write and read it, and LAST.NAM, the name of the last file
// written. The file's format itself is formats/coefficient_file.h.
#pragma once

#include <string>
#include <string_view>

#include "formats/coefficient_file.h"
#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

constexpr const char* DEFAULT_COEFFICIENT_FILE = "KESTA.FLT";
constexpr const char* DEFAULT_EXTENSION = ".FLT";
constexpr const char* LAST_NAME_FILE = "LAST.NAM";
constexpr int FILE_NAME_WIDTH = 40;   // the typed name is kept in a field this wide
constexpr int OPEN_NAME_LENGTH = 20;  // the part of it that names the file

// ---------------------------------------------------------------------------
// Names

// The default-extension rule on a 40-character name field (shorter input is
// blank-filled, longer cut): a point before any blank keeps the name; a
// blank first puts the extension there and blanks everything after it (MY
// FILTER becomes MY.FLT); neither keeps the name. Returns the 40-character
// field.
std::string complete_file_name(std::string_view name, std::string_view extension);

// The name field for a typed line: its first 40 characters, blank-filled;
// the default file name when the line is empty or starts with a blank,
// otherwise completed with the default extension.
std::string file_name_field(std::string_view typed);

// The name a file is opened or created under: the first 20 characters of the
// field, trailing blanks removed.
std::string open_file_name(std::string_view field);

// ---------------------------------------------------------------------------
// The two stages

// Post-design option 4: asks for the name, writes the file and LAST.NAM and
// shows where it went; a file that cannot be written is reported and the
// design stays as it is. Done (EndOfInput at end of input).
Outcome write_coefficient_file(Session& session);

// Main-menu option 8: asks for the name and reads the file. A design of this
// program replaces the current specification and design: Done (its response
// is evaluated next); a missing file, another program's file or a file that
// cannot be taken leaves the current design unchanged: NothingRead
// (EndOfInput at end of input).
Outcome read_coefficient_file(Session& session);

}  // namespace pmfir
