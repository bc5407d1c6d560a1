// The package's program-selection program: offers to start the FIR design
// program again or to leave the package, and writes HI.BAT for the package
// shell accordingly. It reads the package title and the design program's
// name from VORL.PAR in the working directory.
#include <cstdio>
#include <string>
#include <string_view>

#include "formats/number.h"
#include "files/package_link.h"
#include "platform/files.h"
#include "design/numbers.h"
#include "platform/termination.h"
#include "session/session.h"

namespace {

// Strips blanks and tabs from the end only: leading ones stay, and a string of nothing else comes
// back empty.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Returns false only when input ends before any character is read. An empty line still counts as a
// line, and so does a last line with no newline; "1\r\n" yields "1".
bool read_line(std::string& line) {
    line.clear();
    // An int, so that EOF stays distinct from every character value.
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}

bool write_batch(const pmfir::FileSystem& fs, std::string_view contents) {
    const pmfir::FileResult r = pmfir::write_file_replacing(pmfir::host_path(fs, pmfir::BATCH_FILE_NAME), contents);
    if (!r.ok) std::fprintf(stderr, "select: cannot write HI.BAT: %s\n", r.error.c_str());
    return r.ok;
}

}  // namespace

int main() {
    using namespace pmfir;
    // A size limit or a reader that left fails the write with a message.
    ignore_write_signals();
    const FileSystem fs;
    std::string contents;
    if (const FileResult r = read_whole_file(host_path(fs, PARAMETER_FILE_NAME), contents); !r.ok) {
        std::fprintf(stderr, "select: cannot read VORL.PAR: %s\n", r.error.c_str());
        return EXIT_STATUS_FILE_ERROR;
    }
    Settings settings;
    if (std::string error; !parse_parameter_file(contents, settings, error)) {
        std::fprintf(stderr, "select: VORL.PAR: %s\n", error.c_str());
        return EXIT_STATUS_FILE_ERROR;
    }
    const std::string title = trimmed(settings.title);
    const std::string program = trimmed(settings.program_names[DESIGN_PROGRAM]);

    for (;;) {
        std::printf("\n  %s\n\n  PROGRAM SELECTION MENU\n\n", title.c_str());
        std::printf("    1: FIR FILTER DESIGN (%s)\n", program.c_str());
        std::printf("    2: LEAVE THE PACKAGE\n\n");
        std::printf(" OPTION DESIRED = ");
        std::fflush(stdout);
        std::string line;
        if (!read_line(line)) {
            std::printf("\n");
            write_batch(fs, BATCH_END_OF_CHAIN);
            std::fprintf(stderr, "select: end of console input\n");
            return EXIT_STATUS_END_OF_INPUT;
        }
        const FreeFormItem item = first_item(line);
        const std::int32_t choice = item.kind == ItemKind::Number ? to_int32(item.value) : 0;
        const int written = EXIT_STATUS_MENU_EXIT;
        const int not_written = EXIT_STATUS_FILE_ERROR;
        if (choice == 1) return write_batch(fs, batch_running(program)) ? written : not_written;
        if (choice == 2) return write_batch(fs, BATCH_END_OF_CHAIN) ? written : not_written;
    }
}
