// The PC's character set: how a cell's byte looks, written as UTF-8 for the
// terminal and for snapshots.
#pragma once

#include <string>

namespace pmfir {

// The Unicode character of a CP437 byte as the PC's display shows it: the
// printable ASCII range as itself, the control bytes 0x01-0x1F and 0x7F as
// their symbols (smiley, heart, arrows, ...), 0x80-0xFF as the accented
// letters, box drawing and Greek of the upper half. Byte 0 shows as a blank.
char32_t cp437_to_unicode(unsigned char byte);

// Appends the UTF-8 encoding of a Unicode character.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace pmfir
