// The built program started with a standard stream closed (`pmfir <&-`, a
// careless launcher): a closed input is an input that has ended, and no file
// the program opens takes the place of a closed stream.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "session/session.h"
#include "support/support.h"

namespace pmfir::test {
namespace {


// Runs the program in folder with standard input closed and standard error
// into a file; standard output goes to /dev/null, or is closed too. The
// child has an alarm, so that a program waiting for ever ends by SIGALRM.
// Returns the exit status, or 128 + the signal that ended the program.
int run_with_input_closed(const std::string& folder, const std::string& err_path, bool close_output) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0 || dup2(err, 2) < 0 || dup2(null, 1) < 0 || chdir(folder.c_str()) != 0) _exit(127);
        close(err);
        close(null);
        close(0);
        if (close_output) close(1);
        alarm(30);
        execl(PMFIR_BINARY, PMFIR_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    int wstatus = 0;
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return -1;
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

TEST(ClosedStreams, ClosedInputEndsTheRunLikeTheEndOfInput) {
    for (const bool close_output : {false, true}) {
        SCOPED_TRACE(close_output ? "output closed too" : "output to /dev/null");
        const TempDir dir;
        write_file(dir.file("VORL.PAR"), DEFAULT_PARAMETER_FILE);
        write_file(dir.file("SELECT.EXE"), "");
        const TempDir io;
        // A closed output is an output lost: its own status and line.
        EXPECT_EQ(run_with_input_closed(dir.path, io.file("stderr"), close_output),
                  close_output ? EXIT_STATUS_OUTPUT_LOST : EXIT_STATUS_END_OF_INPUT);
        EXPECT_EQ(read_file(io.file("stderr")), close_output ? "pmfir: standard output lost: Bad file descriptor\n"
                                                             : "pmfir: end of console input\n");
        // Start-up went as always: the batch file leads back to the selection.
        EXPECT_EQ(read_file(dir.file("HI.BAT")), "SELECT.EXE" + std::string(30, ' ') + "\r\nHI.BAT\r\n");
    }
}

}  // namespace
}  // namespace pmfir::test
