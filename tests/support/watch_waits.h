// Drives a program that reads lines from one file descriptor and prints its
// screens in snapshot mode (each ending in a form-feed line) to another, so
// that a test can look at the program's state at every input wait.
//
//     const WatchedRun w = watch_waits(input,
//         [&](std::size_t k) { /* look while the program waits */ },
//         [&](int in_fd, int out_fd) { /* run the program on these */ });
//
// run(in_fd, out_fd) is called on a worker thread with the read end of an
// input pipe and the write end of an output pipe. At every input wait k
// (0-based), while the program is blocked reading, on_wait(k) is called and
// then line k is typed; after the last line input ends. The output pipe is
// closed when run returns.
//
// Header-only and needing only POSIX and the standard library, so that any
// floor's tests can use it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace pmfir::test {

struct WatchedRun {
    bool started = false;  // false if the pipes could not be made; nothing was run
    std::size_t waits = 0;
    std::string out;  // all the program printed
};

inline WatchedRun watch_waits(const std::vector<std::string>& input, const std::function<void(std::size_t)>& on_wait,
                              const std::function<void(int in_fd, int out_fd)>& run) {
    WatchedRun w;
    int in_pipe[2];
    int out_pipe[2];
    if (pipe(in_pipe) != 0) return w;
    if (pipe(out_pipe) != 0) {
        close(in_pipe[0]);
        close(in_pipe[1]);
        return w;
    }
    w.started = true;
    std::thread worker([&] {
        run(in_pipe[0], out_pipe[1]);
        close(out_pipe[1]);
    });

    bool input_open = true;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(out_pipe[0], buf, sizeof buf);
        if (n <= 0) break;
        w.out.append(buf, static_cast<std::size_t>(n));
        // A screen is complete at its form-feed line; the program then
        // waits for a line (or, after the last one, has ended).
        std::size_t complete = 0;
        for (std::size_t at = w.out.find("\f\n"); at != std::string::npos; at = w.out.find("\f\n", at + 2)) ++complete;
        while (input_open && w.waits < complete) {
            on_wait(w.waits);
            if (w.waits < input.size()) {
                const std::string line = input[w.waits] + "\n";
                if (::write(in_pipe[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
            } else {
                close(in_pipe[1]);
                input_open = false;
            }
            ++w.waits;
        }
    }
    worker.join();
    if (input_open) close(in_pipe[1]);
    close(in_pipe[0]);
    close(out_pipe[0]);
    return w;
}

}  // namespace pmfir::test
