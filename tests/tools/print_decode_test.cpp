// The printer file decoded into pages: the hard copies the program's own
// dump produces come back dot for dot in every command set; the text lands
// where a printer puts it; whatever is cut off or not understood is told
// with its offset, and everything else still comes out.
#include "print/printer_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/response.h"
#include "plot/hard_copy.h"
#include "plot/plot_menu.h"
#include "plot/raster.h"
#include "support/designs.h"

namespace pmfir::print {
namespace {

using namespace std::string_literals;

std::unique_ptr<Session> picture_session() {
    auto s = std::make_unique<Session>();
    s->console.io.input = InputKind::Script;
    s->settings.printer_type = PRINTER_NONE;
    return s;
}

// The magnitude response of a lowpass on the graphics screen.
std::unique_ptr<Session> magnitude_picture() {
    auto s = picture_session();
    s->spec = test::make_spec(LOWPASS, 10.0f, {0.0f, 1.0f, 2.0f, 5.0f}, {1.0f, 0.0f}, {0.01f, 0.001f}, 31);
    take_design(design_filter(s->spec), s->spec, s->result, s->pi);
    evaluate_response_table(s->spec, s->result, s->pi);
    s->plot.range_left = 0.0f;
    s->plot.range_right = s->spec.nyquist_khz;
    plot_response(*s, PLOT_MAGNITUDE);
    return s;
}

// A canvas of random dots: every bit of every column byte in use.
std::unique_ptr<Session> random_picture(unsigned seed) {
    auto s = picture_session();
    begin_plot(*s);
    std::mt19937 rng(seed);
    for (int row = 0; row < CANVAS_HEIGHT; ++row)
        for (int x = 0; x < CANVAS_WIDTH; ++x)
            if (rng() % 3 == 0) s->console.screen.canvas.set(x, row, 1);
    return s;
}

int printed_rows(int type) { return type == 0 ? 196 : 200; }

// Where the decoded picture and the canvas first differ; empty when they are
// the same dot for dot over the rows the command set prints.
std::string difference(const Session& s, const Bitmap& b, int type) {
    if (b.width != CANVAS_WIDTH || b.height != printed_rows(type))
        return "size " + std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int row = 0; row < b.height; ++row)
        for (int x = 0; x < b.width; ++x)
            if (b.dot(x, row) != (read_dot(s, x, row) == 1))
                return "dot " + std::to_string(x) + "," + std::to_string(row);
    return {};
}

TEST(PrintDecode, HardCopiesComeBackDotForDotInEveryCommandSet) {
    const std::unique_ptr<Session> pictures[] = {magnitude_picture(), random_picture(1), random_picture(2)};
    for (const auto& s : pictures) {
        for (const int type : {0, 1, 2}) {
            const PrintedFile file = decode_printer_file(hard_copy_bytes(*s, type));
            EXPECT_TRUE(file.understood()) << type << ": " << file.diagnostics.at(0).message;
            ASSERT_EQ(file.pictures.size(), 1u) << type;
            EXPECT_EQ(file.pictures[0].command_set, type);
            EXPECT_TRUE(file.pictures[0].finished) << type;
            EXPECT_EQ(difference(*s, picture_bitmap(file.pictures[0]), type), "") << type;
            ASSERT_EQ(file.pages.size(), 1u) << type;
            EXPECT_TRUE(file.pages[0].text.empty()) << type;
        }
    }
}

// Copies of every command set one after the other, with report pages
// between them: each on its own sheet, in the order printed.
TEST(PrintDecode, CopiesOfEveryCommandSetInOneFileKeepTheirOrder) {
    const std::unique_ptr<Session> pictures[] = {random_picture(5), random_picture(6), random_picture(7)};
    const int types[] = {2, 0, 1};
    std::string bytes = "\r\n\fFIRST\r\n\f";
    for (int i = 0; i < 3; ++i) bytes += hard_copy_bytes(*pictures[i], types[i]);
    bytes += "\r\n\fLAST\r\n\f";
    const PrintedFile file = decode_printer_file(bytes);
    EXPECT_TRUE(file.understood()) << file.diagnostics.at(0).message;
    ASSERT_EQ(file.pages.size(), 5u);
    ASSERT_EQ(file.pictures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(file.pictures[static_cast<std::size_t>(i)].command_set, types[i]);
        EXPECT_EQ(difference(*pictures[i], picture_bitmap(file.pictures[static_cast<std::size_t>(i)]), types[i]), "");
        ASSERT_FALSE(file.pages[static_cast<std::size_t>(i + 1)].bands.empty());
        EXPECT_EQ(file.pages[static_cast<std::size_t>(i + 1)].bands[0].picture, static_cast<std::size_t>(i));
    }
    EXPECT_EQ(file.pages[0].text.at(0).c, 'F');
    EXPECT_EQ(file.pages[4].text.at(0).c, 'L');
}

// A band of another command set inside a copy starts a copy of its own.
TEST(PrintDecode, ABandOfAnotherCommandSetStartsItsOwnCopy) {
    const PrintedFile file = decode_printer_file("\x1b" "A\x08\x1bN\x01\x00\x80\n\x1bL\x01\x00\x01\n\x1b@"s);
    ASSERT_EQ(file.pictures.size(), 2u);
    EXPECT_EQ(file.pictures[0].command_set, 1);
    EXPECT_EQ(file.pictures[1].command_set, 2);
    EXPECT_TRUE(picture_bitmap(file.pictures[0]).dot(0, 0));
    EXPECT_TRUE(picture_bitmap(file.pictures[1]).dot(0, 7));
    EXPECT_FALSE(file.understood());
}

TEST(PrintDecode, AMagnitudePictureHasInkInIt) {
    const auto s = magnitude_picture();
    const Bitmap b = picture_bitmap(decode_printer_file(hard_copy_bytes(*s, 1)).pictures.at(0));
    int ink = 0;
    for (const std::uint8_t d : b.dots) ink += d;
    EXPECT_GT(ink, 1000);  // frame, grid, curve and titles
}

// The bands are placed one under the other, touching, from the head's
// position after the band header's blanks; each copy fills its own sheet.
TEST(PrintDecode, BandsTouchAndStartAfterTheirMargin) {
    const auto s = random_picture(3);
    struct Case {
        int type;
        std::int32_t x;        // of every band
        std::int32_t first_y;  // of the first band
        std::int32_t step;     // between bands
    };
    const Case cases[] = {
        {0, 0, 15 * DEFAULT_LINE_SPACING, 7 * 2},
        {1, 5 * PICA_WIDTH, 15 * 16, 8 * 2},
        {2, 13 * PICA_WIDTH, 15 * 16, 8 * 2},
    };
    for (const Case& c : cases) {
        const PrintedFile file = decode_printer_file(hard_copy_bytes(*s, c.type) + "AFTER");
        ASSERT_EQ(file.pages.size(), 2u) << c.type;
        const std::vector<PlacedBand>& bands = file.pages[0].bands;
        ASSERT_EQ(bands.size(), static_cast<std::size_t>(command_set(c.type).bands)) << c.type;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].x, c.x) << c.type;
            EXPECT_EQ(bands[i].y, c.first_y + static_cast<std::int32_t>(i) * c.step) << c.type;
        }
        // What follows the copy prints at the top of the next sheet.
        ASSERT_EQ(file.pages[1].text.size(), 5u);
        EXPECT_EQ(file.pages[1].text[0].y, 0) << c.type;
    }
}

