// pmfir-export: the taps of a coefficient file in the formats of the tools
// users already have: plain text, CSV, JSON, a C header and the coefficient
// file of FPGA FIR cores. The file goes through pmfir's own reader; a file it
// refuses gives its message and no output.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "formats/export_design.h"
#include "formats/export_formats.h"
#include "platform/files.h"

namespace {

using namespace pmfir::exporter;

constexpr int EXIT_EXPORTED = 0;
constexpr int EXIT_REFUSED = 1;      // the file cannot be read, or the format cannot hold its design
constexpr int EXIT_USAGE = 2;        // the command line is wrong
constexpr int EXIT_NOT_WRITTEN = 3;  // the output cannot be written

constexpr const char* PROGRAM = "pmfir-export";

constexpr const char* USAGE =
    "usage: pmfir-export FILE.FLT [--format txt|csv|json|c|coe] [-o OUT] [--name NAME]\n"
    "\n"
    "Writes the taps of a pmfir coefficient file to standard output, or to OUT\n"
    "(replaced as a whole, and only when the export succeeds).\n"
    "\n"
    "  --format txt   one tap per line, exact in double precision (the default)\n"
    "  --format csv   index,tap and for a quantized design code; RFC 4180\n"
    "  --format json  the specification, the design, the taps before and after\n"
    "                 quantization, and the bits, exponent, scale and codes\n"
    "  --format c     a C99/C++ header: NAME_taps() and NAME_codes() with\n"
    "                 NAME_LENGTH and NAME_SCALE\n"
    "  --format coe   radix=10; coefdata= the integer codes (quantized designs)\n"
    "  --name NAME    the C header's prefix (default: the file's name)\n"
    "  -o OUT         the output file\n"
    "  --help         this text\n"
    "\n"
    "Exit status: 0 exported, 1 the file or the format refused, 2 a wrong\n"
    "command line, 3 the output not written.\n";

struct Options {
    std::string input;
    std::string output;  // empty: standard output
    std::string c_name;  // empty: from the input's name
    ExportFormat format = ExportFormat::Text;
    bool help = false;
};

int usage_error(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n%s", PROGRAM, what.c_str(), USAGE);
    return EXIT_USAGE;
}

// Fills options from argv; the status to end with when the command line is
// wrong, else EXIT_EXPORTED.
int parse_options(int argc, char** argv, Options& options) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        const bool takes_value = arg == "--format" || arg == "-o" || arg == "--name";
        if (takes_value && k + 1 >= argc) return usage_error(std::string(arg) + " needs a value");
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--format") {
            if (!export_format_named(argv[++k], options.format))
                return usage_error(std::string("unknown format: ") + argv[k]);
        } else if (arg == "-o") {
            options.output = argv[++k];
            if (options.output.empty()) return usage_error("-o needs a file name");
        } else if (arg == "--name") {
            options.c_name = argv[++k];
            if (!c_identifier(options.c_name)) return usage_error("--name needs a C identifier: " + options.c_name);
        } else if (arg.size() > 1 && arg.front() == '-') {
            return usage_error("unknown option: " + std::string(arg));
        } else if (!options.input.empty()) {
            return usage_error("one coefficient file only");
        } else {
            options.input = arg;
        }
    }
    if (!options.help && options.input.empty()) return usage_error("no coefficient file given");
    return EXIT_EXPORTED;
}

int refused(const std::string& file, const std::string& problem, int status) {
    std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, file.c_str(), problem.c_str());
    return status;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool write_standard_output(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = parse_options(argc, argv, options); status != EXIT_EXPORTED) return status;
    if (options.help) {
        return write_standard_output(USAGE) ? EXIT_EXPORTED : EXIT_NOT_WRITTEN;
    }

    std::string contents;
    if (const pmfir::FileResult r = pmfir::read_whole_file(options.input, contents); !r.ok)
        return refused(options.input, r.error, EXIT_REFUSED);
    const LoadOutcome loaded = load_export_design(contents);
    if (!loaded.ok) return refused(options.input, loaded.problem, EXIT_REFUSED);

    const std::string c_name = options.c_name.empty() ? c_name_for_file(options.input) : options.c_name;
    std::string text;
    std::string problem;
    if (!export_design(loaded.design, options.format, c_name, text, problem))
        return refused(options.input, problem, EXIT_REFUSED);

    if (options.output.empty()) {
        return write_standard_output(text) ? EXIT_EXPORTED
                                           : refused("standard output", "cannot be written", EXIT_NOT_WRITTEN);
    }
    if (same_file(options.input, options.output))
        return refused(options.output, "is the coefficient file itself; not replaced", EXIT_USAGE);
    if (const pmfir::FileResult r = pmfir::write_file_replacing(options.output, text); !r.ok)
        return refused(options.output, r.error, EXIT_NOT_WRITTEN);
    return EXIT_EXPORTED;
}
