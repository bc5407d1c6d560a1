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
// answer_waits is the same with the lines made up on the spot: at wait k it
// is given the screen printed there and returns the line to type, or nothing
// to end the input.
//
// Header-only and needing only POSIX and the standard library, so that any
// floor's tests can use it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace pmfir::test {

struct WatchedRun {
    bool started = false;       // false if the pipes could not be made; nothing was run
    bool input_failed = false;  // a line could not be typed (input was then ended)
    std::size_t waits = 0;      // the waits answered, the one that ended the input included
    std::string out;            // all the program printed
    std::vector<std::string> screens;  // the complete screens of out, form-feed lines included
};

// The line to type at input wait k, where `screen` was printed; nothing ends
// the input.
using AnswerAt = std::function<std::optional<std::string>(std::size_t k, const std::string& screen)>;

inline WatchedRun answer_waits(const AnswerAt& answer, const std::function<void(int in_fd, int out_fd)>& run) {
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
    std::size_t screen_start = 0;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(out_pipe[0], buf, sizeof buf);
        if (n <= 0) break;
        w.out.append(buf, static_cast<std::size_t>(n));
        // A screen is complete at its form-feed line; the program then
        // waits for a line (or, once input has ended, has stopped).
        for (std::size_t at; (at = w.out.find("\f\n", screen_start)) != std::string::npos;) {
            w.screens.push_back(w.out.substr(screen_start, at + 2 - screen_start));
            screen_start = at + 2;
            if (!input_open) continue;
            const std::optional<std::string> line = answer(w.waits, w.screens.back());
            ++w.waits;
            if (line) {
                const std::string typed = *line + "\n";
                if (::write(in_pipe[1], typed.data(), typed.size()) == static_cast<ssize_t>(typed.size())) continue;
                w.input_failed = true;
            }
            close(in_pipe[1]);
            input_open = false;
        }
    }
    worker.join();
    if (input_open) close(in_pipe[1]);
    close(in_pipe[0]);
    close(out_pipe[0]);
    return w;
}

inline WatchedRun watch_waits(const std::vector<std::string>& input, const std::function<void(std::size_t)>& on_wait,
                              const std::function<void(int in_fd, int out_fd)>& run) {
    return answer_waits(
        [&](std::size_t k, const std::string&) -> std::optional<std::string> {
            on_wait(k);
            if (k < input.size()) return input[k];
            return std::nullopt;
        },
        run);
}

}  // namespace pmfir::test