std::string page_text(const Page& page) {
    std::string out;
    for (const Strike& s : page.text) {
        out += std::to_string(s.y / DEFAULT_LINE_SPACING) + ":" + std::to_string(s.x / s.width) + s.c + " ";
    }
    return out;
}

// Text on the paper: line:column and character of every strike, one string
// per sheet.
TEST(PrintDecode, TextLandsWhereAPrinterPutsIt) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> pages;
    };
    const std::string sixty_six_lines(66, '\n');
    const Case cases[] = {
        {"plain", "AB", {"0:0A 0:1B "}},
        {"blank moves on", "A B", {"0:0A 0:2B "}},
        {"CR overprints", "AB\rC_", {"0:0A 0:1B 0:0C 0:1_ "}},
        {"BS steps back, not past column 0", "AB\b_\b\b\b=", {"0:0A 0:1B 0:1_ 0:0= "}},
        {"LF starts a new line at column 0", "AB\nC", {"0:0A 0:1B 1:0C "}},
        {"CR LF and empty lines", "\r\nA\r\n\r\nB", {"1:0A 3:0B "}},
        {"FF ejects, blank sheets are left out", "\r\n\fA\f\f\r\nB\f", {"0:0A ", "1:0B "}},
        {"66 lines fill a sheet", "A" + sixty_six_lines + "B", {"0:0A ", "0:0B "}},
        {"column 81 goes to the next line", std::string(80, '-') + "X", {"0:79- 1:0X "}},
        {"NUL does nothing", std::string("A\0B", 3), {"0:0A 0:1B "}},
    };
    for (const Case& c : cases) {
        const PrintedFile file = decode_printer_file(c.bytes);
        EXPECT_TRUE(file.understood()) << c.name;
        std::vector<std::string> pages;
        for (const Page& p : file.pages) {
            std::string t = page_text(p);
            // Keep the 80-column case short: only its last strike of line 0.
            if (t.size() > 40) t = t.substr(t.size() - 11);
            pages.push_back(t);
        }
        EXPECT_EQ(pages, c.pages) << c.name;
    }
}

