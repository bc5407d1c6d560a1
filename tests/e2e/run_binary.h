// Runs a built program as a child process in a folder, with standard input
// from a string and standard output and error captured.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "session/session.h"  // the exit statuses
#include "support/support.h"

namespace pmfir::test {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// args are the arguments after the program's name.
inline ProcessResult run_binary(const std::string& binary, const std::string& folder, const std::string& input,
                                const std::vector<std::string>& args = {}) {
    ProcessResult result;
    TempDir io;
    const std::string in_path = io.file("stdin");
    const std::string out_path = io.file("stdout");
    const std::string err_path = io.file("stderr");
    write_file(in_path, input);

    std::vector<char*> argv;
    std::string argv0 = binary;
    std::vector<std::string> rest = args;
    argv.push_back(argv0.data());
    for (std::string& a : rest) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(in_path.c_str(), O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

}  // namespace pmfir::test
