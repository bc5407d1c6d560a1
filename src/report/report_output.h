// Report records to the current ReportUnit: the console's line discipline on
// the screen, the printer stream with its own line state on the printer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/session.h"
#include "platform/files.h"

namespace pmfir {

constexpr char FORM_FEED = '\f';

// Writes one report record (first character the control character) to
// session.unit.
// - CONSOLE: write_record of the console.
// - PRINTER: to session.printer under session.printer_line_state. When the
//   line is open the record continues it: all its characters go to paper.
//   Otherwise every record starts a new line: CR LF, then the record's text
//   without its control character (whatever that character is); an empty
//   record is CR LF alone. An empty record on an open line only completes it.
//   Afterwards the line is open if the record is left open, otherwise owed.
void write_report_record(Session& session, std::string_view text, RecordEnd end = RecordEnd::COMPLETE);

// An empty record to session.unit (an empty line, or the end of an open
// one): on the console it is write_empty_line, on the printer CR LF. Report
// lines go through here so that a printer copy gets them too; lines only for
// the screen use write_empty_line.
inline void write_empty_record(Session& session) { write_report_record(session, {}); }

// Lines of the report's text (formats/report_text.h), each a record of its
// own: an empty line an empty record, any other the line after a blank
// control character.
void write_report_lines(Session& session, const std::vector<std::string>& lines);

// The page-eject record of a printer copy: a record whose text is the single
// character FORM_FEED. On the printer, at the start of a copy, it gives the
// bytes CR LF FF. (On the screen the record is a new line and one blank
// cell; the report clears the screen instead of calling this.)
void write_page_eject(Session& session);

// The closing record of a printer copy: 79 asterisks followed by FORM_FEED
// (on the printer CR LF, 79 '*', FF).
void write_closing_rule(Session& session);

// A printer copy: opens the printer, makes it the ReportUnit and starts its
// line state afresh. On failure nothing changes and the result says why.
FileResult start_printer_copy(Session& session);

// Ends the copy: the printer is closed (its bytes appended to PRN) and the
// ReportUnit is CONSOLE again, also when the close fails.
FileResult end_printer_copy(Session& session);

// The printer could not take a copy (the report's or the graphics screen's):
// " PRINTER NOT AVAILABLE : " and the error in capitals on the console, cut
// at 80 characters, then the pause, so that it is read before the next
// screen.
void report_printer_failure(Session& session, const std::string& error);

}  // namespace pmfir
