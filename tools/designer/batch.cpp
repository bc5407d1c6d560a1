/*
 * Runs a batch with three kinds of threads around one locked Window: a reader adds input lines at
 * the back, workers turn a slot's text into its output line, and the calling thread writes
 * finished slots from the front. Workers may finish out of order; the output keeps the input's
 * order because the writer waits for the front slot. run_batch opens the input and the output
 * before it starts a thread, and joins the workers before it returns. A refused line becomes an
 * error object and the batch goes on, while a failed write stops it.
 */
#include "designer/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "designer/batch_output.h"
#include "designer/design_run.h"
#include "designer/exit_status.h"
#include "designer/outputs.h"
#include "designer/spec_build.h"
#include "designer/spec_json.h"

namespace pmfir::designer {

namespace {

constexpr std::size_t READ_CHUNK = 64 * 1024;
constexpr std::size_t FLUSH_BYTES = 64 * 1024;
constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(250);

// The lines of a descriptor, read in chunks. A line longer than
// SPEC_TEXT_LIMIT is not kept: the rest of it is read past and it comes back
// empty, marked too long.
struct LineReader {
    int fd = 0;
    std::vector<char> buffer = std::vector<char>(READ_CHUNK);
    std::size_t pos = 0;
    std::size_t len = 0;
    std::atomic<std::uint64_t> bytes_read{0};  // read by the progress line too
    bool failed = false;
    std::string error;

    // Called when the buffer is used up, since it overwrites it. False stands for the end of the
    // input as well as for a read error; failed tells them apart.
    bool fill() {
        for (;;) {
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n > 0) {
                pos = 0;
                len = static_cast<std::size_t>(n);
                bytes_read.fetch_add(len, std::memory_order_relaxed);
                return true;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                failed = true;
                error = std::strerror(errno);
            }
            return false;
        }
    }

    // False when the input ended before a byte of a new line; a last line without its newline
    // still comes back. A line may span several chunks and is put together piece by piece.
    bool next(std::string& line, bool& too_long) {
        line.clear();
        too_long = false;
        bool any = false;
        for (;;) {
            if (pos == len && !fill()) break;
            any = true;
            const char* start = buffer.data() + pos;
            const auto* nl = static_cast<const char*>(std::memchr(start, '\n', len - pos));
            const std::size_t piece = nl != nullptr ? static_cast<std::size_t>(nl - start) : len - pos;
            // Tested before the append, so the text kept does not pass the limit; the swap gives
            // the memory back, which clear need not do. A carriage return before the newline
            // counts towards the limit.
            if (!too_long && line.size() + piece > SPEC_TEXT_LIMIT) {
                too_long = true;
                std::string().swap(line);
            }
            if (!too_long) line.append(start, piece);
            pos += piece;
            if (nl != nullptr) {
                ++pos;
                break;
            }
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return any;
    }
};

// One line on its way through the window. Once a worker has taken it, that worker works on text
// and refused without the lock, until it sets done under the lock.
struct Slot {
    std::uint64_t number = 0;
    std::string text;  // the input line, then the output line
    bool too_long = false;
    bool skip = false;  // a blank line: no output
    bool refused = false;
    bool done = false;
};

// The window of lines in flight, shared by the reader, the workers and the
// writer. Slots are taken by number; the deque keeps references to its
// elements valid while lines are added at the back and written from the
// front.
struct Window {
    std::mutex mutex;
    std::condition_variable work;   // a line to design, or the input ended
    std::condition_variable ready;  // the first line is done
    std::condition_variable space;  // room for another line
    std::deque<Slot> slots;
    std::uint64_t written = 0;    // lines written (the front's index)
    std::uint64_t next_take = 0;  // the next line a worker takes
    // Input bytes of the lines not yet designed: read_lines adds them, design_lines takes them
    // off. Finished output lines are not counted.
    std::size_t bytes = 0;
    std::size_t max_lines = 0;
    bool input_ended = false;
    bool stopped = false;  // the output failed: everyone stops
};

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

void read_lines(LineReader& reader, Window& w) {
    std::uint64_t number = 0;
    Slot slot;
    while (reader.next(slot.text, slot.too_long)) {
        // Blank lines are counted too, so the number in an error object is the line's place in the
        // input. A line too long comes back empty and would pass for blank, hence the test of
        // too_long below.
        slot.number = ++number;
        slot.skip = !slot.too_long && blank(slot.text);
        std::unique_lock lock(w.mutex);
        // An empty window takes a line whatever its size, so the reader cannot wait on a window
        // with nothing in it. The bytes are compared before the line is added, so they may pass
        // WINDOW_BYTES by that line.
        w.space.wait(lock, [&] {
            return w.stopped || w.slots.empty() || (w.slots.size() < w.max_lines && w.bytes < WINDOW_BYTES);
        });
        if (w.stopped) break;
        w.bytes += slot.text.size();
        w.slots.push_back(std::move(slot));
        slot = Slot{};
        w.work.notify_one();
    }
    std::lock_guard lock(w.mutex);
    // Also reached after a read error: the lines read so far are still designed and written. The
    // writer is woken as well, as it may be waiting on an empty window.
    w.input_ended = true;
    w.work.notify_all();
    w.ready.notify_all();
}

void design_lines(Window& w) {
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.work.wait(lock, [&] { return w.stopped || w.input_ended || w.next_take < w.written + w.slots.size(); });
        if (w.stopped) return;
        if (w.next_take >= w.written + w.slots.size()) {
            if (w.input_ended) return;
            continue;
        }
        Slot& slot = w.slots[static_cast<std::size_t>(w.next_take - w.written)];
        ++w.next_take;
        // Noted now because the output replaces the text, and the count must go down by what
        // read_lines added.
        const std::size_t input_bytes = slot.text.size();
        lock.unlock();
        // Runs without the lock, so that designs go side by side. The slot stays in the deque
        // meanwhile, because the writer pops it only once it is done.
        if (!slot.skip) slot.text = batch_line_output(slot.text, slot.number, slot.too_long, slot.refused);
        lock.lock();
        w.bytes -= input_bytes;
        slot.done = true;
        if (&slot == &w.slots.front()) w.ready.notify_one();
        w.space.notify_one();
    }
}

struct Progress {
    bool shown = false;
    std::uint64_t total_bytes = 0;  // the input's size when it is a file, else 0
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last = start;

