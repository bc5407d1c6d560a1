#include "report/report_output.h"

#include <cctype>
#include <string>

#include "console/console.h"
#include "platform/printer.h"

namespace pmfir {

namespace {

// The printer has no use for the control characters: every record that
// starts a line starts it with CR LF, and the rest of the record goes to paper
// as it is (a FORM_FEED in it ejects the page there).
void write_printer_record(Session& session, std::string_view text, RecordEnd end) {
    PrinterStream& printer = session.printer;
    if (session.printer_line_state == LineState::LINE_OPEN) {
        printer_write(printer, text);
    } else {
        printer_write(printer, "\r\n");
        if (!text.empty()) printer_write(printer, text.substr(1));
    }
    session.printer_line_state = end == RecordEnd::LEAVE_OPEN ? LineState::LINE_OPEN : LineState::LINE_OWED;
}

}  // namespace

void write_report_record(Session& session, std::string_view text, RecordEnd end) {
    if (session.unit == ReportUnit::PRINTER) {
        write_printer_record(session, text, end);
    } else {
        write_record(session.console, text, end);
    }
}

void write_report_lines(Session& session, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.empty()) {
            write_empty_record(session);
        } else {
            write_report_record(session, " " + line);
        }
    }
}

void write_page_eject(Session& session) {
    const char record[] = {' ', FORM_FEED};
    write_report_record(session, std::string_view(record, sizeof record));
}

void write_closing_rule(Session& session) {
    write_report_record(session, " " + std::string(79, '*') + FORM_FEED);
}

FileResult start_printer_copy(Session& session) {
    FileResult result = open_printer(session.files, session.printer);
    if (!result.ok) return result;
    session.unit = ReportUnit::PRINTER;
    session.printer_line_state = LineState::LINE_FRESH;
    return result;
}

FileResult end_printer_copy(Session& session) {
    FileResult result = close_printer(session.printer);
    session.unit = ReportUnit::CONSOLE;
    return result;
}

void report_printer_failure(Session& session, const std::string& error) {
    std::string text = " PRINTER NOT AVAILABLE : ";
    for (char ch : error) text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    if (text.size() > 80) text.resize(80);
    Console& c = session.console;
    write_record(c, text);
    // The pause takes row 23 and, by its painting, the first cells of row
    // 24: a message that stands there (the question before it is often at
    // the foot of a full screen) is scrolled up clear of them first.
    int message_row = c.screen.text.row;
    while (message_row >= PAUSE_ROW) {
        if (c.screen.text.row == SCREEN_ROWS - 1) --message_row;  // this line end scrolls the screen
        write_empty_line(c);
    }
    wait_for_return(c);
}

}  // namespace pmfir
