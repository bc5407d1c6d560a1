// pmfir-design's batches through pipes: a hundred thousand specification
// lines designed in input order, the same bytes on one thread and on
// several, in bounded memory; a line of a hundred megabytes refused without
// being taken in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "e2e/run_binary.h"
#include "platform/pty_child.h"
#include "support/seeded.h"
#include "tools/design_cases.h"

namespace pmfir::test {
namespace {

constexpr long PEAK_MEMORY_LIMIT_KB = 64 * 1024;
// The sanitizers' shadow memory is no part of the program's: the bound holds
// for the normal build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MEMORY_MEASURED = false;
#else
constexpr bool MEMORY_MEASURED = true;
#endif

struct PipedRun {
    int status = -1;
    long peak_kb = 0;  // the child's largest resident set
    std::string err;
};

// Runs the binary with its standard input fed by `feed` (writing to the
// descriptor it is given) and its standard output handed to `take` piece by
// piece as it comes.
PipedRun run_piped(const std::string& binary, const std::vector<std::string>& args,
                   const std::function<void(int)>& feed, const std::function<void(std::string_view)>& take) {
    int in[2];
    int out[2];
    PipedRun run;
    const TempDir dir;
    if (pipe(in) != 0 || pipe(out) != 0) return run;
    std::vector<std::string> argv_text = args;
    std::vector<char*> argv;
    std::string name = binary;
    argv.push_back(name.data());
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string err_path = dir.file("stderr");
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) _exit(127);
        close(in[1]);
        close(out[0]);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    std::thread feeder([&] {
        feed(in[1]);
        close(in[1]);
    });
    std::string buffer(1 << 16, '\0');
    for (ssize_t n; (n = read(out[0], buffer.data(), buffer.size())) > 0;)
        take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    close(out[0]);
    feeder.join();
    int wstatus = 0;
    rusage usage{};
    if (wait4(pid, &wstatus, 0, &usage) == pid && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.peak_kb = usage.ru_maxrss;
    run.err = read_file(err_path);
    return run;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Line k of the big batch: mostly short designs of every type, every tenth
// a specification the checks refuse or no JSON object at all.
std::string batch_line(std::uint64_t k, std::string& expected) {
    if (k % 10 == 9) {
        expected = "{\"line\":" + std::to_string(k + 1) + ",\"error\":";
        switch (k % 30) {
        case 9: return "[1, 2, 3]";
        case 19: return "{\"specification\": {\"type\": \"lowpass\", \"sampling_khz\": 8}}";
        default: return "{\"specification\": ";
        }
    }
    DesignCase c = seeded_case(k % 700);
    c.length = 3 + static_cast<std::int32_t>(k % 12);
    expected = "\"design\":{\"length\":" + std::to_string(c.length) + ",";
    return json_line(c);
}

// What a batch of `count` lines wrote: a hash of its bytes, the lines that
// were not what their input line called for.
struct BatchOutcome {
    PipedRun run;
    std::uint64_t hash = 1469598103934665603ull;
    std::uint64_t lines = 0;
    std::uint64_t out_of_place = 0;
};

BatchOutcome run_big_batch(std::uint64_t count, unsigned jobs) {
    BatchOutcome o;
    std::string partial;
    std::string expected;
    o.run = run_piped(
        PMFIR_DESIGN_BINARY, {"--batch", "-", "--jobs", std::to_string(jobs)},
        [&](int fd) {
            std::string chunk;
            std::string ignored;
            for (std::uint64_t k = 0; k < count; ++k) {
                chunk += batch_line(k, ignored) + "\n";
                if (chunk.size() > (1u << 16) || k + 1 == count) {
                    if (!write_all(fd, chunk)) return;
                    chunk.clear();
                }
            }
        },
        [&](std::string_view bytes) {
            for (const char ch : bytes) o.hash = (o.hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
            partial.append(bytes);
            std::size_t start = 0;
            for (std::size_t nl; (nl = partial.find('\n', start)) != std::string::npos; start = nl + 1) {
                const std::string_view line(partial.data() + start, nl - start);
                batch_line(o.lines++, expected);
                if (line.find(expected) == std::string_view::npos) ++o.out_of_place;
            }
            partial.erase(0, start);
        });
    if (!partial.empty()) ++o.out_of_place;
    return o;
}

TEST(DesignBatch, AHundredThousandLinesThroughAPipeInOrderAndInBoundedMemory) {
    const std::uint64_t count = random_cases(100000, 5000);
    const unsigned several = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    const BatchOutcome one = run_big_batch(count, 1);
    const BatchOutcome many = run_big_batch(count, several);
    for (const BatchOutcome* o : {&one, &many}) {
        EXPECT_EQ(o->run.status, 1);  // some lines refused
        EXPECT_EQ(o->run.err, "");    // standard error is no terminal: no progress line
        EXPECT_EQ(o->lines, count);
        EXPECT_EQ(o->out_of_place, 0U);
        if (MEMORY_MEASURED) {
            EXPECT_LT(o->run.peak_kb, PEAK_MEMORY_LIMIT_KB);
        }
        std::printf("batch of %llu lines: peak memory %ld kB\n", static_cast<unsigned long long>(count),
                    o->run.peak_kb);
    }
    EXPECT_EQ(one.hash, many.hash) << "--jobs 1 and --jobs " << several;
}

TEST(DesignBatch, RefusesALineOfAHundredMegabytesWithoutTakingItIn) {
    std::string expected;
    const std::string good = batch_line(0, expected);
    std::string out;
    const PipedRun run = run_piped(
        PMFIR_DESIGN_BINARY, {"--batch", "-"},
        [&](int fd) {
            if (!write_all(fd, good + "\n{\"specification\": \"")) return;
            const std::string block(1 << 20, 'x');
            for (int k = 0; k < 100; ++k)
                if (!write_all(fd, block)) return;
            write_all(fd, "\"}\n" + good + "\n");
        },
        [&](std::string_view bytes) { out.append(bytes); });
    EXPECT_EQ(run.status, 1);
    if (MEMORY_MEASURED) {
        EXPECT_LT(run.peak_kb, PEAK_MEMORY_LIMIT_KB);
    }
    const std::size_t first = out.find('\n');
    const std::size_t second = out.find('\n', first + 1);
    ASSERT_NE(second, std::string::npos) << out.substr(0, 200);
    EXPECT_EQ(out.substr(0, first), out.substr(second + 1, out.size() - second - 2));
    EXPECT_EQ(out.substr(first + 1, second - first - 1), "{\"line\":2,\"error\":\"the line is longer than 1048576 bytes\"}");
}

// Standard error on a terminal shows the progress (designs done, the rate,
// the time left) and ends its line; the output file holds the designs alone.
TEST(DesignBatch, ShowsItsProgressOnATerminalOnly) {
    const TempDir dir;
    std::string lines;
    std::string ignored;
    for (std::uint64_t k = 0; k < 3000; ++k) lines += batch_line(k, ignored) + "\n";
    write_file(dir.file("in.jsonl"), lines);
    int master = -1;
    std::string slave;
    ASSERT_TRUE(open_pty(master, slave));
    const std::string in = dir.file("in.jsonl");
    const std::string out = dir.file("out.jsonl");
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int tty = open(slave.c_str(), O_RDWR);
        if (tty < 0 || dup2(tty, 2) < 0) _exit(127);
        close(master);
        execl(PMFIR_DESIGN_BINARY, PMFIR_DESIGN_BINARY, "--batch", in.c_str(), "-o", out.c_str(), "--jobs", "2",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string shown;
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) read_pty(master, shown, 50);
    read_pty(master, shown, 50);
    close(master);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 1);  // every tenth line refused
    EXPECT_NE(shown.find("pmfir-design: 3000 designs, "), std::string::npos) << shown;
    EXPECT_NE(shown.find("/s"), std::string::npos) << shown;
    EXPECT_EQ(shown.back(), '\n') << shown;
    const std::string written = read_file(out);
    EXPECT_EQ(static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n')), 3000U);
    EXPECT_EQ(written.find("designs,"), std::string::npos);
}

// A size limit (ulimit -f) fails the output with a message and status 3 and
// leaves nothing behind: the batch's file as it streams, a single design's
// file. Standard error goes through a pipe, which no limit holds back.
TEST(DesignBatch, ASizeLimitFailsTheOutputAndLeavesNothingBehind) {
    const TempDir dir;
    std::string lines;
    std::string ignored;
    for (std::uint64_t k = 0; k < 2000; ++k) lines += batch_line(k, ignored) + "\n";
    write_file(dir.file("in.jsonl"), lines);
    const auto limited = [&](int blocks, const std::string& command) {
        return run_binary("/bin/bash", dir.path, "",
                          {"-c", "set -o pipefail; { (ulimit -f " + std::to_string(blocks) + "; exec " + std::string(PMFIR_DESIGN_BINARY) + " " +
                                     command + ") 2>&1 >&3 3>&- | cat >&2; } 3>&1"});
    };
    const ProcessResult batch = limited(16, "--batch in.jsonl -o out.jsonl");
    EXPECT_EQ(batch.status, 3);
    EXPECT_NE(batch.err.find("out.jsonl: not written"), std::string::npos) << batch.err;
    const ProcessResult single = limited(
        1, "multiband --fs 10 --band 0:1:1:.01 --band 1.5:2:0:.01 --band 2.5:3:1:.01 --band 3.5:4:0:.01 "
        "--band 4.5:5:1:.01 --length 127 --format json -o out.json");
    EXPECT_EQ(single.status, 3);
    EXPECT_NE(single.err.find("out.json: not written"), std::string::npos) << single.err;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"in.jsonl"});
}

}  // namespace
}  // namespace pmfir::test
