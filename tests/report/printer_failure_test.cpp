// The printer failure message wherever the printer question stands: a report
// fills the screen, so the question is often on its last rows, and the pause
// that follows the message takes row 23 and, by its painting, the start of
// row 24. The message must be whole on the screen at the pause.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "report/design_report.h"
#include "report/report_fixture.h"
#include "support/snapshot_rows.h"
#include "support/support.h"

namespace pmfir {
namespace {

TEST(PrinterFailure, MessageIsWholeAtThePauseWhereverTheQuestionStands) {
    // Lines of text before the report's printer question: the question then
    // stands on row 2, 22, 23 or 24, or comes in at the bottom as the screen
    // scrolls.
    for (const int lines_before : {0, 20, 21, 22, 30}) {
        SCOPED_TRACE(std::to_string(lines_before) + " lines before the question");
        test::TempDir dir;
        std::unique_ptr<Session> s = test::make_session();
        s->files.root = dir.path;
        s->console.display_type = DISPLAY_COLOUR;
        s->console.io.presentation = PresentationKind::None;
        s->console.io.capture_screens = true;
        set_screen_mode(s->console, TEXT_SCREEN);
        std::filesystem::create_directory(dir.file("PRN"));  // nothing can be appended to it
        for (int k = 0; k < lines_before; ++k) write_record(s->console, " REPORT LINE " + std::to_string(k));
        s->console.io.script = {"y", ""};

        EXPECT_EQ(offer_printer_copy(*s), Outcome::NoCopy);
        ASSERT_EQ(s->console.io.captured.size(), 2u);
        const std::vector<std::string> rows = test::snapshot_rows(s->console.io.captured[1]);
        int found = -1;
        for (int r = 0; r < SCREEN_ROWS; ++r) {
            if (rows[static_cast<std::size_t>(r)] == "PRINTER NOT AVAILABLE : IS A DIRECTORY") found = r;
        }
        EXPECT_GE(found, 0) << "no whole message; rows 22-24:\n"
                            << rows[22] << "\n" << rows[23] << "\n" << rows[24];
        EXPECT_LT(found, PAUSE_ROW);
        EXPECT_EQ(rows[PAUSE_ROW], " CR TO CONT");
        // The question and its answer stay right above the message.
        if (found > 0) {
            EXPECT_EQ(rows[static_cast<std::size_t>(found - 1)],
                      "DO YOU WANT RESULTS SENT TO LINE PRINTER ? (Y OR N) Ny");
        }
    }
}

}  // namespace
}  // namespace pmfir
