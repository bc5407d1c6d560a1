// Report records on the console and on the printer: control characters,
// open lines, the page eject and the closing rule of a printer copy.
#include <gtest/gtest.h>

#include <string>

#include "report/report_output.h"
#include "report/report_fixture.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::make_printer_session;
using test::make_session;
using test::screen_rows;

TEST(PrinterRecords, EveryNewLineIsCrLfAndTheControlCharacterIsDropped) {
    // Whatever the control character, a record that starts a line gives CR LF
    // and the rest of its text; there is no "fresh" exception on paper.
    struct Case {
        const char* record;
        const char* bytes;
    };
    for (const Case& c : {Case{" ABC", "\r\nABC"}, Case{"0ABC", "\r\nABC"}, Case{"1ABC", "\r\nABC"},
                          Case{"+ABC", "\r\nABC"}, Case{"     X  ", "\r\n    X  "}, Case{"", "\r\n"},
                          Case{" ", "\r\n"}}) {
        auto s = make_printer_session();
        write_report_record(*s, c.record);
        EXPECT_EQ(s->printer.pending, c.bytes) << '"' << c.record << '"';
        EXPECT_EQ(s->printer_line_state, LineState::LINE_OWED);
    }
}

TEST(PrinterRecords, OpenLinesTakeContinuationsWhole) {
    auto s = make_printer_session();
    write_report_record(*s, " HEAD", RecordEnd::LEAVE_OPEN);
    write_report_record(*s, " ONE", RecordEnd::LEAVE_OPEN);   // the blank shows
    write_report_record(*s, "2TWO", RecordEnd::LEAVE_OPEN);   // so does a would-be control character
    write_report_record(*s, "");             // only ends the line
    EXPECT_EQ(s->printer_line_state, LineState::LINE_OWED);
    write_report_record(*s, "");             // an empty line
    write_report_record(*s, " NEXT");
    EXPECT_EQ(s->printer.pending, "\r\nHEAD ONE2TWO\r\n\r\nNEXT");
    // Nothing of it reached the screen.
    EXPECT_EQ(s->console.line_state, LineState::LINE_FRESH);
    EXPECT_EQ(screen_rows(*s)[0], "");
}

TEST(PrinterRecords, PageEjectAndClosingRule) {
    auto s = make_printer_session();
    write_page_eject(*s);
    write_report_record(*s, " " + std::string(79, '*'));
    write_empty_record(*s);
    write_closing_rule(*s);
    const std::string rule(79, '*');
    EXPECT_EQ(s->printer.pending, "\r\n\f\r\n" + rule + "\r\n\r\n" + rule + "\f");
}

TEST(ConsoleRecords, GoThroughTheConsoleLineDiscipline) {
    auto s = make_session();
    s->printer.is_open = true;  // an open printer is not the ReportUnit
    write_report_record(*s, " FIRST");
    write_report_record(*s, "0SECOND", RecordEnd::LEAVE_OPEN);
    write_report_record(*s, " MORE");
    const auto rows = screen_rows(*s);
    EXPECT_EQ(rows[0], "FIRST");
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(rows[2], "SECOND MORE");
    EXPECT_EQ(s->console.line_state, LineState::LINE_OWED);
    EXPECT_EQ(s->printer.pending, "");
}

TEST(PrinterCopy, EachCopyIsAppendedToPrnAndTheConsoleTakesOverAgain) {
    test::TempDir dir;
    auto s = make_session();
    s->files.root = dir.path;
    for (const char* text : {" ONE", " TWO"}) {
        // A copy starts afresh even when the last one left its line open.
        s->printer_line_state = LineState::LINE_OPEN;
        ASSERT_TRUE(start_printer_copy(*s).ok);
        EXPECT_EQ(s->unit, ReportUnit::PRINTER);
        write_page_eject(*s);
        write_report_record(*s, text);
        write_closing_rule(*s);
        EXPECT_TRUE(end_printer_copy(*s).ok);
        EXPECT_EQ(s->unit, ReportUnit::CONSOLE);
    }
    const std::string rule(79, '*');
    EXPECT_EQ(test::read_file(dir.file("PRN")),
              "\r\n\f\r\nONE\r\n" + rule + "\f" + "\r\n\f\r\nTWO\r\n" + rule + "\f");
}

TEST(PrinterCopy, APrinterThatCannotBeOpenedLeavesTheConsole) {
    auto s = make_session();
    s->files.root = "/nonexistent/folder/for/prn";
    const FileResult r = start_printer_copy(*s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(s->unit, ReportUnit::CONSOLE);
}

}  // namespace
}  // namespace pmfir
