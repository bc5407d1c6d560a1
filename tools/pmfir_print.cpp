// pmfir-print: the printer file PRN as pages a person can look at, a PDF
// document or PNG pictures, one page per printed page in the order printed.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/files.h"
#include "platform/printer.h"
#include "print/exit_status.h"
#include "print/printer_file.h"
#include "print/render.h"

namespace {

using namespace pmfir::print;

// No printer file of the program comes near this (a report copy is a few
// kilobytes, a hard copy 17); anything larger is refused before it is read.
constexpr off_t MAX_PRINTER_FILE_BYTES = off_t{32} << 20;

// Diagnostics shown on standard error; the count of the rest follows.
constexpr std::size_t SHOWN_DIAGNOSTICS = 20;

constexpr const char* USAGE =
    "usage: pmfir-print [PRN] [-o OUT.pdf]\n"
    "       pmfir-print [PRN] --png DIR\n";

constexpr const char* HELP =
    "\n"
    "Reads the printer file (PRN in the current folder unless named) and writes\n"
    "what the printer would have printed: a PDF with one page per printed page\n"
    "(OUT.pdf, by default the printer file's name with .pdf added), or with --png\n"
    "each page as DIR/page-001.png, DIR/page-002.png, ... at 360 pixels per inch.\n"
    "\n"
    "Exit status:\n"
    "  0  every byte understood, every page written\n"
    "  1  parts of the file not understood (each told on standard error with its\n"
    "     byte offset); the pages that could be read are written\n"
    "  2  wrong command line\n"
    "  3  the printer file cannot be read (missing, a folder, larger than 32 MiB)\n"
    "  4  the pages cannot be written\n"
    "  5  nothing has been printed: the file holds no page\n";

struct Options {
    std::string input = pmfir::PRINTER_FILE_NAME;
    std::string output;
    std::string png_folder;
    bool help = false;
};


// Takes the command line apart; false (with the reason) when it is wrong.
bool parse_options(int argc, char** argv, Options& o, std::string& error) {
    bool input_named = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "-o" || arg == "--png") {
            if (!has_value) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            (arg == "-o" ? o.output : o.png_folder) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            error = "unknown option " + std::string(arg);
            return false;
        } else if (input_named) {
            error = "more than one printer file named";
            return false;
        } else {
            o.input = arg;
            input_named = true;
        }
    }
    if (!o.output.empty() && !o.png_folder.empty()) {
        error = "-o and --png exclude each other";
        return false;
    }
    if (o.output.empty()) o.output = o.input + ".pdf";
    return true;
}

// Reads the printer file: a regular file of at most MAX_PRINTER_FILE_BYTES,
// refused before reading when it is larger or no file at all.
bool read_printer_file(const std::string& path, std::string& contents, std::string& error) {
    error.clear();
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) error = "is a folder, not a printer file";
        else if (!S_ISREG(st.st_mode)) error = "is not a regular file";
        else if (st.st_size > MAX_PRINTER_FILE_BYTES) error = "is larger than 32 MiB: no printer file of pmfir";
        if (!error.empty()) return false;
    }
    const pmfir::FileResult r =
        pmfir::read_whole_file(path, contents, static_cast<std::size_t>(MAX_PRINTER_FILE_BYTES));
    if (!r.ok) error = r.error;
    return r.ok;
}

// Writes a file through a temporary one renamed into place; a written file
// never has an execute bit, even where the old one had.
bool write_output(const std::string& path, const std::string& bytes) {
    const pmfir::FileResult r = pmfir::write_file_replacing(path, bytes);
    if (!r.ok) {
        std::fprintf(stderr, "pmfir-print: cannot write %s: %s\n", path.c_str(), r.error.c_str());
        return false;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & 0111) != 0) chmod(path.c_str(), st.st_mode & 0666);
    return true;
}

std::string page_file_name(const std::string& folder, std::size_t page) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%03zu.png", page + 1);
    return folder + "/" + name;
}

