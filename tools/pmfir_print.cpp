// pmfir-print: the printer file PRN as pages a person can look at, a PDF
// document or PNG pictures, one page per printed page in the order printed.
#include <sys/stat.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/termination.h"
#include "print/exit_status.h"
#include "print/printer_file.h"
#include "print/render.h"

namespace {

using namespace pmfir::print;

// No printer file of the program comes near this (a report copy is a few
// kilobytes, a hard copy 17); anything larger is refused before it is read.
constexpr off_t MAX_PRINTER_FILE_BYTES = off_t{32} << 20;

static_assert(EXIT_USAGE == pmfir::cli::EXIT_USAGE, "a wrong command line ends every companion alike");

// Diagnostics shown on standard error; the count of the rest follows.
constexpr std::size_t SHOWN_DIAGNOSTICS = 20;

constexpr pmfir::cli::Program PROGRAM = {
    "pmfir-print",
    "usage: pmfir-print [PRN] [-o OUT.pdf] [--paper letter|a4]\n"
    "       pmfir-print [PRN] --png DIR [--paper letter|a4]\n",
    "\n"
    "Reads the printer file (PRN in the current folder unless named) and writes\n"
    "what the printer would have printed: a PDF with one page per printed page\n"
    "(OUT.pdf, by default the printer file's name with .pdf added), or with --png\n"
    "each page as DIR/page-001.png, DIR/page-002.png, ... at 360 pixels per inch.\n"
    "Every page gets a footer with the printer file's name, its number and the\n"
    "date; a page of hard copies has them in its middle.\n",
    "\n"
    "Exit status:\n"
    "  0  every byte understood, every page written\n"
    "  1  parts of the file not understood (each told on standard error with its\n"
    "     byte offset); the pages that could be read are written\n"
    "  2  wrong command line (also: OUT.pdf is the printer file itself)\n"
    "  3  the printer file cannot be read (missing, a folder, larger than 32 MiB)\n"
    "  4  the pages cannot be written\n"
    "  5  nothing has been printed: the file holds no page\n",
};

struct Options {
    std::string input = pmfir::PRINTER_FILE_NAME;
    std::string output;
    std::string png_folder;
    std::string paper = "letter";
};

void add_options(CLI::App& app, Options& o) {
    app.add_option("PRN", o.input, "the printer file (default: PRN)")->type_name("")->check(pmfir::cli::file_name());
    CLI::Option* pdf = app.add_option("-o", o.output, "the PDF (default: the printer file's name with .pdf)")
                           ->type_name("OUT.pdf")
                           ->check(pmfir::cli::file_name());
    CLI::Option* png = app.add_option("--png", o.png_folder, "the folder of the PNG pages, instead of a PDF")
                           ->type_name("DIR")
                           ->check(pmfir::cli::file_name());
    pdf->excludes(png);
    app.add_option("--paper", o.paper, "the paper: letter (the default) or a4")
        ->type_name("letter|a4")
        ->transform(pmfir::cli::one_of({"letter", "a4"}));
}

// The day the pages are made (and the moment, for the PDF's metadata):
// SOURCE_DATE_EPOCH's when it is set, in UTC, as reproducible builds do;
// otherwise today in local time, with cairo's own timestamp.
void date_pages(PageSetup& setup) {
    std::time_t when = std::time(nullptr);
    std::tm parts{};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    char* end = nullptr;
    const long long seconds = epoch != nullptr ? std::strtoll(epoch, &end, 10) : 0;
    if (epoch != nullptr && *epoch != '\0' && *end == '\0' && seconds >= 0) {
        when = static_cast<std::time_t>(seconds);
        if (gmtime_r(&when, &parts) == nullptr) return;
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
        setup.timestamp = stamp;
    } else if (localtime_r(&when, &parts) == nullptr) {
        return;
    }
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &parts);
    setup.date = day;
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

std::string page_file_name(std::size_t page) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%03zu.png", page + 1);
    return name;
}

bool holds_png(const std::string& path) {
    constexpr std::string_view SIGNATURE = "\x89PNG\r\n\x1a\n";
    char head[8] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    const bool png = std::fread(head, 1, sizeof head, f) == sizeof head && std::string_view(head, 8) == SIGNATURE;
    std::fclose(f);
    return png;
}

// The page files of an earlier printout in the folder that the new one
// does not have: only files this program writes, a regular file under a name
// it gives (page-004.png) beyond the new pages, holding a PNG picture.
// Anything else in the folder is left alone.
std::vector<std::string> stale_page_files(const std::string& folder, std::size_t pages) {
    std::vector<std::string> stale;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return stale;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        unsigned long number = 0;
        int used = 0;
        if (std::sscanf(name.c_str(), "page-%lu.png%n", &number, &used) != 1 ||
            static_cast<std::size_t>(used) != name.size() || number <= pages || page_file_name(number - 1) != name)
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && holds_png(path)) stale.push_back(name);
    }
    closedir(dir);
    return stale;
}

