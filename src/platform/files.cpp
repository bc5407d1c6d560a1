#include "platform/files.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/termination.h"

namespace pmfir {

namespace {

constexpr int DRIVE_COUNT = 5;  // A to E

// The largest file read_whole_file takes: far more than any parameter or
// coefficient file (a few kilobytes).

FileResult failure(int err) { return {false, std::strerror(err)}; }

FileResult success() { return {true, {}}; }

// The fault seam: every operation of a file write is counted, and the one
// whose number was set fails as a full or broken disk would.
struct FaultSeam {
    int fail_at = 0;
    int count = 0;
};
FaultSeam g_faults;

bool fault_now() {
    ++g_faults.count;
    return g_faults.fail_at != 0 && g_faults.count == g_faults.fail_at;
}

ssize_t checked_write(int fd, const char* data, std::size_t size) {
    if (fault_now()) {
        // The disk fills up half-way through the write.
        if (size > 1) static_cast<void>(write(fd, data, size / 2));
        errno = EIO;
        return -1;
    }
    return write(fd, data, size);
}

// The other operations fail as a whole (a close that fails still frees the
// descriptor).
template <typename Op>
int checked(Op op) {
    if (!fault_now()) return op();
    errno = EIO;
    return -1;
}

int checked_close(int fd) {
    if (!fault_now()) return close(fd);
    close(fd);
    errno = EIO;
    return -1;
}

// Writes all bytes; false (errno set) when the file takes no more, or when a
// terminating signal came while the write waited (errno EINTR).
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = checked_write(fd, bytes.data(), bytes.size());
        if (terminating_signal() != 0) {
            errno = EINTR;
            return false;
        }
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

FileResult read_whole_file(const std::string& path, std::string& contents, std::size_t max_bytes) {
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
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        close(fd);
        return failure(EFBIG);
    }
    char buf[8192];
    for (;;) {
        if (contents.size() > max_bytes) {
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

int set_file_fault(int n) {
    const int counted = g_faults.count;
    g_faults = FaultSeam{n, 0};
    return counted;
}

namespace {

// What an existing target allows: a regular file its owner may write (the
// new file gets its read and write bits, never an execute bit), or nothing
// yet (the usual bits). Links are not followed, so that a link is never
// replaced by a file of its own; the owner's write bit is looked at here
// because root would be let through by the system.
FileResult replacement_mode(const std::string& path, mode_t& mode) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
        return success();
    }
    if (S_ISLNK(st.st_mode)) return {false, "is a symbolic link"};
    if (S_ISDIR(st.st_mode)) return failure(EISDIR);
    if (!S_ISREG(st.st_mode)) return {false, "not a regular file"};
    if ((st.st_mode & S_IWUSR) == 0) return {false, "the file is read-only"};
    mode = st.st_mode & 0666;
    return success();
}

}  // namespace

FileResult write_file_replacing(const std::string& path, std::string_view contents) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";

    mode_t mode = 0;
    if (FileResult allowed = replacement_mode(path, mode); !allowed.ok) return allowed;

