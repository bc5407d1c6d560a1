// The package's program-selection program: offers to start the FIR design
// program again or to leave the package, and writes HI.BAT for the package
// shell accordingly. It reads the package title and the design program's
// name from VORL.PAR in the working directory.
#include <cstdio>
#include <string>
#include <vector>

#include "console/number.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace {

constexpr std::size_t NAME_FIELD_WIDTH = 40;

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

bool read_line(std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}

bool write_batch(const pmfir::FileSystem& fs, const std::string& contents) {
    const pmfir::FileResult r = pmfir::write_file_replacing(pmfir::host_path(fs, "HI.BAT"), contents);
    if (!r.ok) std::fprintf(stderr, "select: cannot write HI.BAT: %s\n", r.error.c_str());
    return r.ok;
}

}  // namespace

int main() {
    const pmfir::FileSystem fs;
    std::string contents;
    if (const pmfir::FileResult r = pmfir::read_whole_file(pmfir::host_path(fs, "VORL.PAR"), contents); !r.ok) {
        std::fprintf(stderr, "select: cannot read VORL.PAR: %s\n", r.error.c_str());
        return 2;
    }
    const std::vector<std::string> lines = pmfir::split_text_lines(contents);
    if (lines.size() < 6) {
        std::fprintf(stderr, "select: VORL.PAR names no design program (line 6)\n");
        return 2;
    }
    const std::string title = trimmed(lines[1].substr(0, 40));
    const std::string program = trimmed(lines[5].substr(0, 20));
    const std::string quit_batch = "       \r\n";

    for (;;) {
        std::printf("\n  %s\n\n  PROGRAM SELECTION MENU\n\n", title.c_str());
        std::printf("    1: FIR FILTER DESIGN (%s)\n", program.c_str());
        std::printf("    2: LEAVE THE PACKAGE\n\n");
        std::printf(" OPTION DESIRED = ");
        std::fflush(stdout);
        std::string line;
        if (!read_line(line)) {
            std::printf("\n");
            write_batch(fs, quit_batch);
            std::fprintf(stderr, "select: end of console input\n");
            return 3;
        }
        const pmfir::FreeFormItem item = pmfir::first_item(line);
        const std::int32_t choice = item.kind == pmfir::ItemKind::Number ? pmfir::to_int32(item.value) : 0;
        if (choice == 1) {
            std::string name = program;
            name.resize(NAME_FIELD_WIDTH, ' ');
            return write_batch(fs, name + "\r\nHI.BAT\r\n") ? 0 : 2;
        }
        if (choice == 2) return write_batch(fs, quit_batch) ? 0 : 2;
    }
}
