// The built program in a real terminal: a detached tmux session on its own
// server socket. The banner in colour, the menu, option 10, and the terminal
// as the shell had it afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/support.h"

namespace pmfir::test {
namespace {

// Single-quoted for sh.
std::string sh_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out.push_back(c);
    }
    return out + "'";
}

std::string command_output(const std::string& command, int* status = nullptr) {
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

// One tmux server of our own, gone with the object.
struct Tmux {
    std::string socket = "pmfir-e2e-" + std::to_string(getpid());
    std::string base() const { return "tmux -L " + sh_quoted(socket) + " -f /dev/null "; }
    std::string run(const std::string& args, int* status = nullptr) const {
        return command_output(base() + args + " 2>/dev/null", status);
    }
    std::string screen(bool escapes = false) const {
        return run(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t pmfir");
    }
    std::string alternate_on() const { return run("display-message -p -t pmfir '#{alternate_on}'"); }
    // Waits until the pane shows the text; false after the timeout.
    bool wait_for(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(20)) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ~Tmux() { run("kill-server"); }
};

bool tmux_available() {
    int status = -1;
    command_output("tmux -V >/dev/null 2>&1", &status);
    return status == 0;
}

TEST(Terminal, BannerColoursMenuAndRestoredTerminal) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    TempDir ws;
    write_file(ws.file("VORL.PAR"),
               "0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n");
    write_file(ws.file("SELECT.EXE"), "");

    const Tmux tmux;
    const std::string script = "echo BEFORE-PMFIR; " + sh_quoted(PMFIR_BINARY) + "; echo STATUS=$?; exec sleep 600";
    int status = -1;
    tmux.run("new-session -d -s pmfir -x 100 -y 30 -c " + sh_quoted(ws.path) + " " + sh_quoted("sh -c " + sh_quoted(script)),
             &status);
    ASSERT_EQ(status, 0) << "tmux did not start";

    ASSERT_TRUE(tmux.wait_for("PARKS-McCLELLAN FIR FILTER DESIGN PROGRAM")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for("CR TO CONT")) << tmux.screen();
    EXPECT_EQ(tmux.alternate_on(), "1\n");

    // The pause label in dark grey (bright black) on green.
    const std::string coloured = tmux.screen(true);
    const std::size_t label = coloured.find(" CR TO CONT ");
    ASSERT_NE(label, std::string::npos) << coloured;
    const std::size_t line_start = coloured.rfind('\n', label) + 1;
    const std::string before_label = coloured.substr(line_start, label - line_start);
    bool green = false;
    bool dark_grey = false;
    for (std::size_t at = before_label.find("\x1b["); at != std::string::npos;
         at = before_label.find("\x1b[", at + 2)) {
        const std::size_t end = before_label.find('m', at);
        if (end == std::string::npos) break;
        const std::string params = ";" + before_label.substr(at + 2, end - at - 2) + ";";
        if (params.find(";42;") != std::string::npos) green = true;
        if (params.find(";90;") != std::string::npos) dark_grey = true;
        if (params == ";0;" || params == ";;") green = dark_grey = false;
    }
    EXPECT_TRUE(green) << before_label;
    EXPECT_TRUE(dark_grey) << before_label;

    tmux.run("send-keys -t pmfir Enter");
    ASSERT_TRUE(tmux.wait_for("OPTION DESIRED =")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("PARKS-McCLELLAN MAIN MENU"), std::string::npos);
    tmux.run("send-keys -t pmfir 10 Enter");
    ASSERT_TRUE(tmux.wait_for("STATUS=")) << tmux.screen();

    const std::string after = tmux.screen();
    EXPECT_NE(after.find("STATUS=0"), std::string::npos) << after;
    EXPECT_NE(after.find("BEFORE-PMFIR"), std::string::npos) << after;  // the shell's own screen is back
    EXPECT_EQ(after.find("MAIN MENU"), std::string::npos) << after;
    EXPECT_EQ(tmux.alternate_on(), "0\n");
    EXPECT_EQ(read_file(ws.file("HI.BAT")), "       \r\n");
    EXPECT_EQ(read_file(ws.file("VORL.PAR"))[0], '0');
}

}  // namespace
}  // namespace pmfir::test
