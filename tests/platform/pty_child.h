// Pieces for tests that run a child process on a pseudo-terminal and talk
// to it through the master side.
//
//     int master = -1;
//     std::string name;
//     if (!test::open_pty(master, name)) return;      // close master if >= 0
//     pid = fork();
//     if (pid == 0) { test::attach_to_pty(name, master); _exit(body()); }
//     fcntl(master, F_SETFL, O_NONBLOCK);
//     test::read_pty(master, output, 50);
#pragma once

#include <csignal>
#include <cstddef>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pmfir::test {

// Opens a new pseudo-terminal of 25 rows and 80 columns: master gets the
// master side (or -1), slave_name the slave's path. False if it failed;
// master may then still be open.
inline bool open_pty(int& master, std::string& slave_name) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    slave_name = ptsname(master);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(master, TIOCSWINSZ, &ws);
    return true;
}

// In the forked child: a new session whose controlling terminal, standard
// input and standard output are the slave side; the master is closed.
inline void attach_to_pty(const std::string& slave_name, int master) {
    setsid();
    const int fd = open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
    dup2(fd, 0);
    dup2(fd, 1);
    if (fd > 1) close(fd);
    close(master);
}

// Appends what the (non-blocking) master side has to read, waiting up to
// wait_ms for it to have something.
inline void read_pty(int master, std::string& output, int wait_ms) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, wait_ms) > 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(master, buf, sizeof buf)) > 0) output.append(buf, static_cast<std::size_t>(n));
    }
}

// Types bytes into the terminal; a short write is the test's failure to see.
inline void write_pty(int master, const std::string& bytes) {
    const ssize_t n = write(master, bytes.data(), bytes.size());
    static_cast<void>(n);
}

// Kills and reaps a started child that has not been reaped yet.
inline void kill_child(pid_t pid, bool exited, int& status) {
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

}  // namespace pmfir::test
