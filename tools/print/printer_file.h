// What a printer makes of the printer file PRN: the bytes as the printer
// received them (report text with carriage returns, line feeds and form
// feeds; hard copies of the graphics screen in dot-graphics bands of one of
// three command sets), decoded into the pages that came out of it.
//
// decode_printer_file is a pure function of the bytes: no files, no
// rendering. Whatever it does not understand it reports as a diagnostic with
// its byte offset and goes on with the next byte, so that everything that can
// be read still comes out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pmfir::print {

// Positions on the paper. Across: in 1/360 inch, from the printer's
// column 0. Down: in 1/144 inch, from the top edge of the page. Both grids
// hold every pitch the printers use exactly: characters at 10 and 12 per
// inch, dots at 120 per inch across and 72 per inch down, line spacings in
// 1/6, 1/72 and 1/144 inch.
constexpr std::int32_t ACROSS_PER_INCH = 360;
constexpr std::int32_t DOWN_PER_INCH = 144;

// Fan-fold paper, 11 inches long (66 lines at 6 lines per inch), 8.5 wide;
// column 0 prints a quarter inch from the left edge, and a line holds 8
// inches: 80 columns at 10 characters per inch.
constexpr std::int32_t PAGE_WIDTH = 17 * ACROSS_PER_INCH / 2;
constexpr std::int32_t PAGE_HEIGHT = 11 * DOWN_PER_INCH;
constexpr std::int32_t LEFT_MARGIN = ACROSS_PER_INCH / 4;
constexpr std::int32_t LINE_WIDTH = 8 * ACROSS_PER_INCH;

constexpr std::int32_t PICA_WIDTH = ACROSS_PER_INCH / 10;   // 10 characters per inch
constexpr std::int32_t ELITE_WIDTH = ACROSS_PER_INCH / 12;  // 12 characters per inch
constexpr std::int32_t DEFAULT_LINE_SPACING = DOWN_PER_INCH / 6;

// The three command sets of the hard copy. Every set prints one band per
// print line, one column byte per dot column, 640 columns a band.
constexpr int COMMAND_SET_UNKNOWN = -1;  // a copy cut off before its first band
constexpr int BAND_COLUMNS = 640;

struct CommandSet {
    int rows = 8;               // dot rows in a band
    bool top_is_high_bit = true;  // bit 7 the top row (else bit 0 the top row)
    int bands = 25;             // bands of a whole picture
    std::int32_t dot_width = ACROSS_PER_INCH / 120;
    std::int32_t dot_height = DOWN_PER_INCH / 72;
};

// Set 0: 7-row bands, bit 0 the top row, bit 7 always set, 28 bands.
// Sets 1 and 2: 8-row bands, bit 7 the top row, 25 bands.
CommandSet command_set(int type);

// One character struck on the paper: the top left corner of its cell, the
// cell's width (the character pitch) and the character. Blanks strike
// nothing; characters struck on the same cell overprint.
struct Strike {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = PICA_WIDTH;
    char c = ' ';
};

// One band of a hard copy: its column bytes as received and the offset of
// its first byte in the file.
struct Band {
    std::string columns;
    std::size_t offset = 0;
};

// One hard copy: the command set (known from its first band), its bands in
// order from the top, and whether it ended the way a hard copy ends.
struct Picture {
    int command_set = COMMAND_SET_UNKNOWN;
    std::size_t offset = 0;
    std::vector<Band> bands;
    bool finished = false;
};

// Where a band came out: the picture and band it is, the top left corner of
// its first column.
struct PlacedBand {
    std::size_t picture = 0;
    std::size_t band = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// One sheet of paper with something printed on it.
struct Page {
    std::size_t offset = 0;  // the byte that printed first on it
    std::vector<Strike> text;
    std::vector<PlacedBand> bands;
};

struct Diagnostic {
    std::size_t offset = 0;
    std::string message;
};

// At most this many diagnostics are kept; the rest are only counted.
constexpr std::size_t MAX_DIAGNOSTICS = 100;

struct PrintedFile {
    std::vector<Page> pages;  // sheets left blank are not among them
    std::vector<Picture> pictures;
    std::vector<Diagnostic> diagnostics;
    std::size_t diagnostics_left_out = 0;
    std::size_t bytes_not_understood = 0;  // in the runs of stray bytes
    bool understood() const { return diagnostics.empty() && diagnostics_left_out == 0; }
};

PrintedFile decode_printer_file(std::string_view bytes);

// A picture's dots, row 0 at the top: as wide as its widest band, as high
// as its bands' rows together. A band shorter than the widest is blank to
// the right.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;  // row by row, 1 = ink
    bool dot(int x, int row) const {
        return dots[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
    }
};

Bitmap picture_bitmap(const Picture& picture);

// The dot of one column byte at row k of its band (0 the top row).
bool column_dot(const CommandSet& set, unsigned char column, int k);

}  // namespace pmfir::print