    void show(std::uint64_t designs, std::uint64_t bytes_read, bool final) {
        if (!shown) return;
        const auto now = std::chrono::steady_clock::now();
        if (!final && now - last < PROGRESS_INTERVAL) return;
        last = now;
        const double seconds = std::chrono::duration<double>(now - start).count();
        const double rate = seconds > 0.0 ? static_cast<double>(designs) / seconds : 0.0;
        char text[160];
        int n = std::snprintf(text, sizeof text, "\r%s: %llu designs, %.0f/s", PROGRAM,
                              static_cast<unsigned long long>(designs), rate);
        // The time left follows from the share of the input read: 10 s for a quarter of it gives
        // 10 * 0.75 / 0.25 = 30 s. The reader runs ahead of the designs, so the estimate leans
        // low.
        if (!final && total_bytes > 0 && bytes_read > 0 && bytes_read <= total_bytes) {
            const double fraction = static_cast<double>(bytes_read) / static_cast<double>(total_bytes);
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %.0f s left   ",
                               seconds * (1.0 - fraction) / fraction);
        } else {
            // The three blanks cover the end of a longer text shown before, which \r alone does
            // not erase.
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%s", final ? "\n" : "   ");
        }
        [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, text, static_cast<std::size_t>(n));
    }
};

// Writes the lines in input order as they are done; false when the output
// fails.
bool write_lines(Window& w, BatchOutput& out, LineReader& reader, Progress& progress, bool& any_refused) {
    std::string pending;
    std::uint64_t designs = 0;
    for (;;) {
        std::unique_lock lock(w.mutex);
        const auto front_done = [&] { return !w.slots.empty() && w.slots.front().done; };
        if (!front_done()) {
            if (w.input_ended && w.slots.empty()) break;
            lock.unlock();
            // What is pending goes out before the wait, so that finished lines are not held back
            // until FLUSH_BYTES have gathered. Workers can take the lock during the write.
            if (!out.write(pending)) return false;
            pending.clear();
            lock.lock();
            // The wait also ends after the interval, so that the progress line moves on during a
            // long design. Its test is made under the lock again and catches a line finished
            // during the write.
            w.ready.wait_for(lock, PROGRESS_INTERVAL, [&] { return front_done() || (w.input_ended && w.slots.empty()); });
            const std::uint64_t bytes_read = reader.bytes_read.load(std::memory_order_relaxed);
            lock.unlock();
            progress.show(designs, bytes_read, false);
            continue;
        }
        // Moved out so that the text can be used without the lock. written must grow with the pop,
        // as design_lines works out places in the deque from it.
        Slot slot = std::move(w.slots.front());
        w.slots.pop_front();
        ++w.written;
        w.space.notify_one();
        // The next line may be done already: its worker notified while this
        // one was not yet the front.
        lock.unlock();
        if (slot.skip) continue;
        ++designs;
        any_refused = any_refused || slot.refused;
        pending += slot.text;
        pending += '\n';
        if (pending.size() >= FLUSH_BYTES) {
            if (!out.write(pending)) return false;
            pending.clear();
        }
    }
    progress.show(designs, reader.bytes_read.load(std::memory_order_relaxed), true);
    return out.write(pending);
}

