// pmfir-workspace: makes a folder a ready workspace of the filter design
// package: the parameter file VORL.PAR and the package's two programs,
// SELECT.EXE (the program selection) and PMFIR.EXE (the FIR design program),
// as links to the programs installed beside this command.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/command_line.h"
#include "platform/files.h"
#include "platform/termination.h"

namespace {

constexpr int EXIT_MADE = 0;
constexpr int EXIT_NOT_MADE = 3;  // something in the way, a file that cannot be written, no programs beside

constexpr std::size_t TITLE_LIMIT = 40;  // the banner's width
constexpr int PRINTER_TYPES = 3;          // 0, 1 and 2; a negative type is no printer
constexpr int DISPLAY_COLOUR = 2;
constexpr int DISPLAY_MONO = 1;
constexpr const char* PARAMETER_FILE = "VORL.PAR";

constexpr pmfir::cli::Program PROGRAM = {
    "pmfir-workspace",
    "usage: pmfir-workspace [--title TEXT] [--printer N] [--display colour|mono] [--] DIR\n",
    "\n"
    "Makes DIR (created when missing) a workspace of the filter design package:\n"
    "the parameter file VORL.PAR, and SELECT.EXE and PMFIR.EXE as links to the\n"
    "programs pmfir-select and pmfir installed beside pmfir-workspace. Start the\n"
    "package there with: pmfir-shell DIR\n"
    "\n"
    "An existing VORL.PAR is kept unless an option below is given; then it is\n"
    "written anew from the options (the others at their defaults). The links are\n"
    "always made anew. A folder or anything else but a file in the way of\n"
    "VORL.PAR or a link is refused, and nothing is changed.\n",
    "\n"
    "Exit status: 0 the workspace is ready, 2 a wrong command line, 3 the\n"
    "workspace cannot be made (told on standard error).\n",
};

struct Options {
    std::string folder;
    std::string title = "QUENBROOK FILTER DESIGN PACKAGE";
    int printer = 1;
    std::string display = "colour";
};

std::string check_title(const std::string& title) {
    if (title.size() > TITLE_LIMIT) return "the title has more than 40 characters";
    for (const char c : title)
        if (c < ' ' || c > '~') return "the title may hold printable characters only";
    return {};
}

// A printer type as the parameter file holds it: a whole number of at most
// six digits, 0 to 2 or negative.
std::string check_printer(const std::string& text) {
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    const bool number = text.size() > digits && text.size() <= digits + 6 &&
                        text.find_first_not_of("0123456789", digits) == std::string::npos;
    if (!number) return "takes a whole number, not '" + text + "'";
    return std::stoi(text) < PRINTER_TYPES ? "" : "takes 0, 1, 2 or a negative number";
}

void add_options(CLI::App& app, Options& o) {
    app.add_option("DIR", o.folder, "the workspace folder")
        ->required()
        ->type_name("")
        ->check(pmfir::cli::file_name());
    app.add_option("--title", o.title, "the package title in the banner (at most 40 characters)")
        ->type_name("TEXT")
        ->check(pmfir::cli::rule(check_title));
    app.add_option("--printer", o.printer, "the printer type: 0, 1 or 2, or a negative number for none (default 1)")
        ->type_name("N")
        ->check(pmfir::cli::rule(check_printer));
    app.add_option("--display", o.display, "colour (the default) or mono")
        ->type_name("colour|mono")
        ->transform(pmfir::cli::one_of({"colour", "color", "mono"}));
}

int not_made(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "pmfir-workspace: %s: %s\n", what.c_str(), why.c_str());
    return EXIT_NOT_MADE;
}

// The folder this program runs from, where pmfir and pmfir-select are.
std::string own_folder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

// What stands under a name: nothing, a file or a link (both may be
// replaced), or something in the way; the reason when in the way.
std::string in_the_way(const std::string& path, bool link_to_file_allowed) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (!link_to_file_allowed || (stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))) return {};
        return "a link to no file is in the way";
    }
    return S_ISDIR(st.st_mode) ? "a folder is in the way" : "something that is no file is in the way";
}

std::string parameter_file(const Options& o) {
    const int display = o.display == "mono" ? DISPLAY_MONO : DISPLAY_COLOUR;
    std::string text;
    for (const std::string& line : {std::string("0"), o.title, std::to_string(o.printer), std::to_string(display),
                                    std::string("SELECT.EXE"), std::string("PMFIR.EXE"), std::string(),
                                    std::string(), std::string()})
        text += line + "\r\n";
    return text;
}

// Makes `link` a symbolic link to `target`: a new link beside it renamed
// over it, so that the name always leads somewhere.
pmfir::FileResult make_link(const std::string& target, const std::string& link) {
    const std::size_t slash = link.rfind('/');
    const std::string prefix = link.substr(0, slash + 1) + "." + link.substr(slash + 1) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = prefix + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (symlink(target.c_str(), temp.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return {false, std::strerror(errno)};
        }
        if (rename(temp.c_str(), link.c_str()) != 0) {
            const int err = errno;
            unlink(temp.c_str());
            return {false, std::strerror(err)};
        }
        return {true, {}};
    }
    return {false, std::strerror(EEXIST)};
}

int make_workspace(const Options& o, bool rewrite) {
    const std::string here = own_folder();
    for (const char* program : {"pmfir", "pmfir-select"})
        if (here.empty() || access((here + "/" + program).c_str(), X_OK) != 0)
            return not_made(here + "/" + program, "missing: pmfir is not installed beside pmfir-workspace");

    const std::string parameters = o.folder + "/" + PARAMETER_FILE;
    const std::string links[][2] = {{here + "/pmfir", o.folder + "/PMFIR.EXE"},
                                    {here + "/pmfir-select", o.folder + "/SELECT.EXE"}};
    // Everything in the way is told before anything is changed.
    std::error_code ec;
    if (std::filesystem::exists(o.folder, ec) && !std::filesystem::is_directory(o.folder, ec))
        return not_made(o.folder, "is not a folder");
    if (const std::string why = in_the_way(parameters, !rewrite); !why.empty()) return not_made(parameters, why);
    for (const auto& link : links)
        if (const std::string why = in_the_way(link[1], false); !why.empty()) return not_made(link[1], why);

    const bool existed = std::filesystem::exists(o.folder, ec);
    std::filesystem::create_directories(o.folder, ec);
    if (ec || !std::filesystem::is_directory(o.folder, ec)) return not_made(o.folder, "cannot make the folder");
    // A folder this run made and could not fill is taken away again.
    const auto fail = [&](const std::string& what, const std::string& why) {
        if (!existed) rmdir(o.folder.c_str());
        return not_made(what, why);
    };
    struct stat st {};
    if (rewrite || lstat(parameters.c_str(), &st) != 0) {
        if (const pmfir::FileResult r = pmfir::write_output_file(parameters, parameter_file(o)); !r.ok)
            return fail(parameters, r.error);
    }
    for (const auto& link : links)
        if (const pmfir::FileResult r = make_link(link[0], link[1]); !r.ok) return fail(link[1], r.error);
    return EXIT_MADE;
}

}  // namespace

int main(int argc, char** argv) {
    pmfir::ignore_write_signals();
    CLI::App app;
    pmfir::cli::describe(app, PROGRAM, PMFIR_VERSION);
    Options o;
    add_options(app, o);
    if (const int status = pmfir::cli::parse(app, PROGRAM, argc, argv); status != pmfir::cli::GO_ON) return status;
    const bool rewrite = app.count("--title") + app.count("--printer") + app.count("--display") > 0;
    return make_workspace(o, rewrite);
}