TEST(PrintDecode, LineSpacingCommandsMoveThePaper) {
    // ESC A n: n/72 inch; ESC @ back to 1/6 inch; ESC % 9 n: n/144 inch.
    const PrintedFile file = decode_printer_file("\x1b" "A\x08\nA\x1b@\nB\x1b%9\x30\nC\x1b%9\x00\nD"s);
    EXPECT_FALSE(file.understood());  // ESC A 8 starts a hard copy that never comes
    ASSERT_EQ(file.pages.size(), 1u);
    const std::vector<Strike>& t = file.pages[0].text;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].y, 16);
    EXPECT_EQ(t[1].y, 16 + 24);
    EXPECT_EQ(t[2].y, 16 + 24 + 0x30);
    EXPECT_EQ(t[3].y, 16 + 24 + 0x30 + 24);
}

// A hard copy cut off anywhere: a diagnostic at the cut, the bands before it
// still on the page, the text before it too.
TEST(PrintDecode, ACutOffHardCopyIsToldAndWhatCameBeforeIsKept) {
    const auto s = random_picture(4);
    for (const int type : {0, 1, 2}) {
        const std::string text = "\r\n\fREPORT\r\n" + std::string(1, '\f');
        const std::string copy = hard_copy_bytes(*s, type);
        const std::size_t band_bytes = type == 0 ? 642 : type == 1 ? 650 : 658;
        const int bands = command_set(type).bands;
        std::vector<std::size_t> cuts;
        for (int k = 0; k <= bands; ++k) cuts.push_back(19 + static_cast<std::size_t>(k) * band_bytes);
        for (std::size_t cut = 1; cut < copy.size(); cut += 97) cuts.push_back(cut);
        for (std::size_t tail = 1; tail < 23; ++tail) cuts.push_back(copy.size() - tail);
        for (const std::size_t cut : cuts) {
            const std::string bytes = text + copy.substr(0, cut);
            const PrintedFile file = decode_printer_file(bytes);
            ASSERT_FALSE(file.pages.empty()) << type << " cut at " << cut;
            EXPECT_EQ(page_text(file.pages[0]), "0:0R 0:1E 0:2P 0:3O 0:4R 0:5T ") << type << " " << cut;
            // Blank lines (set 0) or an escape sequence cut short (sets 1
            // and 2) is all there is of the copy so far.
            if (cut < (type == 0 ? 19u : 3u)) continue;
            ASSERT_FALSE(file.understood()) << type << " cut at " << cut;
            const Diagnostic& d = file.diagnostics.back();
            EXPECT_EQ(d.offset, bytes.size()) << type << " " << cut << ": " << d.message;
            EXPECT_NE(d.message.find("cut off"), std::string::npos) << d.message;
            if (cut > 19 && cut % band_bytes == 19 % band_bytes) {
                ASSERT_FALSE(file.pictures.empty());
                EXPECT_EQ(file.pictures[0].bands.size(), (cut - 19) / band_bytes) << type << " " << cut;
            }
        }
    }
}

TEST(PrintDecode, StrayBytesAndEscapesAreToldWithTheirOffsets) {
    struct Case {
        std::string bytes;
        std::size_t offset;
        const char* says;
    };
    const Case cases[] = {
        {"AB\x1bZCD", 2, "escape sequence ESC 0x5A"},
        {"AB\x01\x02\x05" "CD", 2, "3 bytes not understood"},
        {"AB\x7f", 2, "byte 0x7F not understood"},
        {"AB\x1b", 2, "ends inside an escape sequence"},
        {"AB\x1bN\x02\x00\x01\x02"s, 2, "outside a hard copy"},
        {"AB\x03\x81\x03\x0e\x03\x02\f", 8, "ends at offset 8 with 1 of 28 bands"},
        {"AB\x03\x81\x03\x07\x03\x02", 4, "graphics command ETX 0x07"},
    };
    for (const Case& c : cases) {
        const PrintedFile file = decode_printer_file(c.bytes);
        ASSERT_FALSE(file.diagnostics.empty()) << c.says;
        bool found = false;
        for (const Diagnostic& d : file.diagnostics)
            found = found || (d.offset == c.offset && d.message.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.says << " / first: " << file.diagnostics[0].offset << " " << file.diagnostics[0].message;
        // The text around it still prints.
        ASSERT_FALSE(file.pages.empty()) << c.says;
        EXPECT_EQ(file.pages[0].text.at(0).c, 'A');
    }
}

TEST(PrintDecode, RandomBytesNeverBreakTheDecoder) {
    std::mt19937 rng(11);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(static_cast<std::size_t>(rng() % 20000), '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        const PrintedFile file = decode_printer_file(bytes);
        if (!bytes.empty()) {
            EXPECT_FALSE(file.understood());
        }
        EXPECT_LE(file.diagnostics.size(), MAX_DIAGNOSTICS);
        for (const Picture& p : file.pictures) {
            const Bitmap b = picture_bitmap(p);
            EXPECT_EQ(b.dots.size(), static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
        }
    }
    EXPECT_TRUE(decode_printer_file("").pages.empty());
}

}  // namespace
}  // namespace pmfir::print
