// The built program in a real terminal: a detached tmux session named
// "pmfir" on a tmux server of its own (its own socket), and the shell
// commands to drive it and read its pane.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/dialogue.h"
#include "support/support.h"

namespace pmfir::test {

// Single-quoted for sh.
inline std::string sh_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out.push_back(c);
    }
    return out + "'";
}

// What a shell command prints; its wait status in *status.
inline std::string command_output(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status != nullptr) *status = rc;
    return out;
}

inline bool tmux_available() {
    int status = -1;
    command_output("tmux -V >/dev/null 2>&1", &status);
    return status == 0;
}

// A folder the program starts in without a drive question: VORL.PAR for a
// colour display and printer type 1, and the selection program it names.
inline void write_package_files(const TempDir& ws) {
    write_file(ws.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
    write_file(ws.file("SELECT.EXE"), "");
}

// One tmux server of our own, named after the test and this process, gone
// with the object.
struct Tmux {
    std::string socket;

    explicit Tmux(const std::string& name) : socket(name + "-" + std::to_string(getpid())) {}
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;
    ~Tmux() { run("kill-server"); }

    std::string base() const { return "tmux -L " + sh_quoted(socket) + " -f /dev/null "; }
    std::string run(const std::string& args, int* status = nullptr) const {
        return command_output(base() + args + " 2>/dev/null", status);
    }

    // The program in a pane of cols x rows (100x30 unless told), started in
    // `folder` by a shell that prints BEFORE-PMFIR first and STATUS=<exit
    // status> after it, then keeps the pane open. False when tmux did not
    // start.
    bool start_program(const std::string& folder, int cols = 100, int rows = 30) const {
        const std::string script =
            "echo BEFORE-PMFIR; " + sh_quoted(PMFIR_BINARY) + "; echo STATUS=$?; exec sleep 600";
        int status = -1;
        run("new-session -d -s pmfir -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -c " +
                sh_quoted(folder) + " " +
                sh_quoted("sh -c " + sh_quoted(script)),
            &status);
        return status == 0;
    }

    // The text of the pane; with its colour escapes if asked.
    std::string screen(bool escapes = false) const {
        return run(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t pmfir");
    }
    std::string alternate_on() const { return run("display-message -p -t pmfir '#{alternate_on}'"); }

    // Waits until the pane shows the text; false after the timeout.
    bool wait_for(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(30)) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Types a line: the text (literally) and Enter.
    void type(const std::string& line) const {
        if (!line.empty()) run("send-keys -t pmfir -l " + sh_quoted(line));
        run("send-keys -t pmfir Enter");
    }
};

// One line of a road through the menus: a text that shows only once the
// program asks for the line, and the line.
struct Step {
    const char* wait_for;
    const char* line;
};

// The road from the banner to the plot menu: the 44-tap reference lowpass
// (8 kHz, edges 1 and 1.5 kHz, ripples .01 and .001), not quantized, no
// printer copy of the report, then the post-design menu's plot option.
inline const std::vector<Step> LOWPASS_TO_PLOT_MENU = {
    {"CR TO CONT", ""},
    {"PARKS-McCLELLAN MAIN MENU", "1"},
    {"ENTER SAMPLING FREQUENCY (KHZ) =", "8"},
    {"PASSBAND CUTOFF FREQUENCY (KHZ) =", "1"},
    {"STOPBAND CUTOFF FREQUENCY (KHZ) =", "1.5"},
    {"DESIRED PASSBAND RIPPLE =", ".01"},
    {"DESIRED STOPBAND RIPPLE =", ".001"},
    {"LENGTH OF FILTER (2< LENGTH <131) =", "44"},
    {"DO YOU WISH TO CHANGE SPECS?", "n"},
    {"DO YOU WANT TO QUANTIZE COEFFICIENTS?", "n"},
    {"DO YOU WANT RESULTS SENT TO LINE PRINTER ?", "n"},
    {"INSTRUCTION DESIRED", "2"},  // post-design menu: plot responses
};

}  // namespace pmfir::test
