// The printer hard copy of the graphics screen: the question after a
// picture, and the dot-for-dot dump of the canvas in the printer's
// dot-graphics bands, in one of three command sets.
#pragma once

#include <cstdint>
#include <string>

#include "session/session.h"

namespace pmfir {

// The printer's command set is session.settings.printer_type: 0 prints bands
// of 7 rows (bit 0 the top row, bit 7 always set), 1 and 2 bands of 8 rows
// (bit 7 the top row; they differ only in the band header). A negative type
// means no printer; a type above 2 is treated the same way.

// Bytes of a complete dump: 19 + 28 * 642 + 23, 19 + 25 * 650 + 53 and
// 19 + 25 * 658 + 53.
constexpr std::size_t HARD_COPY_SIZE_0 = 19 + 28 * 642 + 23;
constexpr std::size_t HARD_COPY_SIZE_1 = 19 + 25 * 650 + 53;
constexpr std::size_t HARD_COPY_SIZE_2 = 19 + 25 * 658 + 53;

// After a picture: with a printer, asks " HARD COPY ? (Y OR N)" on the top
// row of the graphics screen (default N); on Y erases the question and dumps
// the screen to the printer. Without a printer, the "CR TO CONT" pause.
void offer_hard_copy(Session& session);

// The printer's byte stream for the canvas as it is now, in command set
// type 0, 1 or 2 (every dot read once); empty for any other type.
std::string hard_copy_bytes(const Session& session, std::int32_t type);

// Sends the canvas to the printer in the command set of printer_type
// (nothing without a printer). When the printer cannot be opened or written,
// the console says so (" PRINTER NOT AVAILABLE : ..." and the pause) and
// nothing else happens.
void dump_screen(Session& session);

}  // namespace pmfir
