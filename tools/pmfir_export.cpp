// pmfir-export: the taps of a coefficient file in the formats of the tools
// users already have: plain text, CSV, JSON, a C header and the coefficient
// file of FPGA FIR cores. The file goes through pmfir's own reader; a file it
// refuses gives its message and no output.
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "formats/export_design.h"
#include "formats/export_formats.h"
#include "platform/files.h"
#include "platform/termination.h"

namespace {

using namespace pmfir::exporter;

constexpr int EXIT_EXPORTED = 0;
constexpr int EXIT_REFUSED = 1;  // the file cannot be read, or the format cannot hold its design
constexpr int EXIT_USAGE = pmfir::cli::EXIT_USAGE;  // the command line is wrong; the output is the input
constexpr int EXIT_NOT_WRITTEN = 3;  // the output cannot be written

constexpr pmfir::cli::Program PROGRAM = {
    "pmfir-export",
    "usage: pmfir-export FILE.FLT [--format txt|csv|json|c|coe] [-o OUT] [--name NAME]\n",
    "\n"
    "Writes the taps of a pmfir coefficient file to standard output, or to OUT\n"
    "(replaced as a whole, and only when the export succeeds).\n",
    "\n"
    "Formats:\n"
    "  txt   one tap per line, exact in double precision (the default)\n"
    "  csv   index,tap and for a quantized design code; RFC 4180\n"
    "  json  the specification, the design, the taps before and after\n"
    "        quantization, and the bits, exponent, scale and codes\n"
    "  c     a C99/C++ header: NAME_taps() and NAME_codes() with\n"
    "        NAME_LENGTH and NAME_SCALE\n"
    "  coe   radix=10; coefdata= the integer codes (quantized designs)\n"
    "\n"
    "Exit status: 0 exported, 1 the file or the format refused, 2 a wrong\n"
    "command line (or OUT is FILE.FLT itself), 3 the output not written.\n",
};

struct Options {
    std::string input;
    std::string output;  // empty: standard output
    std::string c_name;  // empty: from the input's name
    std::string format = "txt";
};

// The command line's options, with their checks.
void add_options(CLI::App& app, Options& o) {
    app.add_option("FILE.FLT", o.input, "the coefficient file")->required()->type_name("");
    app.add_option("--format", o.format, "the format (below; default txt)")
        ->type_name("txt|csv|json|c|coe")
        ->transform(pmfir::cli::one_of({"txt", "csv", "json", "c", "coe"}));
    app.add_option("-o", o.output, "the output file (default: standard output)")
        ->type_name("OUT")
        ->check(pmfir::cli::file_name());
    app.add_option("--name", o.c_name, "the C header's prefix (default: from the file's name)")
        ->type_name("NAME")
        ->check(pmfir::cli::rule(
            [](std::string& name) { return c_identifier(name) ? std::string() : "needs a C identifier: " + name; }));
}

int refused(const std::string& file, const std::string& problem, int status) {
    std::fprintf(stderr, "%s: %s: %s\n", PROGRAM.name, file.c_str(), problem.c_str());
    return status;
}

bool write_standard_output(const std::string& text) {
    // fwrite may only fill the buffer, so its count alone proves little. The flush comes first in
    // the return so that it runs even after a short write.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    pmfir::ignore_write_signals();
    CLI::App app;
    pmfir::cli::describe(app, PROGRAM, PMFIR_VERSION);
    Options options;
    add_options(app, options);
    if (const int status = pmfir::cli::parse(app, PROGRAM, argc, argv); status != pmfir::cli::GO_ON) return status;
    ExportFormat format = ExportFormat::Text;
    export_format_named(options.format, format);

    std::string contents;
    if (const pmfir::FileResult r = pmfir::read_whole_file(options.input, contents); !r.ok)
        return refused(options.input, r.error, EXIT_REFUSED);
    const LoadOutcome loaded = load_export_design(contents);
    if (!loaded.ok) return refused(options.input, loaded.problem, EXIT_REFUSED);

    const std::string c_name = options.c_name.empty() ? c_name_for_file(options.input) : options.c_name;
    std::string text;
    std::string problem;
    if (!export_design(loaded.design, format, c_name, text, problem))
        return refused(options.input, problem, EXIT_REFUSED);

    if (options.output.empty()) {
        return write_standard_output(text) ? EXIT_EXPORTED
                                           : refused("standard output", "cannot be written", EXIT_NOT_WRITTEN);
    }
    if (pmfir::same_file(options.input, options.output))
        return refused(options.output, "is the coefficient file itself; not replaced", EXIT_USAGE);
    if (const pmfir::FileResult r = pmfir::write_output_file(options.output, text, options.input); !r.ok)
        return refused(options.output, r.error, EXIT_NOT_WRITTEN);
    return EXIT_EXPORTED;
}
