// Runs a scripted session of the whole program in-process, in a scratch
// folder, for dialogue tests.
//
//     auto d = pmfir::test::run_dialogue({"", "10"});        // banner, quit
//     EXPECT_EQ(d->exit_status, EXIT_STATUS_MENU_EXIT);
//     EXPECT_EQ(d->row(d->screens[1], 3), "    ***  PARKS-McCLELLAN MAIN MENU  ***");
//     EXPECT_EQ(d->read("HI.BAT"), "       \r\n");
//
// Or prepare the folder first (files, the drive folders A..E), then run:
//
//     pmfir::test::Dialogue d;
//     d.put("KESTA.FLT", "...");
//     d.run({"", "8", "", ...});
//
// screens holds the screen as snapshot mode prints it (25 lines and a
// form-feed line) at every input wait, in order, and once more when the run
// ends; session holds everything else (the screen model with its attributes
// and cursor, the specification, the design). The default folder holds
// DEFAULT_PARAMETER_FILE as VORL.PAR and an empty SELECT.EXE (the program
// selection it names), so that start-up asks no drive question.
//
// To look at the model (attributes, cursor) at an input wait itself, use
// run_watching: look(k, session) is called at wait k (0-based) while the
// program is blocked reading, before line k is given to it.
//
// Header-only: it needs the whole program, so only test binaries that link
// pmfir_core can use it (tests/app and tests/e2e); the support library
// itself is linked into every floor's tests.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/io.h"
#include "support/support.h"
#include "support/watch_waits.h"

namespace pmfir::test {

struct Dialogue {
    TempDir dir;
    std::unique_ptr<Session> session = std::make_unique<Session>();
    int exit_status = -1;
    std::vector<std::string> screens;

    // An empty folder; put() what the run needs.
    Dialogue() = default;

    // The path of a file of the folder ("B/VORL.PAR").
    std::string path(const std::string& name) const { return dir.file(name); }

    // Writes a file of the folder, creating its subfolder ("B/VORL.PAR").
    void put(const std::string& name, const std::string& contents) const {
        const std::filesystem::path p = path(name);
        std::filesystem::create_directories(p.parent_path());
        write_file(p.string(), contents);
    }
    std::string read(const std::string& name) const { return read_file(path(name)); }
    bool has(const std::string& name) const { return file_exists(path(name)); }

    // VORL.PAR (the given contents) and SELECT.EXE in the folder.
    void put_default_files(const std::string& parameter_file = DEFAULT_PARAMETER_FILE) const {
        put("VORL.PAR", parameter_file);
        put("SELECT.EXE", "");
    }

    // Runs the program on the input lines; returns the exit status. The
    // lines end where input ends (the run stops with status 3 if it asks for
    // more).
    int run(std::vector<std::string> input) {
        session->files.root = dir.path;
        ConsoleIO& io = session->console.io;
        io.input = InputKind::Script;
        io.presentation = PresentationKind::None;
        io.script = std::move(input);
        io.script_pos = 0;
        io.capture_screens = true;
        exit_status = main_loop(*session);
        present_final(io, session->console.screen);
        screens = io.captured;
        return exit_status;
    }

    // Runs the program on a worker thread, its input and its snapshot output
    // through pipes, and calls look(k, session) at every input wait k, while
    // the program is blocked reading; then line k is typed. After the last
    // line input ends. Returns the exit status; screens holds what snapshot
    // mode printed, split into screens.
    int run_watching(const std::vector<std::string>& input,
                     const std::function<void(std::size_t, const Session&)>& look) {
        session->files.root = dir.path;
        ConsoleIO& io = session->console.io;
        const WatchedRun w = watch_waits(
            input, [&](std::size_t k) { look(k, *session); },
            [&](int in_fd, int out_fd) {
                io.input = InputKind::Stream;
                io.in_fd = in_fd;
                io.presentation = PresentationKind::Snapshot;
                io.out_fd = out_fd;
                exit_status = main_loop(*session);
                present_final(io, session->console.screen);
            });
        if (!w.started) return exit_status = -1;
        screens = w.screens;
        return exit_status;
    }

    // Input lines the run did not read.
    std::size_t unread_input() const {
        const ConsoleIO& io = session->console.io;
        return io.script.size() - io.script_pos;
    }

    // Row r (0..24) of a snapshot screen, trailing blanks removed.
    static std::string row(const std::string& screen, int r) {
        std::size_t pos = 0;
        for (int k = 0; k < r && pos != std::string::npos; ++k) {
            pos = screen.find('\n', pos);
            if (pos != std::string::npos) ++pos;
        }
        if (pos == std::string::npos || pos >= screen.size()) return {};
        return screen.substr(pos, screen.find('\n', pos) - pos);
    }

    // Row r of the screen model now, all 80 characters.
    std::string model_row(int r) const {
        std::string out;
        for (int c = 0; c < SCREEN_COLS; ++c) out.push_back(static_cast<char>(session->console.screen.text.at(r, c).ch));
        return out;
    }
};

// A run in a default folder (or one whose VORL.PAR has the given contents).
inline std::unique_ptr<Dialogue> run_dialogue(std::vector<std::string> input,
                                              const std::string& parameter_file = DEFAULT_PARAMETER_FILE) {
    auto d = std::make_unique<Dialogue>();
    d->put_default_files(parameter_file);
    d->run(std::move(input));
    return d;
}

}  // namespace pmfir::test
