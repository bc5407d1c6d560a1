/*
 * Composes the fixed screen pieces of the entries from complete records, with every text passing
 * through write_line.
 */
#include "entry/layout.h"

#include <string>

namespace pmfir {

void write_line(Console& console, std::string_view text) {
    // The first character is the control character, so the text itself starts at the second: "AB"
    // goes out as " AB".
    std::string record = " ";
    record += text;
    write_record(console, record);
}


void show_invalid_input(Console& console) {
    write_empty_line(console);
    write_line(console, MESSAGE_INVALID_INPUT);
    write_empty_line(console);
    write_empty_line(console);
}

void show_cutoff_header(Console& console) {
    write_empty_line(console);
    write_line(console, "ENTER FILTER CUTOFF FREQUENCIES");
    write_empty_line(console);
}

void show_ripple_separator(Console& console) {
    write_line(console, "  ");
    write_empty_line(console);
}

}  // namespace pmfir