bool cannot_write(const std::string& path, const std::string& error) {
    std::fprintf(stderr, "pmfir-print: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}

// The pages as one set of PNG files in the folder: all of them, with the
// earlier printout's extra pages gone, or nothing changed.
bool write_pngs(const PrintedFile& file, const Options& o, const PageSetup& setup) {
    pmfir::FolderSet set;
    if (const pmfir::FileResult r = pmfir::begin_folder_set(o.png_folder, o.input, set); !r.ok)
        return cannot_write(o.png_folder, r.error);
    std::string png;
    for (std::size_t i = 0; i < file.pages.size(); ++i) {
        const RenderResult drawn = render_png(file, i, setup, png);
        if (!drawn.ok) {
            pmfir::abandon_folder_set(set);
            std::fprintf(stderr, "pmfir-print: cannot draw page %zu: %s\n", i + 1, drawn.error.c_str());
            return false;
        }
        if (const pmfir::FileResult r = pmfir::add_to_folder_set(set, page_file_name(i), png); !r.ok) {
            pmfir::abandon_folder_set(set);
            return cannot_write(o.png_folder + "/" + page_file_name(i), r.error);
        }
    }
    const pmfir::FileResult r = pmfir::commit_folder_set(set, stale_page_files(o.png_folder, file.pages.size()));
    return r.ok || cannot_write(o.png_folder, r.error);
}

bool write_pdf(const PrintedFile& file, const Options& o, const PageSetup& setup) {
    std::string pdf;
    const RenderResult r = render_pdf(file, setup, pdf);
    if (!r.ok) {
        std::fprintf(stderr, "pmfir-print: cannot draw the pages: %s\n", r.error.c_str());
        return false;
    }
    const pmfir::FileResult written = pmfir::write_output_file(o.output, pdf, o.input);
    return written.ok || cannot_write(o.output, written.error);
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
    const PrintedFile file = decode_printer_file(bytes);
    report_foreign_file(o.input, file, bytes.size());
    report_diagnostics(o.input, file);
    if (file.pages.empty()) {
        std::fprintf(stderr, "pmfir-print: %s: nothing printed on any page: nothing has been printed, nothing written\n",
                     o.input.c_str());
        return EXIT_NOTHING_PRINTED;
    }
    PageSetup setup;
    setup.paper = o.paper == "a4" ? Paper::A4 : Paper::Letter;
    setup.file_name = o.input;
    date_pages(setup);
    const bool png = !o.png_folder.empty();
    if (!(png ? write_pngs(file, o, setup) : write_pdf(file, o, setup))) return EXIT_UNWRITABLE;
    std::printf("%s: %zu page%s, %zu hard cop%s -> %s\n", o.input.c_str(), file.pages.size(),
                file.pages.size() == 1 ? "" : "s", file.pictures.size(), file.pictures.size() == 1 ? "y" : "ies",
                png ? o.png_folder.c_str() : o.output.c_str());
    return file.understood() ? EXIT_PRINTED : EXIT_NOT_UNDERSTOOD;
}

}  // namespace

int main(int argc, char** argv) {
    pmfir::ignore_write_signals();
    CLI::App app;
    pmfir::cli::describe(app, PROGRAM, PMFIR_VERSION);
    Options o;
    add_options(app, o);
    if (const int status = pmfir::cli::parse(app, PROGRAM, argc, argv); status != pmfir::cli::GO_ON) return status;
    if (o.png_folder.empty() && o.output.empty()) o.output = o.input + ".pdf";
    if (!o.output.empty() && pmfir::same_file(o.input, o.output)) {
        std::fprintf(stderr, "pmfir-print: %s is the printer file itself; not replaced\n", o.output.c_str());
        return EXIT_USAGE;
    }
    std::string bytes;
    std::string error;
    if (!read_printer_file(o.input, bytes, error)) {
        std::fprintf(stderr, "pmfir-print: %s: %s\n", o.input.c_str(), error.c_str());
        return EXIT_UNREADABLE;
    }
    if (bytes.empty()) {
        std::fprintf(stderr, "pmfir-print: %s is empty: nothing has been printed\n", o.input.c_str());
        return EXIT_NOTHING_PRINTED;
    }
    const int status = print_pages(o, bytes);
    release_render_caches();
    return status;
}