// Sets the flag under the lock, so that no waiter can miss it between its test and its sleep. A
// worker first ends the line it is at; a reader blocked in read is not woken.
void stop_all(Window& w) {
    std::lock_guard lock(w.mutex);
    w.stopped = true;
    w.work.notify_all();
    w.space.notify_all();
    w.ready.notify_all();
}

std::string problems_line(const Problems& problems) {
    std::string text;
    for (const Problem& p : problems) {
        if (!text.empty()) text += "; ";
        text += (p.where.empty() ? "" : p.where + ": ") + p.message;
    }
    return text;
}

}  // namespace

std::string batch_line_output(std::string_view line, std::uint64_t number, bool too_long, bool& refused) {
    Problems problems;
    std::string output;
    // Taken as refused until a whole output line exists; a step that fails falls through to the
    // error object at the end.
    refused = true;
    if (too_long) {
        problems.push_back({"", "the line is longer than " + std::to_string(SPEC_TEXT_LIMIT) + " bytes"});
    } else {
        DesignRequest request;
        if (request_from_json(line, request, problems)) {
            const BuiltSpec built = build_spec(request, problems);
            Designed d;
            std::string problem;
            // The batch's threads are the cores: a long design takes one.
            if (problems.empty() && design_request(built, d, problems, 1)) {
                if (design_json_line(d, output, problem)) {
                    refused = false;
                    return output;
                }
                problems.push_back({"", problem});
            }
        }
    }
    nlohmann::ordered_json error;
    error["line"] = number;
    error["error"] = problems_line(problems);
    // Indent -1 keeps the object on one line, as the output needs. The replace handler substitutes
    // bytes that are not UTF-8, where the default one would throw.
    return error.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int run_batch(const CommandLine& line) {
    Problems problems;
    const bool from_stdin = line.batch_input == "-";
    const bool to_stdout = line.output.file.empty() || line.output.file == "-";
    int fd = STDIN_FILENO;
    if (!from_stdin) {
        fd = open(line.batch_input.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            problems.push_back({line.batch_input, std::strerror(errno)});
            return report_problems(problems, EXIT_USAGE);
        }
    }
    // The reader and the window outlive this function when the output fails
    // and the reader is left waiting on its input.
    const auto reader_ptr = std::make_shared<LineReader>();
    LineReader& reader = *reader_ptr;
    reader.fd = fd;
    Progress progress;
    progress.shown = isatty(STDERR_FILENO) == 1;
    struct stat st {};
    // A pipe or a terminal has no size to go by: total_bytes stays 0 and no time left is shown.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) progress.total_bytes = static_cast<std::uint64_t>(st.st_size);

    BatchOutput out;
    std::string reason;
    // Tested before the output is opened, as finish would rename the new file over the input.
    if (!to_stdout && !from_stdin && same_output_as_input(line.output.file, fd)) {
        problems.push_back({"-o", line.output.file + " is the batch's input itself"});
        return report_problems(problems, EXIT_USAGE);
    }
    if (!(to_stdout ? out.open_standard_output() : out.open_file(line.output.file, reason))) {
        problems.push_back({line.output.file, "not written: " + reason});
        return report_problems(problems, EXIT_NOT_WRITTEN);
    }

    // hardware_concurrency may return 0 when it cannot tell, and without a worker no line would be
    // designed. With 8 jobs the window holds 8 * 64 = 512 lines.
    const unsigned jobs = line.jobs != 0 ? line.jobs : std::max(1u, std::thread::hardware_concurrency());
    const auto window = std::make_shared<Window>();
    Window& w = *window;
    w.max_lines = WINDOW_LINES_PER_JOB * jobs;
    std::thread reading([reader_ptr, window] { read_lines(*reader_ptr, *window); });
    std::vector<std::thread> workers;
    for (unsigned k = 0; k < jobs; ++k) workers.emplace_back([&] { design_lines(w); });
    bool any_refused = false;
    const bool written = write_lines(w, out, reader, progress, any_refused);
    if (!written) {
        // The reader may wait on an input that never ends; the process ends
        // without it.
        stop_all(w);
        reading.detach();
    } else {
        reading.join();
    }
    for (std::thread& t : workers) t.join();
    // Left open after a failed write, since the detached reader may still be reading from it.
    if (!from_stdin && written) close(fd);

    // Looked at before finish, so that an input which broke off does not put a partial file under
    // the output's name.
    if (reader.failed) {
        out.abandon();
        problems.push_back({line.batch_input, "cannot be read: " + reader.error});
        return report_problems(problems, EXIT_USAGE);
    }
    // finish is called only after good writes. Its own failure is told in reason, a failed write
    // in the output's error.
    if (!written || !out.finish(reason)) {
        out.abandon();
        problems.push_back({to_stdout ? "standard output" : line.output.file, "not written: " + (written ? reason : out.error())});
        return report_problems(problems, EXIT_NOT_WRITTEN);
    }
    return any_refused ? EXIT_REFUSED : EXIT_DESIGNED;
}

}  // namespace pmfir::designer
