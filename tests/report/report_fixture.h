// A session for report tests: scripted input, nothing presented, and the
// screen read back as text rows.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/stage.h"
#include "app/stage_table.h"
#include "report/design_report.h"
#include "session/session.h"
#include "platform/io.h"

namespace pmfir::test {

inline std::unique_ptr<Session> make_session() {
    auto s = std::make_unique<Session>();
    s->console.io.input = InputKind::Script;
    return s;
}

// Rows 0-24 of the text screen, trailing blanks removed.
inline std::vector<std::string> screen_rows(const Session& s) {
    std::vector<std::string> rows;
    std::istringstream in(snapshot_text(s.console.screen));
    std::string line;
    while (rows.size() < 25 && std::getline(in, line)) rows.push_back(line);
    return rows;
}

// A session whose report goes to the printer, collecting the bytes of the
// copy in memory (no file is touched until the printer is closed).
inline std::unique_ptr<Session> make_printer_session() {
    auto s = make_session();
    s->unit = ReportUnit::PRINTER;
    s->printer.is_open = true;
    return s;
}

// Runs the report's stages from `stage` as the main loop runs them (the
// report, the specification test, the printer offer, the full report, each
// followed by the stage the app's stage table gives) and returns the first
// stage that leads out of them.
inline Stage run_report_stages(Session& s, Stage stage) {
    for (;;) {
        Outcome outcome;
        switch (stage) {
        case Stage::Report: outcome = report_designed_filter(s); break;
        case Stage::SpecTest: outcome = test_specifications(s); break;
        case Stage::PrinterOffer: outcome = offer_printer_copy(s); break;
        case Stage::FullReport: outcome = show_full_report(s); break;
        default: return stage;
        }
        stage = next_stage(stage, outcome).value_or(Stage::MainMenu);
    }
}

}  // namespace pmfir::test
