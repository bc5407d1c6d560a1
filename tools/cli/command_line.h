// The command lines of the companion programs, parsed with CLI11 so that
// every one takes its flags, shows its help and reports a wrong command line
// alike: --help and --version on standard output with status 0; a wrong
// command line as one line "PROGRAM: what is wrong" on standard error, the
// usage after it, status 2.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

namespace pmfir::cli {

constexpr int EXIT_USAGE = 2;  // the command line is wrong, in every companion
constexpr int GO_ON = -1;      // parse: the command line is right, the program goes on

// What a companion says about itself: its name, the usage lines ("usage:
// ..." and the forms after it, each ending in a newline), the text between
// the usage and the options, and the text after the options (the exit
// statuses).
struct Program {
    const char* name;
    const char* usage;
    const char* description;
    const char* footer;
};

// An app for the program: its help is the usage, the description, CLI11's
// list of the positionals and options, then the footer; --version prints
// "NAME VERSION".
inline void describe(CLI::App& app, const Program& program, const char* version) {
    app.name(program.name);
    app.set_version_flag("--version", std::string(program.name) + " " + version, "Shows the version and exits");
    app.set_help_flag("-h,--help", "Shows this help and exits");
    const std::string usage = program.usage;
    const std::string description = program.description;
    const std::string footer = program.footer;
    app.formatter_fn([usage, description, footer](const CLI::App* a, std::string, CLI::AppFormatMode mode) {
        CLI::Formatter f;
        f.column_width(22);
        f.label("REQUIRED", "");
        return usage + description + f.make_positionals(a) + f.make_groups(a, mode) + footer;
    });
}

// Parses the command line: GO_ON when it is right; otherwise what was shown
// (the help, the version, or the mistake with the usage) has been written
// and the status to end with is returned.
inline int parse(CLI::App& app, const Program& program, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        const std::string help = app.help();
        return std::fputs(help.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const CLI::CallForVersion& v) {
        return std::printf("%s\n", v.what()) > 0 && std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const CLI::ParseError& e) {
        // CLI11 says "The following argument was not expected" for both an
        // unknown option and an operand too many; the two are told apart.
        std::string what = e.what();
        const std::vector<std::string> extra = app.remaining();
        if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr && !extra.empty()) {
            const bool operands = extra[0] == "--" && extra.size() > 1;  // after --, nothing is an option
            const std::string& first = extra[operands ? 1 : 0];
            const bool option = !operands && first.size() > 1 && first[0] == '-';
            what = (option ? "unknown option " : "one operand too many: ") + first;
        }
        std::fprintf(stderr, "%s: %s\n%s(%s --help tells more)\n", program.name, what.c_str(), program.usage,
                     program.name);
        return EXIT_USAGE;
    }
    return GO_ON;
}

// A check of an option's value: what is wrong with it, or an empty string.
// It adds nothing to the value's name in the help.
inline CLI::Validator rule(std::function<std::string(std::string&)> check) {
    return CLI::Validator(std::move(check), "", "");
}

// One of a few words, shown in the help as the option's usage shows them.
inline CLI::Validator one_of(std::vector<std::string> words) {
    return CLI::IsMember(std::move(words), CLI::ignore_case).description("");
}

// A check for an option that names a file or folder: the name must not be
// empty.
inline CLI::Validator file_name() {
    return rule([](std::string& name) { return name.empty() ? std::string("an empty name") : ""; });
}

}  // namespace pmfir::cli
