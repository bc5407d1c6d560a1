// pmfir: the interactive FIR filter design program.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/app.h"
#include "files/package_link.h"
#include "platform/files.h"
#include "platform/io.h"

namespace {

// A wrong command line ends with the status of a file that cannot be used.
constexpr int EXIT_USAGE = pmfir::EXIT_STATUS_FILE_ERROR;

constexpr const char* HELP_TEXT =
    "Usage: pmfir [--help | --version]\n"
    "\n"
    "Designs linear-phase FIR filters with the Parks-McClellan algorithm in an\n"
    "80x25 text-screen dialogue. pmfir takes no other arguments.\n"
    "\n"
    "pmfir runs in a workspace: a folder holding the package's parameter file\n"
    "VORL.PAR (title, printer and display settings, the package's program names)\n"
    "and its programs SELECT.EXE and PMFIR.EXE. Make one and start the package:\n"
    "\n"
    "    pmfir-workspace DIR\n"
    "    pmfir-shell DIR\n"
    "\n"
    "On a terminal pmfir draws its screen there; otherwise it prints each screen\n"
    "as 25 lines and a form-feed line and reads its answers line by line.\n"
    "Exit status: 0 left through the menus, 3 end of input (or Ctrl-C),\n"
    "4 standard output lost, 2 a parameter file or workspace file that cannot\n"
    "be used, or a wrong argument.\n"
    "\n"
    "More: man pmfir, and the README.\n";

// The hint for a terminal user whose folder is no workspace, or a workspace
// without its program selection: otherwise the drive question is all they see.
std::string workspace_hint() {
    const pmfir::FileSystem fs;
    // Any answer but 0 is taken as the parameter file not being there.
    if (pmfir::file_exists(fs, pmfir::PARAMETER_FILE_NAME) != 0)
        return "pmfir: no workspace here (no VORL.PAR) - make one with: pmfir-workspace DIR";
    std::string contents;
    pmfir::Settings settings;
    std::string error;
    // A parameter file that is there but cannot be read or parsed gives no hint, as making a
    // workspace is advice for a missing one.
    if (!pmfir::read_whole_file(pmfir::host_path(fs, pmfir::PARAMETER_FILE_NAME), contents).ok ||
        !pmfir::parse_parameter_file(contents, settings, error))
        return {};
    std::string name = settings.program_names[1];
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole name is erased and the next line returns.
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) return {};
    // Keeps the name for the message, whatever find_program does with its argument.
    const std::string named = name;
    if (pmfir::find_program(fs, name)) return {};
    return "pmfir: this workspace has no " + named + " - run: pmfir-workspace .";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool known = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0;
        if (!known || argc > 2) {
            // Names the argument that is in the way: for "--help x" it is x, for "-x" it is -x
            // itself.
            std::fprintf(stderr, "pmfir: unexpected argument '%s' (pmfir --help shows the usage)\n",
                         argv[known ? 2 : 1]);
            return EXIT_USAGE;
        }
        // Only --help and --version get this far, and their third characters, h and v, tell them
        // apart.
        if (argv[1][2] == 'h')
            std::fputs(HELP_TEXT, stdout);
        else
            std::printf("pmfir %s\n", PMFIR_VERSION);
        // The text may still sit in the buffer, so a full disk or closed pipe can show only at the
        // flush.
        return std::fflush(stdout) == 0 ? pmfir::EXIT_STATUS_MENU_EXIT : pmfir::EXIT_STATUS_OUTPUT_LOST;
    }
    // Worked out before the console is opened, and only when standard input is a terminal;
    // scripted runs skip the check of the folder.
    const std::string hint = isatty(STDIN_FILENO) == 1 ? workspace_hint() : std::string();
    auto session = std::make_unique<pmfir::Session>();
    session->console.io = pmfir::open_console_io();
    if (!hint.empty()) {
        // A terminal on standard input does not settle how the screens are shown, so the choice
        // made by open_console_io decides: the notice goes with a drawn screen, standard error
        // with printed ones.
        if (session->console.io.presentation == pmfir::PresentationKind::Terminal)
            session->console.io.notice = hint;
        else
            std::fprintf(stderr, "%s\n", hint.c_str());
    }
    const int status = pmfir::main_loop(*session);
    // The last screen goes out while the console is still open, and messages for standard error
    // wait until it is closed, so they are not mixed into the screen.
    pmfir::present_final(session->console.io, session->console.screen);
    pmfir::close_console_io(session->console.io);
    if (!session->fatal_message.empty()) std::fprintf(stderr, "%s\n", session->fatal_message.c_str());
    // The last screen that could not be written is lost output too.
    if (const int err = session->console.io.out_error; err != 0 && session->fatal_message.empty()) {
        // Reached only without a fatal message, so a single reason is printed. The status returned
        // here replaces the one from main_loop, even when that reported a normal exit.
        std::fprintf(stderr, "%s\n", pmfir::output_lost_message(err).c_str());
        return pmfir::EXIT_STATUS_OUTPUT_LOST;
    }
    return status;
}
