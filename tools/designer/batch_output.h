// The batch's output, written as it comes: standard output, or a file that
// appears under its name only when the batch is complete (a temporary file
// in the same folder, renamed over it), with the refusals of every output of
// the program (a link, a read-only file, a name of the package).
#pragma once

#include <string>
#include <string_view>

namespace pmfir::designer {

struct BatchOutput {
    int fd = -1;
    std::string path;       // the target; empty for standard output
    std::string temporary;  // the file being written
    std::string failure;

    bool open_standard_output();
    bool open_file(const std::string& target, std::string& reason);
    bool write(std::string_view bytes);
    // Syncs and renames the file into place.
    bool finish(std::string& reason);
    // Removes the temporary file after a failure.
    void abandon();
    const std::string& error() const { return failure; }
};

// True when path names the file open on fd.
bool same_output_as_input(const std::string& path, int fd);

}  // namespace pmfir::designer
