// PRN as a named pipe, the way a print spooler may be fed: with nothing
// reading it the printer is not available (no endless wait at the printer
// question); with a reader the copy goes through the pipe whole. The opens
// run in a child process with an alarm, so that an open that waits for ever
// fails the test instead of stopping it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "platform/printer.h"
#include "platform/signals.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::TempDir;

TEST(PrinterPipe, PipeWithoutReaderIsNotAvailable) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("PRN").c_str(), 0600), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(30);
        PrinterStream printer;
        const FileResult opened = open_printer(FileSystem{dir.path}, printer);
        if (opened.ok) {
            printer_write(printer, "page");
            _exit(close_printer(printer).ok ? 1 : 0);
        }
        _exit(opened.error.empty() || printer.is_open ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PrinterPipe, CopyGoesThroughAPipeThatIsRead) {
    TempDir dir;
    const std::string path = dir.file("PRN");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The reader holds the pipe open from before the printer opens it until
    // the copy has come through.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string page(100000, 'p');  // more than a pipe holds at once
    std::string received;
    std::atomic<bool> written{false};
    std::thread drain([&] {
        char buf[4096];
        while (received.size() < page.size()) {
            const ssize_t n = read(reader, buf, sizeof buf);
            if (n > 0) received.append(buf, static_cast<std::size_t>(n));
            else if (written) break;  // the copy failed: nothing more comes
            else usleep(1000);
        }
    });
    PrinterStream printer;
    const FileResult opened = open_printer(FileSystem{dir.path}, printer);
    EXPECT_TRUE(opened.ok) << opened.error;
    printer_write(printer, page);
    const FileResult closed = close_printer(printer);
    written = true;
    drain.join();
    close(reader);
    EXPECT_TRUE(closed.ok) << closed.error;
    EXPECT_EQ(received, page);
}

// A printer that stops reading: the copy waits in the write, and each of the
// terminating signals ends the wait; the copy fails as interrupted.
TEST(PrinterPipe, ATerminatingSignalEndsACopyThatWaits) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const std::string path = dir.file("PRN");
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);  // never reads
        ASSERT_GE(reader, 0);
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(20);
            install_signal_handlers();
            PrinterStream printer;
            if (!open_printer(FileSystem{dir.path}, printer).ok) _exit(2);
            printer_write(printer, std::string(1 << 20, 'p'));
            const FileResult r = close_printer(printer);
            _exit(!r.ok && r.error == "Interrupted system call" && terminating_signal() == sig ? 0 : 1);
        }
        usleep(300000);
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(reader);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace pmfir
