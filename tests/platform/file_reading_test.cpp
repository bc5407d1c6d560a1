// Reading a whole file when the name leads to something that is no text file
// of the program: a named pipe nobody writes to, a device that never ends, a
// file far larger than any the program writes. Each is refused at once; the
// reads run in a child process with an alarm, so that a read that waits or
// eats memory for ever fails the test instead of stopping it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::TempDir;

// read_whole_file(path) in a child process; the child's exit status says how
// it went: 0 refused, 1 read, 2 out of memory, 128 + a signal when it never
// came back.
int read_in_child(const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(30);
#if !defined(__SANITIZE_ADDRESS__)
        // A read into all memory ends in bad_alloc, not in swap. (The address
        // sanitizer's shadow memory leaves no room for such a limit.)
        const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
        setrlimit(RLIMIT_AS, &memory);
#endif
        try {
            std::string contents;
            _exit(read_whole_file(path, contents).ok ? 1 : 0);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FileReading, NamedPipeDeviceAndGiantFileAreRefused) {
    TempDir dir;
    const std::string pipe = dir.file("PIPE.FLT");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = dir.file("ZERO.FLT");
    std::filesystem::create_symlink("/dev/zero", device);
    // Sparse: it takes no room on the disk.
    const std::string giant = dir.file("GIANT.FLT");
    test::write_file(giant, "3\r\n");
    std::filesystem::resize_file(giant, std::uintmax_t{64} << 20);

    EXPECT_EQ(read_in_child(pipe), 0) << "named pipe";
    EXPECT_EQ(read_in_child(device), 0) << "/dev/zero";
    EXPECT_EQ(read_in_child(giant), 0) << "64 MiB file";

    std::string contents;
    const FileResult r = read_whole_file(pipe, contents);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "not a regular file");
    EXPECT_EQ(contents, "");
}

TEST(FileReading, RegularFilesThroughSymbolicLinksAreRead) {
    TempDir dir;
    const std::string target = dir.file("REAL.FLT");
    test::write_file(target, "3\r\n4\r\n");
    const std::string link = dir.file("LINK.FLT");
    std::filesystem::create_symlink(target, link);
    std::string contents;
    ASSERT_TRUE(read_whole_file(link, contents).ok);
    EXPECT_EQ(contents, "3\r\n4\r\n");
    // An empty file is a file too.
    test::write_file(target, "");
    ASSERT_TRUE(read_whole_file(link, contents).ok);
    EXPECT_EQ(contents, "");
}

// The limit is the largest size read: a file of exactly that many bytes is
// read whole, one byte more is refused as too large with nothing read. At the
// program's own limit (1 MiB, taken through the read loop's 8 KiB pieces)
// and at small ones that the first piece already passes.
TEST(FileReading, AFileOfExactlyTheLimitIsReadAndOneByteMoreIsNot) {
    TempDir dir;
    const std::string path = dir.file("EDGE.FLT");
    struct Case {
        std::size_t limit;
        std::size_t size;
        bool read;
    };
    const Case cases[] = {
        {TEXT_FILE_LIMIT, TEXT_FILE_LIMIT - 1, true},
        {TEXT_FILE_LIMIT, TEXT_FILE_LIMIT, true},
        {TEXT_FILE_LIMIT, TEXT_FILE_LIMIT + 1, false},
        {10, 10, true},
        {10, 11, false},
        {0, 0, true},
        {0, 1, false},
    };
    EXPECT_EQ(TEXT_FILE_LIMIT, std::size_t{1} << 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes at a limit of " + std::to_string(c.limit));
        std::string bytes(c.size, '7');
        for (std::size_t k = 0; k < bytes.size(); k += 97) bytes[k] = static_cast<char>('A' + k % 26);
        test::write_file(path, bytes);
        std::string contents = "left over";
        const FileResult r = read_whole_file(path, contents, c.limit);
        EXPECT_EQ(r.ok, c.read) << r.error;
        if (c.read) {
            EXPECT_EQ(contents, bytes);
        } else {
            EXPECT_EQ(r.error, std::strerror(EFBIG));
            EXPECT_EQ(contents, "");
        }
    }
}

}  // namespace
}  // namespace pmfir
