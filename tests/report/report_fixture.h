// A session for report tests: scripted input, nothing presented, and the
// screen read back as text rows.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace pmfir::test
