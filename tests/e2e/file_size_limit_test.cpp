// The built program under a file size limit (a quota, or ulimit -f): a
// coefficient file too large for it is reported as not written, the file
// that was there stays, no partial file is left behind, and the dialogue goes
// on to a normal exit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "session/session.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

struct Limited {
    int status = -1;  // exit status, or 128 + the signal that ended it
    std::string out;
};

// Runs the program in folder with standard input from a file and standard
// output through a pipe (a pipe knows no size limit), every file it writes
// limited to limit bytes.
Limited run_limited(const std::string& folder, const std::string& input, rlim_t limit) {
    Limited result;
    const TempDir io;
    write_file(io.file("stdin"), input);
    int out[2];
    if (pipe(out) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit fsize{limit, limit};
        const int in = open(io.file("stdin").c_str(), O_RDONLY);
        const int err = open("/dev/null", O_WRONLY);
        if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0 ||
            chdir(folder.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &fsize) != 0) {
            _exit(127);
        }
        close(out[0]);
        execl(PMFIR_BINARY, PMFIR_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) result.out.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid) {
        if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
        if (WIFSIGNALED(wstatus)) result.status = 128 + WTERMSIG(wstatus);
    }
    return result;
}

TEST(FileSizeLimit, CoefficientFileTooLargeIsReportedAndTheOldFileStays) {
    const TempDir dir;
    write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
    write_file(dir.file("SELECT.EXE"), "");
    write_file(dir.file("KESTA.FLT"), "an older file\r\n");
    // A lowpass of length 129 (a file of some 7000 bytes) written to
    // KESTA.FLT under a limit of 4096 bytes, then quit.
    const Limited r = run_limited(dir.path, "\n1\n8\n1\n1.5\n.01\n.001\n129\nn\nn\nn\n4\n\n\n8\n", 4096);
    EXPECT_EQ(r.status, EXIT_STATUS_MENU_EXIT);
    EXPECT_NE(r.out.find("FILE KESTA.FLT NOT WRITTEN: "), std::string::npos);
    EXPECT_EQ(read_file(dir.file("KESTA.FLT")), "an older file\r\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "VORL.PAR" || name == "SELECT.EXE" || name == "KESTA.FLT" || name == "HI.BAT")
            << "left in the folder: " << name;
    }
    // The exit went through the menus: the running flag is down again.
    EXPECT_EQ(read_file(dir.file("VORL.PAR")).substr(0, 1), "0");
}

}  // namespace
}  // namespace pmfir::test
