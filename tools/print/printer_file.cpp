#include "print/printer_file.h"

#include <algorithm>
#include <cstdio>

namespace pmfir::print {

namespace {

// The control bytes the printers act on.
constexpr unsigned char NUL = 0x00;
constexpr unsigned char ETX = 0x03;  // set 0: enters dot graphics; in graphics, the start of a command
constexpr unsigned char BS = 0x08;
constexpr unsigned char LF = 0x0A;
constexpr unsigned char FF = 0x0C;
constexpr unsigned char CR = 0x0D;
constexpr unsigned char ESC = 0x1B;
constexpr unsigned char FS = 0x1C;  // set 0: 12 characters per inch
constexpr unsigned char RS = 0x1E;  // set 0: 10 characters per inch

// Set 0's graphics commands, after ETX.
constexpr unsigned char GRAPHICS_LINE_FEED = 0x0E;  // ends a band, advances the paper by it
constexpr unsigned char GRAPHICS_END = 0x02;        // back to text

// Sets 1 and 2, after ESC.
constexpr unsigned char RESET = '@';
constexpr unsigned char LINE_SPACING = 'A';     // n/72 inch
constexpr unsigned char BAND_SET_1 = 'N';       // n1 n2 and n1 + 256 n2 column bytes
constexpr unsigned char BAND_SET_2 = 'L';
constexpr unsigned char HARD_COPY_SPACING = 8;  // ESC A 8 starts a hard copy: the bands touch
// Set 0, after ESC: % 9 n, line spacing n/144 inch (0: back to 1/6 inch).
constexpr unsigned char SET_0_SPACING_1 = '%';
constexpr unsigned char SET_0_SPACING_2 = '9';

std::string hex(unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", c);
    return buf;
}

struct Decoder {
    std::string_view in;
    std::size_t pos = 0;
    PrintedFile out;
    Page page;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t spacing = DEFAULT_LINE_SPACING;
    std::int32_t pitch = PICA_WIDTH;
    bool graphics = false;   // set 0's dot graphics mode
    bool copy_open = false;  // a hard copy started and not yet ended
    bool band_open = false;  // set 0: a band being received
    std::size_t run_start = 0;
    std::size_t run_length = 0;  // bytes not understood, in a row, from run_start

    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(in[i]); }
    Picture& copy() { return out.pictures.back(); }
};

void add_diagnostic(Decoder& d, std::size_t offset, std::string message) {
    if (d.out.diagnostics.size() >= MAX_DIAGNOSTICS) {
        ++d.out.diagnostics_left_out;
        return;
    }
    d.out.diagnostics.push_back({offset, std::move(message)});
}

void flush_run(Decoder& d) {
    if (d.run_length == 0) return;
    const std::size_t n = d.run_length;
    d.run_length = 0;
    std::string what = n == 1 ? "byte " + hex(d.at(d.run_start)) + " not understood"
                              : std::to_string(n) + " bytes not understood, from " + hex(d.at(d.run_start));
    add_diagnostic(d, d.run_start, std::move(what));
}

void note(Decoder& d, std::size_t offset, std::string message) {
    flush_run(d);
    add_diagnostic(d, offset, std::move(message));
}

void not_understood(Decoder& d, std::size_t offset) {
    ++d.out.bytes_not_understood;
    if (d.run_length > 0 && d.run_start + d.run_length == offset) {
        ++d.run_length;
        return;
    }
    flush_run(d);
    d.run_start = offset;
    d.run_length = 1;
}

bool blank(const Page& page) { return page.text.empty() && page.bands.empty(); }

void mark_content(Decoder& d) {
    if (blank(d.page)) d.page.offset = d.pos;
}

void eject(Decoder& d) {
    if (!blank(d.page)) d.out.pages.push_back(std::move(d.page));
    d.page = Page{};
}

// Moves the paper up; past the bottom of a sheet printing goes on on the next.
void advance(Decoder& d, std::int32_t amount) {
    d.y += amount;
    while (d.y >= PAGE_HEIGHT) {
        eject(d);
        d.y -= PAGE_HEIGHT;
    }
}

void line_feed(Decoder& d) {
    d.x = 0;
    advance(d, d.spacing);
}

void form_feed(Decoder& d) {
    eject(d);
    d.x = 0;
    d.y = 0;
}

void print_character(Decoder& d, char c) {
    if (d.x + d.pitch > LINE_WIDTH) line_feed(d);  // a full line prints, the next one begins
    if (c != ' ') {
        mark_content(d);
        d.page.text.push_back({d.x, d.y, d.pitch, c});
    }
    d.x += d.pitch;
}

const char* set_name(int set) {
    if (set == COMMAND_SET_UNKNOWN) return "command set 1 or 2";
    return set == 0 ? "command set 0" : set == 1 ? "command set 1" : "command set 2";
}

std::string copy_name(const Picture& p) {
    return std::string("the hard copy (") + set_name(p.command_set) + ") that starts at offset " +
           std::to_string(p.offset);
}

int expected_bands(const Picture& p) {
    return command_set(p.command_set == COMMAND_SET_UNKNOWN ? 1 : p.command_set).bands;
}

// Ends the open hard copy: by its own end command (ended), or because the
// file or another hard copy cut it off at offset.
void close_copy(Decoder& d, bool ended, std::size_t offset) {
    if (!d.copy_open) return;
    d.copy_open = false;
    Picture& p = d.copy();
    p.finished = ended;
    const std::string count = std::to_string(p.bands.size()) + " of " + std::to_string(expected_bands(p)) + " bands";
    if (!ended) {
        const char* where = d.band_open ? ", inside its last band, after " : ", after ";
        note(d, offset, copy_name(p) + " is cut off at offset " + std::to_string(offset) + where + count);
    } else if (static_cast<int>(p.bands.size()) != expected_bands(p)) {
        note(d, offset, copy_name(p) + " ends at offset " + std::to_string(offset) + " with " + count);
    }
    d.band_open = false;
}

void open_copy(Decoder& d, int set, std::size_t offset) {
    close_copy(d, false, offset);
    d.out.pictures.push_back(Picture{set, offset, {}, false});
    d.copy_open = true;
}

// A new band of the open hard copy, printed from the head's position.
Band& begin_band(Decoder& d, std::size_t offset) {
    mark_content(d);
    Picture& p = d.copy();
    p.bands.push_back(Band{{}, offset});
    d.page.bands.push_back({d.out.pictures.size() - 1, p.bands.size() - 1, d.x, d.y});
    return p.bands.back();
}

void check_band_width(Decoder& d, std::size_t offset, std::size_t columns) {
    if (columns == BAND_COLUMNS) return;
    note(d, offset,
         "band " + std::to_string(d.copy().bands.size()) + " of " + copy_name(d.copy()) + " has " +
             std::to_string(columns) + " columns, not " + std::to_string(BAND_COLUMNS));
}

// ESC N or ESC L n1 n2 and the column bytes, at d.pos.
void band_command(Decoder& d, int set) {
    const std::size_t start = d.pos;
    if (d.pos + 4 > d.in.size()) {
        // An open hard copy says at its end that it is cut off.
        if (!d.copy_open) note(d, start, "the file ends inside the header of a dot-graphics band");
        d.pos = d.in.size();
        return;
    }
    if (!d.copy_open) {
        note(d, start, "a dot-graphics band outside a hard copy");
        open_copy(d, set, start);
    } else if (d.copy().command_set != COMMAND_SET_UNKNOWN && d.copy().command_set != set) {
        // Another printer's band: the copy open so far ends here, a new one begins.
        note(d, start, std::string("a band of ") + set_name(set) + " inside " + copy_name(d.copy()));
        open_copy(d, set, start);
    }
    Picture& p = d.copy();
    if (p.command_set == COMMAND_SET_UNKNOWN) p.command_set = set;
    const std::size_t columns = d.at(d.pos + 2) + 256u * d.at(d.pos + 3);
    check_band_width(d, start, columns);
    const std::size_t available = std::min(columns, d.in.size() - (d.pos + 4));
    begin_band(d, start).columns.assign(d.in.substr(d.pos + 4, available));
    d.x += static_cast<std::int32_t>(available) * command_set(set).dot_width;
    d.pos += 4 + available;
    if (available < columns) {
        d.band_open = true;  // cut off inside it: the end of the file says so
    }
}

void escape(Decoder& d) {
    const std::size_t start = d.pos;
    const std::size_t left = d.in.size() - d.pos;
    const auto cut_off = [&] {
        note(d, start, "the file ends inside an escape sequence");
        d.pos = d.in.size();
    };
    if (left < 2) return cut_off();
    const unsigned char command = d.at(d.pos + 1);
    if (command == RESET) {
        d.spacing = DEFAULT_LINE_SPACING;
        d.pitch = PICA_WIDTH;
        if (d.copy_open) close_copy(d, true, start);
        d.pos += 2;
    } else if (command == LINE_SPACING) {
        if (left < 3) return cut_off();
        const unsigned char n = d.at(d.pos + 2);
        if (n == HARD_COPY_SPACING) open_copy(d, COMMAND_SET_UNKNOWN, start);
        d.spacing = 2 * n;
        d.pos += 3;
    } else if (command == BAND_SET_1 || command == BAND_SET_2) {
        band_command(d, command == BAND_SET_1 ? 1 : 2);
    } else if (command == SET_0_SPACING_1 && left >= 3 && d.at(d.pos + 2) == SET_0_SPACING_2) {
        if (left < 4) return cut_off();
        const unsigned char n = d.at(d.pos + 3);
        d.spacing = n == 0 ? DEFAULT_LINE_SPACING : n;
        d.pos += 4;
    } else {
        note(d, start, "escape sequence ESC " + hex(command) + " not understood");
        d.pos += 2;
    }
}

void end_graphics_band(Decoder& d) {
    if (!d.band_open) return;
    d.band_open = false;
    check_band_width(d, d.copy().bands.back().offset, d.copy().bands.back().columns.size());
}

// One byte (or command) in set 0's dot graphics mode.
void graphics_step(Decoder& d) {
    const unsigned char c = d.at(d.pos);
    if (c >= 0x80) {
        if (!d.band_open) {
            begin_band(d, d.pos);
            d.band_open = true;
        }
        d.copy().bands.back().columns.push_back(static_cast<char>(c));
        ++d.pos;
        return;
    }
    if (c == NUL) {
        ++d.pos;
        return;
    }
    if (c != ETX) {
        not_understood(d, d.pos++);
        return;
    }
    if (d.pos + 1 >= d.in.size()) {
        d.pos = d.in.size();
        return;  // the end of the file cuts the hard copy off
    }
    const unsigned char command = d.at(d.pos + 1);
    if (command == GRAPHICS_LINE_FEED) {
        end_graphics_band(d);
        d.x = 0;
        advance(d, command_set(0).rows * command_set(0).dot_height);
    } else if (command == GRAPHICS_END) {
        // The copy goes on to the form feed that ejects its sheet.
        end_graphics_band(d);
        d.graphics = false;
    } else {
        note(d, d.pos, "graphics command ETX " + hex(command) + " not understood");
    }
    d.pos += 2;
}

void text_step(Decoder& d) {
    const unsigned char c = d.at(d.pos);
    if (c >= 0x20 && c < 0x7F) {
        flush_run(d);
        print_character(d, static_cast<char>(c));
    } else if (c == ESC) {
        flush_run(d);
        return escape(d);
    } else if (c == CR) {
        d.x = 0;
    } else if (c == BS) {
        d.x = std::max(0, d.x - d.pitch);
    } else if (c == LF) {
        line_feed(d);
    } else if (c == FF) {
        if (d.copy_open && d.copy().command_set == 0) close_copy(d, true, d.pos);
        form_feed(d);
    } else if (c == FS) {
        d.pitch = ELITE_WIDTH;
    } else if (c == RS) {
        d.pitch = PICA_WIDTH;
    } else if (c == ETX) {
        open_copy(d, 0, d.pos);
        d.graphics = true;
    } else if (c != NUL) {
        not_understood(d, d.pos++);
        return;
    }
    flush_run(d);
    ++d.pos;
}

}  // namespace

