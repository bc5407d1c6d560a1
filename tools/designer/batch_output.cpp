/*
 * Sends bytes to a descriptor, either standard output or a temporary file that takes the target's
 * place at the end. The order is one open call, the write calls, then finish, or abandon after a
 * failure. Those last two go by temporary: while it is empty, as for standard output, they do
 * nothing.
 */
#include "designer/batch_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "designer/outputs.h"

namespace pmfir::designer {

namespace {

constexpr mode_t USUAL_MODE = 0666;  // less the umask
constexpr mode_t READ_WRITE_BITS = 0666;

}  // namespace

bool BatchOutput::open_standard_output() {
    fd = STDOUT_FILENO;
    return true;
}

bool BatchOutput::open_file(const std::string& target, std::string& reason) {
    path = target;
    // The same refusals as every other output, checked on an empty file
    // first: a name of the package, a link, a read-only file.
    struct stat st {};
    mode_t mode = USUAL_MODE;
    if (lstat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            reason = S_ISLNK(st.st_mode) ? "is a symbolic link" : "is not a regular file";
            return false;
        }
        // The rename at the end needs rights on the folder, not on the file, so a read-only target
        // has to be turned away here.
        if ((st.st_mode & S_IWUSR) == 0) {
            reason = "is read-only";
            return false;
        }
        mode = st.st_mode & READ_WRITE_BITS;
    }
    if (!write_output_file_allowed(target, reason)) return false;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string name = (slash == std::string::npos ? "./" : folder) + ".pmfir-design-XXXXXX";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    fd = mkstemp(buf.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    temporary = buf.data();
    // st is still zero when lstat found no file; a regular file has its type bits set. The umask
    // can be read only by setting it, so it is put back at once: 022 gives 0666 & ~022 = 0644.
    if (st.st_mode == 0) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = USUAL_MODE & ~mask;
    }
    if (fchmod(fd, mode & READ_WRITE_BITS) != 0) {
        reason = std::strerror(errno);
        abandon();
        return false;
    }
    return true;
}

bool BatchOutput::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A count of 0 is a failure too, as trying again might go on for ever.
        if (n <= 0) {
            failure = n < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool BatchOutput::finish(std::string& reason) {
    if (temporary.empty()) return true;
    // Synced before the rename, so that the target's name does not come to stand for data not yet
    // on the disk.
    if (fsync(fd) != 0 || close(fd) != 0) {
        reason = std::strerror(errno);
        fd = -1;
        return false;
    }
    fd = -1;
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    // The temporary name is gone now, and a later abandon must not act on it.
    temporary.clear();
    return true;
}

void BatchOutput::abandon() {
    if (temporary.empty()) return;
    if (fd >= 0) close(fd);
    fd = -1;
    unlink(temporary.c_str());
    temporary.clear();
}

bool same_output_as_input(const std::string& path, int fd) {
    struct stat a {};
    struct stat b {};
    return stat(path.c_str(), &a) == 0 && fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace pmfir::designer
