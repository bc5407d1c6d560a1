/*
 * Connects the program to the package around it through two files: one supplies the settings and
 * carries a running flag in its first byte, the other names what runs next. Start-up finds and
 * parses the parameter file, writes the batch file and then sets the flag; leaving clears the flag
 * and writes the batch file again. Files that cannot be found lead to a drive question, repeated
 * until the search succeeds or input ends. A false return means the run stops, and the session
 * holds a fatal message only when a file error was the cause.
 */
#include "files/package_link.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "design/numbers.h"
#include "formats/fields.h"
#include "formats/number.h"
#include "formats/text_lines.h"

namespace pmfir {

namespace {

// The name as people read it: trailing blanks removed.
std::string shown_name(std::string_view name) {
    const auto end = name.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1));
}

// The characters of a name field up to its first blank.
std::string_view up_to_blank(std::string_view name) { return name.substr(0, name.find(' ')); }

// The parameter file, which is opened, has to be found under the name as
// typed as well: the search compares short-name keys only, so "VORL.PARX"
// would match the entry VORL.PAR without naming it. The program names are
// never opened; the short-name match is all they need.
bool found_as_typed(const FileSystem& fs, std::string_view name) {
    if (file_exists(fs, name) != 0) return false;
    const std::string path = host_path(fs, name);
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Only records the message and exit status; the caller still has to return false to stop the run.
void stop_with_fatal(Session& session, std::string message) {
    session.fatal_message = "pmfir: " + std::move(message);
    session.exit_status = EXIT_STATUS_FILE_ERROR;
}

// The two empty lines that open every drive question.
void open_drive_question(Console& console) {
    write_empty_line(console, 2);
}

// The line number counts from 1, as the error text shows it; the description appears only in that
// text.
struct NumberLine {
    int line;
    const char* what;
};

}  // namespace

std::int32_t file_exists(const FileSystem& fs, std::string_view name) {
    const ShortName s = decompose_short_name(name);
    // A drive number outside 0 to 5 counts as not found, without a directory search.
    if (s.drive < 0 || s.drive > 5) return -1;
    return directory_has_match(fs, s.drive, s.key) ? 0 : -1;
}

char ask_drive_letter(Console& console) {
    for (;;) {
        const char answer = read_answer(console);
        if (console.end_of_input) return 0;
        if (answer != ' ') {
            // Clearing bit 0x20 turns a (0x61) into A (0x41) and leaves A as it is. Only the
            // letters A to E in either case land in the accepted range.
            const auto letter = static_cast<char>(static_cast<unsigned char>(answer) & ~0x20u);
            if (letter >= 'A' && letter <= 'E') return letter;
        }
        print_prompt(console, "   A,B,C,D,E ONLY PLEASE : \\");
    }
}

std::string prefix_drive(char drive, std::string_view source) {
    std::string out(NAME_FIELD_WIDTH, ' ');
    out[0] = drive;
    out[1] = ':';
    // The prefix takes 2 of the 40 columns, which leaves 38. Drive B with VORL.PAR and a backslash
    // gives B:VORL.PAR followed by 30 blanks; the backslash itself is not copied.
    for (std::size_t k = 0; k < 38 && k < source.size() && source[k] != '\\'; ++k) out[2 + k] = source[k];
    return out;
}

std::string locate_parameter_file(Session& session) {
    Console& console = session.console;
    std::string name = blank_filled(PARAMETER_FILE_NAME, NAME_FIELD_WIDTH);
    while (!found_as_typed(session.files, name)) {
        open_drive_question(console);
        write_record(console, "   DISK LOCATION OF VORL.PAR (A,B,C,D,E) ? ", RecordEnd::LEAVE_OPEN);
        const char drive = ask_drive_letter(console);
        // Tested before the drive is used, because the letter is 0 at end of input. Callers test
        // the same flag before they use the returned name.
        if (console.end_of_input) return {};
        name = prefix_drive(drive, "VORL.PAR\\");
    }
    return name;
}

bool parse_parameter_file(std::string_view contents, Settings& settings, std::string& error) {
    const std::vector<std::string> lines = split_text_lines(contents);
    if (lines.empty()) {
        error = "the file is empty";
        return false;
    }
    if (lines.size() < static_cast<std::size_t>(PARAMETER_FILE_LINES)) {
        error = "the file ends after line " + std::to_string(lines.size()) + "; it needs " +
                std::to_string(PARAMETER_FILE_LINES) + " lines";
        return false;
    }
    // Values are collected in a copy, so an error in a later line leaves the caller's settings
    // unchanged.
    Settings read = settings;
    // Lines 1 and 3 both go to the printer type (line 1, the running flag,
    // is read but then replaced); a line holding only a comma or a slash
    // leaves the field as it was.
    static constexpr NumberLine number_lines[] = {
        {1, "running flag"}, {3, "printer type"}, {4, "display type"}};
    for (const NumberLine& n : number_lines) {
        const FreeFormItem item = first_integer_item(lines[static_cast<std::size_t>(n.line - 1)]);
        if (item.kind == ItemKind::Empty) continue;
        if (item.kind != ItemKind::Number) {
            error = "line " + std::to_string(n.line) + " (" + n.what + ") is not a number";
            return false;
        }
        const std::int32_t v = to_int32(item.value);
        if (n.line == 4) read.display_type = v;
        else read.printer_type = v;
    }
    read.title = blank_filled(lines[1], TITLE_WIDTH);
    for (std::size_t k = 1; k <= 5; ++k) read.program_names[k] = blank_filled(lines[3 + k], PROGRAM_NAME_WIDTH);
    settings = read;
    return true;
}