    const int fd = checked([&] { return mkstemp(temp.data()); });
    if (fd < 0) return failure(errno);
    const auto give_up = [&](int err) {
        close(fd);
        unlink(temp.c_str());
        return failure(err);
    };
    if (checked([&] { return fchmod(fd, mode); }) != 0) return give_up(errno);
    if (!write_all(fd, contents)) return give_up(errno);
    if (checked([&] { return fsync(fd); }) != 0) return give_up(errno);
    if (checked_close(fd) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        return failure(err);
    }
    if (checked([&] { return rename(temp.c_str(), path.c_str()); }) != 0) {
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

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

FileResult output_allowed(const std::string& path, const std::string& input) {
    if (path.empty()) return {false, "an empty file name"};
    if (!input.empty() && same_file(path, input)) return {false, "is the input file itself; not replaced"};
    return success();
}

// The folder a name is in and the name within it ("a/b/" is "b" in "a").
void split_folder(std::string path, std::string& folder, std::string& base) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

void sync_folder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The files the set moves into an existing folder, each checked as
// write_file_replacing checks its target, and the stale ones it removes.
FileResult set_allowed(const FolderSet& set, const std::vector<std::string>& stale,
                       std::vector<mode_t>& modes) {
    modes.clear();
    for (const std::string& name : set.names) {
        const std::string target = set.folder + "/" + name;
        mode_t mode = 0;
        if (FileResult r = replacement_mode(target, mode); !r.ok) return {false, target + ": " + r.error};
        if (FileResult r = output_allowed(target, set.input); !r.ok) return {false, target + ": " + r.error};
        modes.push_back(mode);
    }
    for (const std::string& name : stale) {
        const std::string target = set.folder + "/" + name;
        mode_t mode = 0;
        if (FileResult r = replacement_mode(target, mode); !r.ok) return {false, target + ": " + r.error};
    }
    return success();
}

// Moves the set's files into the folder that is there. Each old file the
// set replaces, and each stale one, is first moved aside into the temporary
// folder (".old-NAME"); when a move fails, what was moved in is taken out
// and what was moved aside is put back, so that the folder is as it was.
FileResult move_into_folder(FolderSet& set, const std::vector<mode_t>& modes, const std::vector<std::string>& stale) {
    std::vector<std::string> moved;  // in the folder from the set
    std::vector<std::string> aside;  // old files in the temporary folder
    const auto in_folder = [&](const std::string& name) { return set.folder + "/" + name; };
    const auto set_aside = [&](const std::string& name) { return set.temp + "/.old-" + name; };
    const auto undo = [&](const std::string& name) {
        const int err = errno;
        for (const std::string& n : moved) unlink(in_folder(n).c_str());
        for (const std::string& n : aside) rename(set_aside(n).c_str(), in_folder(n).c_str());
        return FileResult{false, in_folder(name) + ": " + std::strerror(err)};
    };
    const auto move_aside = [&](const std::string& name) {
        struct stat st {};
        if (lstat(in_folder(name).c_str(), &st) != 0) return true;
        if (checked([&] { return rename(in_folder(name).c_str(), set_aside(name).c_str()); }) != 0) return false;
        aside.push_back(name);
        return true;
    };
    for (const std::string& name : stale)
        if (!move_aside(name)) return undo(name);
    for (std::size_t k = 0; k < set.names.size(); ++k) {
        const std::string& name = set.names[k];
        const std::string from = set.temp + "/" + name;
        if (!move_aside(name) || checked([&] { return chmod(from.c_str(), modes[k]); }) != 0 ||
            checked([&] { return rename(from.c_str(), in_folder(name).c_str()); }) != 0)
            return undo(name);
        moved.push_back(name);
    }
    for (const std::string& name : aside) unlink(set_aside(name).c_str());
    return success();
}

}  // namespace

FileResult write_output_file(const std::string& path, std::string_view contents, const std::string& input) {
    if (FileResult r = output_allowed(path, input); !r.ok) return r;
    return write_file_replacing(path, contents);
}

FileResult begin_folder_set(const std::string& named, const std::string& input, FolderSet& set) {
    set = FolderSet{};
    if (named.empty()) return {false, "an empty folder name"};
    // Without its trailing slashes, so that a link to a folder is seen as
    // the link it is.
    std::string folder = named;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st {};
    if (lstat(folder.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return {false, "is a symbolic link"};
        if (!S_ISDIR(st.st_mode)) return {false, "is not a folder"};
    } else if (errno != ENOENT) {
        return failure(errno);
    }
    std::string parent;
    std::string base;
    split_folder(folder, parent, base);
    std::string temp = parent + "/." + base + ".XXXXXX";
    if (checked([&] { return mkdtemp(temp.data()) == nullptr ? -1 : 0; }) != 0) return failure(errno);
    set.folder = folder;
    set.temp = temp;
    set.input = input;
    return success();
}

FileResult add_to_folder_set(FolderSet& set, const std::string& name, std::string_view contents) {
    FileResult r = write_file_replacing(set.temp + "/" + name, contents);
    if (r.ok) set.names.push_back(name);
    return r;
}

FileResult commit_folder_set(FolderSet& set, const std::vector<std::string>& stale) {
    struct stat st {};
    if (lstat(set.folder.c_str(), &st) != 0) {
        // No folder yet: the temporary one becomes it, with the usual bits.
        const mode_t mask = umask(0);
        umask(mask);
        if (checked([&] { return chmod(set.temp.c_str(), 0777 & ~mask); }) != 0 ||
            checked([&] { return rename(set.temp.c_str(), set.folder.c_str()); }) != 0) {
            const int err = errno;
            abandon_folder_set(set);
            return failure(err);
        }
        set.temp.clear();
        std::string parent;
        std::string base;
        split_folder(set.folder, parent, base);
        sync_folder(parent);
        return success();
    }
    std::vector<mode_t> modes;
    FileResult r = set_allowed(set, stale, modes);
    if (r.ok) r = move_into_folder(set, modes, stale);
    if (r.ok) sync_folder(set.folder);
    abandon_folder_set(set);
    return r;
}

void abandon_folder_set(FolderSet& set) {
    if (set.temp.empty()) return;
    for (const std::string& name : set.names) unlink((set.temp + "/" + name).c_str());
    rmdir(set.temp.c_str());
    set.temp.clear();
}

FileResult overwrite_first_byte(const std::string& path, char byte) {
    const int fd = checked([&] { return open(path.c_str(), O_WRONLY | O_CLOEXEC); });
    if (fd < 0) return failure(errno);
    ssize_t n;
    do {
        n = checked([&] { return static_cast<int>(pwrite(fd, &byte, 1, 0)); });
    } while (n < 0 && errno == EINTR && terminating_signal() == 0);
    if (n != 1) {
        const int err = n < 0 ? errno : EIO;
        close(fd);
        return failure(err);
    }
    if (checked_close(fd) != 0) return failure(errno);
    return success();
}

FileResult append_to_file(const std::string& path, std::string_view bytes) {
    // The open does not wait for a reader of a named pipe (no reader: the
    // open fails); the writes then wait as writes to a pipe do.
    const int fd = checked(
        [&] { return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666); });
    if (fd < 0) return failure(errno);
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        close(fd);
        return failure(err);
    }
    // All or nothing: a regular file that took only part of the bytes is cut
    // back to its length before them (a pipe cannot take bytes back).
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const off_t before = st.st_size;
    const auto roll_back = [&](int err) {
        if (regular) static_cast<void>(checked([&] { return ftruncate(fd, before); }));
        close(fd);
        return failure(err);
    };
    if (!write_all(fd, bytes)) return roll_back(errno);
    if (regular && checked([&] { return fsync(fd); }) != 0) return roll_back(errno);
    if (checked_close(fd) != 0) {
        const int err = errno;
        if (regular) static_cast<void>(truncate(path.c_str(), before));
        return failure(err);
    }
    return success();
}

}  // namespace pmfir