CommandSet command_set(int type) {
    CommandSet set;
    if (type == 0) {
        set.rows = 7;
        set.top_is_high_bit = false;
        set.bands = 28;
    }
    return set;
}

bool column_dot(const CommandSet& set, unsigned char column, int k) {
    const int bit = set.top_is_high_bit ? 7 - k : k;
    return ((column >> bit) & 1) != 0;
}

PrintedFile decode_printer_file(std::string_view bytes) {
    Decoder d;
    d.in = bytes;
    while (d.pos < d.in.size()) {
        if (d.graphics) {
            graphics_step(d);
        } else {
            text_step(d);
        }
    }
    flush_run(d);
    close_copy(d, false, d.in.size());
    eject(d);
    return std::move(d.out);
}

Bitmap picture_bitmap(const Picture& picture) {
    Bitmap b;
    if (picture.command_set == COMMAND_SET_UNKNOWN) return b;
    const CommandSet set = command_set(picture.command_set);
    for (const Band& band : picture.bands) b.width = std::max(b.width, static_cast<int>(band.columns.size()));
    b.height = set.rows * static_cast<int>(picture.bands.size());
    b.dots.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
    for (std::size_t i = 0; i < picture.bands.size(); ++i) {
        const std::string& columns = picture.bands[i].columns;
        for (int k = 0; k < set.rows; ++k) {
            const std::size_t row = i * static_cast<std::size_t>(set.rows) + static_cast<std::size_t>(k);
            for (std::size_t x = 0; x < columns.size(); ++x) {
                b.dots[row * static_cast<std::size_t>(b.width) + x] =
                    column_dot(set, static_cast<unsigned char>(columns[x]), k) ? 1 : 0;
            }
        }
    }
    return b;
}

}  // namespace pmfir::print
