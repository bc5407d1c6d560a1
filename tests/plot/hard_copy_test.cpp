/*
 * Checks the printer dump at two levels: the byte stream built from a canvas, and the question
 * that lets the user send it to a file. The stream tests compare hard_copy_bytes with frames from
 * command_sets(), or turn the stream back into dots with decode(). The question tests script the
 * console answers, run offer_hard_copy and then look at the text screen, the canvas and the PRN
 * file in a scratch folder. There start() has to come first, because it creates the session and
 * points its files at that folder.
 */
#include "plot/hard_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "session/session.h"
#include "plot/raster.h"
#include "plot/hard_copy_dump.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::bytes;
using test::CommandSet;
using test::command_sets;
using test::decode;

std::unique_ptr<Session> graphics_session(std::int32_t printer_type) {
    auto s = std::make_unique<Session>();
    s->console.io.input = InputKind::Script;
    s->settings.printer_type = printer_type;
    begin_plot(*s);
    return s;
}

// Where two dumps first differ (their common length when one is a prefix of
// the other, npos when equal): a readable failure for streams of 18 000
// bytes.
std::size_t first_difference(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return i;
    }
    return a.size() == b.size() ? std::string::npos : n;
}

// The session keeps printer type 0 while all three types are requested, so the argument must
// select the command set. For type 0 the total is 19 + 28 * (640 + 2) + 23 = 18018 bytes.
TEST(HardCopyBytes, EmptyCanvasHasEveryBandAndTheExactTotals) {
    auto s = graphics_session(0);
    for (const CommandSet& set : command_sets()) {
        SCOPED_TRACE(set.type);
        std::string expected = set.start;
        // Type 0 carries bit 7 in every column byte, so a column without dots is 0x80 there and
        // zero for the other types.
        const char blank_column = set.type == 0 ? '\x80' : '\x00';
        for (int band = 0; band < set.bands; ++band) {
            expected += set.header + std::string(CANVAS_WIDTH, blank_column) + set.band_end;
        }
        expected += set.end;
        const std::string dump = hard_copy_bytes(*s, set.type);
        EXPECT_EQ(dump.size(), set.total);
        EXPECT_EQ(first_difference(dump, expected), std::string::npos);
    }
}

TEST(HardCopyBytes, NoStreamWithoutAPrinter) {
    auto s = graphics_session(0);
    EXPECT_EQ(hard_copy_bytes(*s, -1), "");
    EXPECT_EQ(hard_copy_bytes(*s, 3), "");
}

// Each case sets one dot and patches one byte of the blank dump. Comparing whole streams also
// shows that no other byte moved. Type 0 packs rows from bit 0 upwards under a set bit 7, so row 6
// gives 0x40 + 0x80 = 0xC0; the others start at bit 7, so row 195 = 24 * 8 + 3 gives 0x80 >> 3 =
// 0x10.
TEST(HardCopyBytes, SingleDots) {
    struct Case {
        std::int32_t type;
        int column, row;
        int band;           // -1: not printed
        int byte_column;
        unsigned char byte;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0x81},  {1, 0, 0, 0, 0, 0x80},    {2, 0, 0, 0, 0, 0x80},
        {0, 0, 199, -1, 0, 0},  {1, 0, 199, 24, 0, 0x01}, {2, 0, 199, 24, 0, 0x01},
        {0, 639, 6, 0, 639, 0xC0},  // bottom row of the first 7-row band
        {0, 5, 7, 1, 5, 0x81},      // top row of the second
        {1, 639, 8, 1, 639, 0x80},
        {2, 17, 195, 24, 17, 0x10},  // row 3 of the last 8-row band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " dot " << c.column << "," << c.row);
        // Indexing by type relies on the table listing types 0, 1 and 2 in that order.
        const CommandSet set = command_sets()[static_cast<std::size_t>(c.type)];
        auto s = graphics_session(c.type);
        const std::string empty = hard_copy_bytes(*s, c.type);
        s->console.screen.canvas.set(c.column, c.row, 1);
        std::string expected = empty;
        // Type 0 prints 28 * 7 = 196 rows, so a dot on row 199 must leave the dump as it was.
        if (c.band >= 0) {
            const std::size_t band_size = set.header.size() + CANVAS_WIDTH + set.band_end.size();
            // For type 2, band 24, column 17, this is 19 + 24 * 658 + 17 + 17 = 15845; the
            // second-last 17 is the header length.
            const std::size_t at = set.start.size() + static_cast<std::size_t>(c.band) * band_size + set.header.size() +
                                   static_cast<std::size_t>(c.byte_column);
            expected[at] = static_cast<char>(c.byte);
        }
        EXPECT_EQ(first_difference(hard_copy_bytes(*s, c.type), expected), std::string::npos);
    }
}

