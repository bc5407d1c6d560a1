// The file-descriptor primitives under the console: writing the output and
// the one wait on the input.
#include <cerrno>

#include <poll.h>
#include <unistd.h>

#include "platform/io_parts.h"
#include "platform/signals.h"

namespace pmfir {

void write_all(ConsoleIO& io, std::string_view bytes) {
    if (io.out_error != 0) return;
    while (!bytes.empty()) {
        const ssize_t n = write(io.out_fd, bytes.data(), bytes.size());
        // A terminating signal ends a write that waits; the run then ends.
        if (terminating_signal() != 0) return;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            io.out_error = n < 0 ? errno : EIO;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

InputWait wait_for_input(ConsoleIO& io, int timeout_ms) {
    const int wake = signal_wake_fd();
    pollfd fds[2] = {{io.in_fd, POLLIN, 0}, {wake, POLLIN, 0}};
    const nfds_t count = wake >= 0 ? 2 : 1;
    const int ready = poll(fds, count, timeout_ms);
    if (ready < 0) {
        if (errno == EINTR) return InputWait::Woken;
        io.in_eof = true;
        return InputWait::Ended;
    }
    if (ready == 0) return InputWait::TimedOut;
    // The signal flags stay set for the waiter to look at.
    if (count == 2 && fds[1].revents != 0) drain_signal_wake();
    if (fds[0].revents == 0) return InputWait::Woken;
    char buf[4096];
    const ssize_t n = read(io.in_fd, buf, sizeof buf);
    if (n > 0) {
        io.in_buffer.append(buf, static_cast<std::size_t>(n));
        return InputWait::Bytes;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return InputWait::Woken;
    io.in_eof = true;  // end of file, or an input that cannot be read
    return InputWait::Ended;
}

}  // namespace pmfir