bool write_pngs(const PrintedFile& file, const std::string& folder) {
    struct stat st {};
    if (mkdir(folder.c_str(), 0777) != 0 && !(errno == EEXIST && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        std::fprintf(stderr, "pmfir-print: cannot make the folder %s: %s\n", folder.c_str(),
                     errno == EEXIST ? "a file of that name is in the way" : std::strerror(errno));
        return false;
    }
    std::string png;
    for (std::size_t i = 0; i < file.pages.size(); ++i) {
        const pmfir::print::RenderResult r = pmfir::print::render_png(file, i, png);
        if (!r.ok) {
            std::fprintf(stderr, "pmfir-print: cannot draw page %zu: %s\n", i + 1, r.error.c_str());
            return false;
        }
        if (!write_output(page_file_name(folder, i), png)) return false;
    }
    return true;
}

bool write_pdf(const PrintedFile& file, const std::string& path) {
    std::string pdf;
    const pmfir::print::RenderResult r = pmfir::print::render_pdf(file, pdf);
    if (!r.ok) {
        std::fprintf(stderr, "pmfir-print: cannot draw the pages: %s\n", r.error.c_str());
        return false;
    }
    return write_output(path, pdf);
}

void report_diagnostics(const std::string& path, const PrintedFile& file) {
    const std::size_t shown = std::min(file.diagnostics.size(), SHOWN_DIAGNOSTICS);
    for (std::size_t i = 0; i < shown; ++i) {
        const pmfir::print::Diagnostic& d = file.diagnostics[i];
        std::fprintf(stderr, "pmfir-print: %s: offset %zu: %s\n", path.c_str(), d.offset, d.message.c_str());
    }
    const std::size_t more = file.diagnostics.size() - shown + file.diagnostics_left_out;
    if (more > 0) std::fprintf(stderr, "pmfir-print: %s: %zu more places not understood\n", path.c_str(), more);
}

// A file of which a quarter or more is stray bytes is said to be no printer
// file at all.
void report_foreign_file(const std::string& path, const PrintedFile& file, std::size_t size) {
    if (file.bytes_not_understood < (size + 3) / 4) return;
    std::fprintf(stderr, "pmfir-print: %s does not look like a printer file: %zu of its %zu bytes not understood\n",
                 path.c_str(), file.bytes_not_understood, size);
}

// Decodes the file that was read and writes its pages; the exit status.
int print_pages(const Options& o, const std::string& bytes) {
    const PrintedFile file = pmfir::print::decode_printer_file(bytes);
    report_foreign_file(o.input, file, bytes.size());
    report_diagnostics(o.input, file);
    const int status = file.understood() ? EXIT_PRINTED : EXIT_NOT_UNDERSTOOD;
    if (file.pages.empty()) {
        std::fprintf(stderr, "pmfir-print: %s: nothing printed on any page; nothing written\n", o.input.c_str());
        return file.understood() ? EXIT_NOTHING_PRINTED : EXIT_NOT_UNDERSTOOD;
    }
    const bool png = !o.png_folder.empty();
    if (!(png ? write_pngs(file, o.png_folder) : write_pdf(file, o.output))) return EXIT_UNWRITABLE;
    std::printf("%s: %zu page%s, %zu hard cop%s -> %s\n", o.input.c_str(), file.pages.size(),
                file.pages.size() == 1 ? "" : "s", file.pictures.size(), file.pictures.size() == 1 ? "y" : "ies",
                png ? o.png_folder.c_str() : o.output.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse_options(argc, argv, o, error)) {
        std::fprintf(stderr, "pmfir-print: %s\n%s(pmfir-print --help tells more)\n", error.c_str(), USAGE);
        return EXIT_USAGE;
    }
    if (o.help) {
        std::fputs(USAGE, stdout);
        std::fputs(HELP, stdout);
        return EXIT_PRINTED;
    }
    std::string bytes;
    if (!read_printer_file(o.input, bytes, error)) {
        std::fprintf(stderr, "pmfir-print: %s: %s\n", o.input.c_str(), error.c_str());
        return EXIT_UNREADABLE;
    }
    if (bytes.empty()) {
        std::fprintf(stderr, "pmfir-print: %s is empty: nothing has been printed\n", o.input.c_str());
        return EXIT_NOTHING_PRINTED;
    }
    const int status = print_pages(o, bytes);
    pmfir::print::release_render_caches();
    return status;
}