TEST(HardCopyBytes, DecodesBackToTheCanvas) {
    std::mt19937 random(20240611u);
    std::bernoulli_distribution dot(0.3);
    auto s = graphics_session(0);
    Canvas& canvas = s->console.screen.canvas;
    for (int row = 0; row < CANVAS_HEIGHT; ++row) {
        for (int column = 0; column < CANVAS_WIDTH; ++column) canvas.set(column, row, dot(random) ? 1 : 0);
    }
    for (const CommandSet& set : command_sets()) {
        SCOPED_TRACE(set.type);
        const Canvas back = decode(hard_copy_bytes(*s, set.type), set);
        const int printed_rows = set.bands * set.band_rows;  // 196 for type 0, 200 otherwise
        int mismatches = 0;
        for (int row = 0; row < CANVAS_HEIGHT; ++row) {
            for (int column = 0; column < CANVAS_WIDTH; ++column) {
                // decode() sets no dots below the last band, so the rows type 0 leaves out must
                // read back as 0.
                const int want = row < printed_rows ? canvas.get(column, row) : 0;
                if (back.get(column, row) != want) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The question on the graphics screen, in a scratch folder for PRN.
class OfferHardCopy : public testing::Test {
protected:
    test::TempDir dir;
    // Declared after dir, so the session is destroyed before its folder is removed.
    std::unique_ptr<Session> s;

    void start(std::int32_t printer_type, std::vector<std::string> input) {
        s = graphics_session(printer_type);
        s->files.root = dir.path;
        s->console.io.script = std::move(input);
        // Something on the picture, so that the dump is not blank.
        plot_pen(*s, 250, 74, PEN_MOVE);
        // The diagonal stays below text row 0, so dots_under_question() counts the question alone.
        plot_pen(*s, 850, 674, PEN_DRAW);
    }

    std::string text_row(int r, int columns = SCREEN_COLS) const {
        std::string out;
        for (int c = 0; c < columns; ++c) out.push_back(static_cast<char>(s->console.screen.text.at(r, c).ch));
        return out;
    }

    // Dots in the canvas cells of text row 0, columns 0 .. 28.
    int dots_under_question() const {
        int n = 0;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 29 * 8; ++column) n += s->console.screen.canvas.get(column, row);
        }
        return n;
    }

    bool printed() const { return test::file_exists(dir.file("PRN")); }
};

TEST_F(OfferHardCopy, WithoutAPrinterOnlyPauses) {
    for (std::int32_t type : {-1, 3}) {
        SCOPED_TRACE(type);
        start(type, {""});
        offer_hard_copy(*s);
        EXPECT_EQ(s->console.io.script_pos, 1u);
        EXPECT_EQ(dots_under_question(), 0);  // no question was written
        EXPECT_FALSE(printed());
    }
}

TEST_F(OfferHardCopy, AnswerNSendsNothing) {
    start(0, {"N"});
    offer_hard_copy(*s);
    // The first N belongs to the question itself, the second is the echoed answer.
    EXPECT_EQ(text_row(0, 23), " HARD COPY ? (Y OR N)NN");
    EXPECT_GT(dots_under_question(), 0);
    EXPECT_FALSE(printed());
}

TEST_F(OfferHardCopy, AnswerYErasesTheQuestionAndPrintsTheScreen) {
    for (const char* answer : {"Y", "yes"}) {
        SCOPED_TRACE(answer);
        // Copies are appended to PRN, so a file left by the previous answer would double the size
        // read below.
        std::filesystem::remove(dir.file("PRN"));
        start(0, {answer});
        offer_hard_copy(*s);
        EXPECT_EQ(text_row(0, 29), std::string(29, ' '));
        EXPECT_EQ(dots_under_question(), 0);
        ASSERT_TRUE(printed());
        const std::string dump = test::read_file(dir.file("PRN"));
        EXPECT_EQ(dump.size(), HARD_COPY_SIZE_0);
        // The reference is built after the call, when the question is already gone; equality shows
        // it was erased before the dump was made.
        EXPECT_EQ(first_difference(dump, hard_copy_bytes(*s, 0)), std::string::npos);
        EXPECT_GT(std::count(dump.begin(), dump.end(), '\x80'), 0);
        EXPECT_LT(std::count(dump.begin(), dump.end(), '\x80'), 28 * 640);  // the line is in it
    }
}

TEST_F(OfferHardCopy, CopiesAddUpInThePrinterFile) {
    start(2, {"Y"});
    offer_hard_copy(*s);
    s->console.io.script = {"Y"};
    // Rewinding is needed because the first answer has already advanced the position past the only
    // line.
    s->console.io.script_pos = 0;
    offer_hard_copy(*s);
    EXPECT_EQ(test::read_file(dir.file("PRN")).size(), 2 * HARD_COPY_SIZE_2);
}

TEST_F(OfferHardCopy, APrinterThatCannotBeOpenedIsReported) {
    start(1, {"Y", ""});
    // A directory holding the name PRN makes opening it as a file fail.
    std::filesystem::create_directory(dir.file("PRN"));
    offer_hard_copy(*s);
    EXPECT_EQ(text_row(1).substr(0, 23), "PRINTER NOT AVAILABLE :");
    EXPECT_EQ(s->console.io.script_pos, 2u);  // the pause after the message
}

}  // namespace
}  // namespace pmfir
