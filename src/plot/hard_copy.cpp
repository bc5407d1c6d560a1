#include "plot/hard_copy.h"

#include <initializer_list>

#include "console/console.h"
#include "platform/printer.h"
#include "plot/raster.h"
#include "report/report_output.h"

namespace pmfir {

namespace {

void append_bytes(std::string& out, std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes) out.push_back(static_cast<char>(b));
}

bool has_printer(std::int32_t type) { return type >= 0 && type <= 2; }

}  // namespace

std::string hard_copy_bytes(const Session& session, std::int32_t type) {
    std::string out;
    if (!has_printer(type)) return out;
    const bool seven_dot = type == 0;
    out.reserve(type == 0 ? HARD_COPY_SIZE_0 : type == 1 ? HARD_COPY_SIZE_1 : HARD_COPY_SIZE_2);

    if (seven_dot) {
        out.push_back('\r');
        out.append(15, '\n');
        append_bytes(out, {0x1C, 0x0D, 0x03});
    } else {
        append_bytes(out, {0x1B, 0x41, 0x08});  // line spacing 8/72 inch: the bands touch
        out.push_back('\r');
        out.append(15, '\n');
    }

    const int band_rows = seven_dot ? 7 : 8;
    const int bands = seven_dot ? 28 : 25;  // type 0 leaves rows 196..199 out
    for (int band = 0; band < bands; ++band) {
        if (type == 1) {
            out.append(5, ' ');
            append_bytes(out, {0x1B, 0x4E, 0x80, 0x02});  // 640 columns, low byte first
        } else if (type == 2) {
            out.append(13, ' ');
            append_bytes(out, {0x1B, 0x4C, 0x80, 0x02});
        }
        const int top = band * band_rows;
        for (int column = 0; column < CANVAS_WIDTH; ++column) {
            unsigned byte = seven_dot ? 0x80u : 0x00u;
            for (int k = 0; k < band_rows; ++k) {
                if (read_dot(session, column, top + k) == 0) continue;
                byte |= seven_dot ? (1u << k) : (1u << (7 - k));
            }
            out.push_back(static_cast<char>(byte));
        }
        if (seven_dot) append_bytes(out, {0x03, 0x0E});
        else out.push_back('\n');
    }

    if (seven_dot) {
        append_bytes(out, {0x00, 0x00, 0x03, 0x02, 0x1E, 0x0A, 0x0D, 0x1B, 0x25, 0x39, 0x6E});
        out.append(7, '\n');
        append_bytes(out, {0x1B, 0x25, 0x39, 0x00, 0x0C});
    } else {
        out.push_back('\r');
        out.append(45, '\n');
        append_bytes(out, {0x1B, 0x41, 0x38, 0x0A, 0x0A, 0x1B, 0x40});
    }
    return out;
}

void dump_screen(Session& session) {
    if (!has_printer(session.settings.printer_type)) return;
    const FileResult opened = open_printer(session.files, session.printer);
    if (!opened.ok) {
        report_printer_failure(session, opened.error);
        return;
    }
    printer_write(session.printer, hard_copy_bytes(session, session.settings.printer_type));
    const FileResult closed = close_printer(session.printer);
    if (!closed.ok) report_printer_failure(session, closed.error);
}

void offer_hard_copy(Session& session) {
    Console& console = session.console;
    if (!has_printer(session.settings.printer_type)) {
        wait_for_return(console);
        return;
    }
    plot_pen(session, 1, 820, PEN_MOVE);
    cursor_to_pen(session);
    // The move to the top row drops a line end still owed (the response at a
    // frequency leaves one with its empty records): the question stands on
    // row 0 in every case, where the erase below blanks it, and the lines
    // under it keep what was written there.
    if (console.line_state == LineState::LINE_OWED) console.line_state = LineState::LINE_FRESH;
    print_prompt(console, " HARD COPY ? (Y OR N) \\");
    show_default_answer(console, 'N');
    if (read_answer(console) != 'Y') return;

    // The question and the answer are blanked out before the screen is
    // copied: the first of the 30 blanks is the control character.
    plot_pen(session, 1, 820, PEN_MOVE);
    cursor_to_pen(session);
    write_record(console, std::string(30, ' '));
    dump_screen(session);
}

}  // namespace pmfir
