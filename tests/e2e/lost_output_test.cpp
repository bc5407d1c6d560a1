// The built program when its output is lost or its input never ends: a full
// disk, a pipe whose reader left, an endless line. The run must stop, say so
// on standard error, and leave no file it should not have written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "support/support.h"

namespace pmfir::test {
namespace {

const std::string PARAMETER_FILE =
    "0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n";

// A lowpass design written to KESTA.FLT, then quit.
const std::string DESIGN_AND_SAVE = "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\nn\nn\n4\n\n\n8\n";

struct Child {
    int in_fd = -1;                 // becomes standard input
    int out_fd = -1;                // becomes standard output
    rlim_t address_space = 0;       // a memory limit, 0 none
    int signal_after_ms = 0;        // SIGTERM after this long, 0 never
};

struct Outcome {
    int status = -1;  // exit status, or 128 + the signal that ended it
    std::string err;
};

Outcome run_child(const std::string& folder, const Child& c) {
    const TempDir io;
    const std::string err_path = io.file("stderr");
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || dup2(err, 2) < 0 || dup2(c.in_fd, 0) < 0 || dup2(c.out_fd, 1) < 0 || chdir(folder.c_str()) != 0)
            _exit(127);
        if (c.address_space != 0) {
            const rlimit limit{c.address_space, c.address_space};
            setrlimit(RLIMIT_AS, &limit);
        }
        alarm(30);
        execl(PMFIR_BINARY, PMFIR_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (c.signal_after_ms > 0) {
        usleep(static_cast<useconds_t>(c.signal_after_ms) * 1000);
        kill(pid, SIGTERM);
    }
    int wstatus = 0;
    Outcome out;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid)
        out.status = WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus) : WEXITSTATUS(wstatus);
    out.err = read_file(err_path);
    return out;
}

struct Workspace {
    TempDir dir;
    Workspace() {
        write_file(dir.file("VORL.PAR"), PARAMETER_FILE);
        write_file(dir.file("SELECT.EXE"), "");
    }
    // The session's input; `menus` times the main menu again first (each a
    // screen of output).
    int script(int menus = 0) const {
        const std::string path = dir.file("script");
        std::string lines = DESIGN_AND_SAVE;
        for (int k = 0; k < menus; ++k) lines.insert(1, "0\n");
        write_file(path, lines);
        return open(path.c_str(), O_RDONLY);
    }
};

TEST(LostOutput, AFullDiskEndsTheRunBeforeAnythingIsSaved) {
    const Workspace w;
    const int in = w.script();
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const Outcome r = run_child(w.dir.path, {in, full, 0, 0});
    close(in);
    close(full);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "pmfir: standard output lost: No space left on device\n");
    EXPECT_FALSE(file_exists(w.dir.file("KESTA.FLT")));
    EXPECT_EQ(read_file(w.dir.file("VORL.PAR"))[0], '1');  // not left through the menus
}

TEST(LostOutput, APipeWhoseReaderLeftEndsTheRun) {
    const Workspace w;
    // Far more screens before the file is saved than the pipe holds.
    const int in = w.script(40);
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // A pipe that holds less than the session writes: the run cannot end
    // before the reader has left.
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    // The reader takes 100 bytes and leaves, as `pmfir | head -c 100` does.
    std::thread reader([fd = fds[0]] {
        char buf[100];
        std::size_t got = 0;
        while (got < sizeof buf) {
            const ssize_t n = read(fd, buf + got, sizeof buf - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        close(fd);
    });
    const Outcome r = run_child(w.dir.path, {in, fds[1], 0, 0});
    close(fds[1]);
    reader.join();
    close(in);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "pmfir: standard output lost: Broken pipe\n");
    EXPECT_FALSE(file_exists(w.dir.file("KESTA.FLT")));
}

// An endless line (standard input from /dev/zero) costs no memory: under a
// limit far below what keeping it would need the program keeps reading until
// a terminating signal ends the run as the end of input does.
TEST(LostOutput, AnEndlessLineIsReadInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#else
    const Workspace w;
    const int zero = open("/dev/zero", O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    ASSERT_GE(zero, 0);
    ASSERT_GE(null, 0);
    const Outcome r = run_child(w.dir.path, {zero, null, rlim_t{256} << 20, 3000});
    close(zero);
    close(null);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "pmfir: end of console input\n");
    EXPECT_EQ(read_file(w.dir.file("HI.BAT")), "SELECT.EXE" + std::string(30, ' ') + "\r\nHI.BAT\r\n");
#endif
}

}  // namespace
}  // namespace pmfir::test