std::string batch_running(std::string_view program) {
    return blank_filled(program, NAME_FIELD_WIDTH) + "\r\n" + BATCH_FILE_NAME + "\r\n";
}

bool find_program(const FileSystem& fs, std::string& name) {
    while (file_exists(fs, name) != 0) {
        if (name.size() < 2 || name[1] != ':') return false;
        // Two characters go and two blanks come, so the width stays the same: B:X becomes X and
        // two blanks. The loop then searches again without the prefix.
        name = name.substr(2) + "  ";
    }
    return true;
}

bool write_next_program_batch(Session& session, int mode) {
    std::string contents;
    if (mode < 0 || mode > 4) {
        // The chain ends (only 0 and -1 are passed; any other mode ends it too).
        contents = BATCH_END_OF_CHAIN;
    } else {
        Console& console = session.console;
        // The 20-character name is widened to 40 columns, the width prefix_drive returns. Mode 0
        // picks entry 1.
        std::string name =
            blank_filled(session.settings.program_names[static_cast<std::size_t>(mode + 1)], PROGRAM_NAME_WIDTH) +
            std::string(20, ' ');
        while (!find_program(session.files, name)) {
            open_drive_question(console);
            write_record(console, "   DISK LOCATION OF " + std::string(up_to_blank(name)) + " (A,B,C,D,E) ?", RecordEnd::LEAVE_OPEN);
            const char drive = ask_drive_letter(console);
            if (console.end_of_input) return false;
            // The failed search has already dropped any drive prefix, so the new letter goes
            // before a bare name and prefixes do not pile up.
            name = prefix_drive(drive, name);
        }
        contents = batch_running(name);
    }
    // Reached only with complete contents; end of input at the drive question returns earlier and
    // leaves the batch file as it was.
    const FileResult r = write_file_replacing(host_path(session.files, BATCH_FILE_NAME), contents);
    if (!r.ok) {
        stop_with_fatal(session, std::string("cannot write ") + BATCH_FILE_NAME + ": " + r.error);
        return false;
    }
    return true;
}

bool start_package_link(Session& session) {
    Console& console = session.console;
    paint_line(console, STYLE_NORMAL);
    // Console output and report records start on the console; the printer is
    // opened for each copy.
    session.unit = ReportUnit::CONSOLE;

    const std::string name = locate_parameter_file(session);
    if (console.end_of_input) return false;
    const std::string path = host_path(session.files, name);
    std::string contents;
    // Reading and parsing come before the first write, so an unusable parameter file stops the run
    // with both files unchanged.
    if (const FileResult r = read_whole_file(path, contents); !r.ok) {
        stop_with_fatal(session, "cannot read parameter file " + shown_name(name) + ": " + r.error);
        return false;
    }
    std::string error;
    if (!parse_parameter_file(contents, session.settings, error)) {
        stop_with_fatal(session, "parameter file " + shown_name(name) + ": " + error);
        return false;
    }
    console.display_type = session.settings.display_type;

    // The batch file comes before the flag: if it cannot be written, the parameter file is not
    // marked as running.
    if (!write_next_program_batch(session, BATCH_RETURN_TO_SELECTION)) return false;
    // Replaces just the first byte, 1 for running and 0 for not running, so the settings in the
    // file stay as they are.
    if (const FileResult r = overwrite_first_byte(path, '1'); !r.ok) {
        stop_with_fatal(session, "cannot mark parameter file " + shown_name(name) + " as running: " + r.error);
        return false;
    }
    set_screen_mode(console, TEXT_SCREEN);
    return true;
}

bool leave_program(Session& session, int mode) {
    Console& console = session.console;
    // The file is located again instead of keeping the name from start-up, so the drive question
    // can appear here too.
    const std::string name = locate_parameter_file(session);
    if (console.end_of_input) return false;
    if (const FileResult r = overwrite_first_byte(host_path(session.files, name), '0'); !r.ok) {
        stop_with_fatal(session, "cannot clear the running flag of parameter file " + shown_name(name) + ": " +
                                     r.error);
        return false;
    }
    // The flag is already cleared at this point and stays cleared if the batch file cannot be
    // written or input ends.
    if (!write_next_program_batch(session, mode)) return false;
    set_screen_mode(console, TEXT_SCREEN);
    return true;
}

}  // namespace pmfir
