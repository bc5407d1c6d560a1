/*
 * Turns a typed line into a file name and uses it to save the session's design or to load one over
 * it. The typed text first becomes a 40-character field, and the shorter name that is opened is
 * cut from that field, so both stages treat names alike. Producing and parsing the file's text is
 * left to the format functions; the code here handles the dialogue, the refusals and the order of
 * writing. On a load, specification and result change together, and only after the parser has
 * reported a design.
 */
#include "files/coefficient_file.h"

#include <algorithm>
#include <string>

#include "formats/fields.h"
#include "files/package_link.h"
#include "platform/files.h"

namespace pmfir {

namespace {

// Changes only a to z; every other byte passes through, so digits and punctuation in a system
// message survive.
std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// ---------------------------------------------------------------------------
// Writing

// Writes a file through the platform; on failure returns the reason in the
// program's words (upper case).
bool write_named_file(const FileSystem& fs, const std::string& name, std::string_view contents,
                      std::string& reason) {
    const std::string path = host_path(fs, name);
    // An empty path means the name has no host path, so the write is not attempted.
    if (path.empty()) {
        reason = "NOT A VALID FILE NAME";
        return false;
    }
    const FileResult r = write_file_replacing(path, contents);
    if (!r.ok) {
        reason = upper_case(r.error);
        return false;
    }
    return true;
}


// A notice about a saved file, in cyan on the first line of a cleared
// screen, then the pause.
void show_file_notice(Console& console, const std::string& text) {
    set_screen_mode(console, TEXT_SCREEN);
    write_record(console, " ", RecordEnd::LEAVE_OPEN);
    paint_line(console, STYLE_CYAN);
    // An empty text writes no record, yet the pause still follows.
    if (!text.empty()) write_record(console, text);
    paint_line(console, STYLE_NORMAL);
    wait_for_return(console);
}

}  // namespace

// ---------------------------------------------------------------------------
// Names

std::string complete_file_name(std::string_view name, std::string_view extension) {
    std::string field = blank_filled(name, FILE_NAME_WIDTH);
    // The first point or blank decides. With .FLT, AB becomes AB.FLT; a name of 38 characters
    // without either has room only for .F, because the field does not grow.
    for (std::size_t p = 0; p < field.size(); ++p) {
        if (field[p] == '.') return field;
        if (field[p] == ' ') {
            for (std::size_t k = p; k < field.size(); ++k) {
                const std::size_t x = k - p;
                field[k] = x < extension.size() ? extension[x] : ' ';
            }
            return field;
        }
    }
    return field;
}

std::string file_name_field(std::string_view typed) {
    if (typed.empty() || typed.front() == ' ') return blank_filled(DEFAULT_COEFFICIENT_FILE, FILE_NAME_WIDTH);
    return complete_file_name(typed, DEFAULT_EXTENSION);
}

std::string open_file_name(std::string_view field) {
    // A name of 18 characters completed with .FLT fills 22 columns, so the 20 kept here end in .F.
    std::string name(field.substr(0, std::min<std::size_t>(field.size(), OPEN_NAME_LENGTH)));
    const std::size_t end = name.find_last_not_of(' ');
    // A field of blanks gives npos and so an empty name.
    name.resize(end == std::string::npos ? 0 : end + 1);
    return name;
}


// ---------------------------------------------------------------------------
// The two stages

Outcome write_coefficient_file(Session& session) {
    Console& c = session.console;
    write_empty_line(c);
    write_record(c, " FILTER COEFFICIENTS WILL BE WRITTEN TO ");
    write_record(c, " YOUR SPECIFIED DISC FILE IN DIRECT FORM");
    write_record(c, " ENTER FILENAME");
    write_record(c, " FILENAME (KESTA.FLT): ", RecordEnd::LEAVE_OPEN);
    std::string typed;
    if (!read_line(c, typed)) return Outcome::EndOfInput;
    const std::string field = file_name_field(typed);
    const std::string name = open_file_name(field);

    set_screen_mode(c, TEXT_SCREEN);
    show_working(c);

    // Set before the finite check and the text below, since both receive the result. The integer
    // division rounds up for odd lengths: 7 gives 4, and 8 gives 4 too.
    session.result.half_length = (session.spec.length + 1) / 2;
    std::string reason;
    bool written = false;
    // Both refusals come before the write, so a refused name or value leaves the disc alone and
    // only sets the reason.
    if (is_package_file_name(session.settings, name)) {
        reason = "THE NAME BELONGS TO THE PACKAGE";
    } else if (!coefficient_file_values_finite(session.spec, session.result)) {
        reason = "A VALUE OF THE DESIGN IS NOT A NUMBER";
    } else {
        written = write_named_file(session.files, name, coefficient_file_text(session.spec, session.result), reason);
    }

    set_screen_mode(c, TEXT_SCREEN);
    if (!written) {
        write_record(c, " FILE " + name + " NOT WRITTEN: " + reason);
        write_empty_line(c, 3);
    } else {
        write_record(c, " COEFFICIENTS WRITTEN TO FILE : " + field);
        write_empty_line(c, 3);
        // LAST.NAM holds the 20 columns with their trailing blanks plus CR LF, 22 bytes. It is
        // written only once the coefficient file has succeeded; a failure here is reported but
        // does not change the outcome.
        const std::string last_name = field.substr(0, OPEN_NAME_LENGTH) + "\r\n";
        if (!write_named_file(session.files, LAST_NAME_FILE, last_name, reason)) {
            write_record(c, std::string(" FILE ") + LAST_NAME_FILE + " NOT WRITTEN: " + reason);
        }
    }
    wait_for_return(c);
    // End of input during the pause wins over Done, even when the file has been written.
    return c.end_of_input ? Outcome::EndOfInput : Outcome::Done;
}

Outcome read_coefficient_file(Session& session) {
    Console& c = session.console;
    write_record(c, " FILENAME TO READ (KESTA.FLT):", RecordEnd::LEAVE_OPEN);
    std::string typed;
    if (!read_line(c, typed)) return Outcome::EndOfInput;
    const std::string field = file_name_field(typed);
    const std::string name = open_file_name(field);

    // The directory search decides whether the file is there; a name it
    // finds that still cannot be opened as typed counts as not found.
    std::string contents;
    bool found = file_exists(session.files, field) == 0;
    if (found) {
        const std::string path = host_path(session.files, name);
        found = !path.empty() && read_whole_file(path, contents).ok;
    }
    if (!found) {
        write_record(c, " INVALID FILE NAME : ENTER CR TO CONTINUE ", RecordEnd::LEAVE_OPEN);
        read_answer(c);
        return c.end_of_input ? Outcome::EndOfInput : Outcome::NothingRead;
    }

    set_screen_mode(c, TEXT_SCREEN);
    show_working(c);

    // The whole file goes into a scratch copy first; the current design is
    // replaced only by a file that was read completely and passed the checks.
    FilterSpec spec = session.spec;
    // Both copies start from the current values, so a field the parser does not set would keep its
    // present value.
    DesignResult result = session.result;
    const FileReadOutcome outcome = parse_coefficient_file(contents, spec, result);
    switch (outcome.status) {
    case FileReadStatus::Design:
        session.spec = spec;
        session.result = result;
        return Outcome::Done;
    case FileReadStatus::OtherKind:
        // A kind that is neither of these two leaves the text empty, so only the cleared screen
        // and the pause appear.
        show_file_notice(c, outcome.file_kind == FILE_KIND_RECURSIVE ? "THIS IS A RECURSIVE FILTER."
                            : outcome.file_kind == FILE_KIND_KAISER  ? "THIS FILTER WAS DESIGNED USING A KAISER WINDOW."
                                                                     : "");
        break;
    case FileReadStatus::Refused: show_file_notice(c, "FILE " + name + ": " + outcome.problem); break;
    }
    // Reached after either notice, with the session's specification and result untouched.
    return c.end_of_input ? Outcome::EndOfInput : Outcome::NothingRead;
}

}  // namespace pmfir
