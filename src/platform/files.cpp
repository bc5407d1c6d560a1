#include "platform/files.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pmfir {

namespace {

constexpr int DRIVE_COUNT = 5;  // A to E

// The largest file read_whole_file takes: far more than any parameter or
// coefficient file (a few kilobytes).
constexpr off_t MAX_READ_BYTES = off_t{1} << 20;

FileResult failure(int err) { return {false, std::strerror(err)}; }

FileResult success() { return {true, {}}; }

// Writes all bytes; false (errno set) when the file takes no more.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool is_directory(const std::string& folder, const dirent* entry) {
#ifdef DT_DIR
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
#endif
    struct stat st {};
    const std::string path = folder + "/" + entry->d_name;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string drive_folder(const FileSystem& fs, int drive) {
    if (drive == 0) return fs.root;
    if (drive < 1 || drive > DRIVE_COUNT) return {};
    return fs.root + "/" + static_cast<char>('A' + drive - 1);
}

std::string host_path(const FileSystem& fs, std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string folder = fs.root;
    if (name.size() >= 2 && name[1] == ':') {
        const char letter = name[0];
        if (letter < 'A' || letter > 'E') return {};
        folder = drive_folder(fs, letter - 'A' + 1);
        name.remove_prefix(2);
    }
    if (name.empty() || name == "." || name == "..") return {};
    for (const char c : name)
        if (c == '/' || c == '\0' || c == ':') return {};
    return folder + "/" + std::string(name);
}

ShortName decompose_short_name(std::string_view name) {
    // The name sits in a blank-filled field: past its end there are blanks.
    const auto at = [name](std::size_t i) { return i < name.size() ? name[i] : ' '; };
    ShortName out;
    out.key.fill(' ');
    std::size_t i = 0;
    int copied = 0;
    for (;;) {
        const char c = at(i);
        if (copied < 8 && c != ' ' && c != '.' && c != ':') {
            out.key[static_cast<std::size_t>(copied++)] = c;
            ++i;
            continue;
        }
        if (copied < 8 && c == ':') {
            // No character before the colon: no drive at all.
            out.drive = i > 0 ? static_cast<unsigned char>(name[i - 1]) - 64 : -1;
            out.key.fill(' ');
            copied = 0;
            ++i;
            continue;
        }
        if (c == '.') {
            for (std::size_t k = 0; k < 3; ++k) out.key[8 + k] = at(i + 1 + k);
        }
        return out;
    }
}

std::array<char, 11> short_name_key(std::string_view entry_name) { return decompose_short_name(entry_name).key; }

bool directory_has_match(const FileSystem& fs, int drive, const std::array<char, 11>& key) {
    const std::string folder = drive_folder(fs, drive);
    if (folder.empty()) return false;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (!found) {
        const dirent* entry = readdir(dir);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name.find(':') != std::string_view::npos) continue;
        if (short_name_key(name) != key) continue;
        found = !is_directory(folder, entry);
    }
    closedir(dir);
    return found;
}

FileResult read_whole_file(const std::string& path, std::string& contents) {
    contents.clear();
    // Without blocking, so that a named pipe nobody writes to is not waited
    // on; only a regular file is read, so that a device like /dev/zero is no
    // endless file, and none larger than any text file of the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return {false, "not a regular file"};
    }
    if (st.st_size > MAX_READ_BYTES) {
        close(fd);
        return failure(EFBIG);
    }
    char buf[8192];
    for (;;) {
        if (contents.size() > static_cast<std::size_t>(MAX_READ_BYTES)) {
            close(fd);
            contents.clear();
            return failure(EFBIG);
        }
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            close(fd);
            contents.clear();
            return failure(err);
        }
        if (n == 0) break;
        contents.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return success();
}

FileResult write_file_replacing(const std::string& path, std::string_view contents) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";

    // The new file gets the old one's permissions, or the usual ones.
    mode_t mode = 0;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    const int fd = mkstemp(temp.data());
    if (fd < 0) return failure(errno);
    const auto give_up = [&](int err) {
        close(fd);
        unlink(temp.c_str());
        return failure(err);
    };
    if (fchmod(fd, mode) != 0) return give_up(errno);
    if (!write_all(fd, contents)) return give_up(errno);
    if (fsync(fd) != 0) return give_up(errno);
    if (close(fd) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        return failure(err);
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        return failure(err);
    }
    // Make the rename itself durable; a folder that cannot be synced does not
    // make the write fail.
    const int dir_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        fsync(dir_fd);
        close(dir_fd);
    }
    return success();
}

FileResult overwrite_first_byte(const std::string& path, char byte) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    ssize_t n;
    do {
        n = pwrite(fd, &byte, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n != 1) {
        const int err = n < 0 ? errno : EIO;
        close(fd);
        return failure(err);
    }
    if (close(fd) != 0) return failure(errno);
    return success();
}

FileResult append_to_file(const std::string& path, std::string_view bytes) {
    // The open does not wait for a reader of a named pipe (no reader: the
    // open fails); the writes then wait as writes to a pipe do.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return failure(errno);
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        close(fd);
        return failure(err);
    }
    if (!write_all(fd, bytes)) {
        const int err = errno;
        close(fd);
        return failure(err);
    }
    if (close(fd) != 0) return failure(errno);
    return success();
}

std::vector<std::string> split_text_lines(std::string_view contents) {
    if (!contents.empty() && contents.back() == '\x1a') contents.remove_suffix(1);
    std::vector<std::string> lines;
    while (!contents.empty()) {
        const std::size_t lf = contents.find('\n');
        std::string_view line = contents.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (lf == std::string_view::npos) break;
        contents.remove_prefix(lf + 1);
    }
    return lines;
}

}  // namespace pmfir
