// The coefficient file in whole-program dialogues: a design written from the
// post-design menu and read back from the main menu into the report, a
// redesign and a quantized design from a read file, and the ways back to the
// main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coefficient_file_checks.h"
#include "support/designs.h"
#include "support/dialogue.h"

namespace pmfir {
namespace {

using test::Dialogue;
using test::expect_read_as_written;
using test::expect_same_integers;
using test::expect_same_spec;
using test::run_dialogue;

// Banner, lowpass at 8 kHz with edges 1 and 1.5 kHz and ripples 0.01 and
// 0.001, the length, no change of specs, no quantization, no printer copy:
// the post-design menu follows.
std::vector<std::string> design_lowpass(const std::string& length) {
    return {"", "1", "8", "1", "1.5", ".01", ".001", length, "n", "n", "n"};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The index of the first screen holding text on some row, or -1.
int first_screen_with(const Dialogue& d, const std::string& text, std::size_t from = 0) {
    for (std::size_t k = from; k < d.screens.size(); ++k) {
        if (d.screens[k].find(text) != std::string::npos) return static_cast<int>(k);
    }
    return -1;
}

// The rows of a report screen but its decibel row: the decibels of a
// stopband deviation show the last digit of the coefficients' rounding to the
// file's 7 significant digits.
std::string report_text(const std::string& screen) {
    std::string out;
    for (int r = 0; r < 25; ++r) {
        const std::string row = Dialogue::row(screen, r);
        if (row.rfind("RIPPLE IN DB", 0) != 0) out += row + "\n";
    }
    return out;
}

// ---------------------------------------------------------------------------
// Round trips

TEST(CoefficientFileDialogue, WrittenDesignReadBackIntoTheReport) {
    // Design, write KESTA.FLT from the post-design menu, quit.
    auto written = run_dialogue(design_lowpass("35") + std::vector<std::string>{"4", "", "", "8"});
    ASSERT_EQ(written->exit_status, EXIT_STATUS_MENU_EXIT);
    ASSERT_EQ(written->unread_input(), 0u);
    const std::string file = written->read("KESTA.FLT");
    EXPECT_EQ(written->read("LAST.NAM"), "KESTA.FLT           \r\n");
    const int shown = first_screen_with(*written, " COEFFICIENTS WRITTEN TO FILE : KESTA.FLT");
    ASSERT_GE(shown, 0);
    EXPECT_EQ(Dialogue::row(written->screens[static_cast<std::size_t>(shown)], 23), " CR TO CONT");
    // The post-design menu comes back.
    EXPECT_NE(first_screen_with(*written, "ENTER CORRESPONDING NUMBER FOR", static_cast<std::size_t>(shown) + 1), -1);

    // A new run reads it from the main menu: the report of the design, then
    // the post-design menu.
    Dialogue read;
    read.put_default_files();
    read.put("KESTA.FLT", file);
    read.run({"", "8", "", "n", "8"});
    ASSERT_EQ(read.exit_status, EXIT_STATUS_MENU_EXIT);
    EXPECT_EQ(read.unread_input(), 0u);
    const Session& a = *written->session;
    const Session& b = *read.session;
    expect_same_spec(b.spec, a.spec);
    expect_same_integers(b.result, a.result);
    for (int n = 1; n <= 35; ++n) {
        expect_read_as_written(b.result.coefficients[n], a.result.coefficients[n]);
        expect_read_as_written(b.result.unquantized_coefficients[n], a.result.unquantized_coefficients[n]);
    }
    // No design ran: pi keeps its start-up value.
    EXPECT_EQ(b.pi, STARTUP_PI);

    // The reader asked for the name under the main menu's answer, and the
    // report of the read design shows the same characteristics as the
    // design's own (to the report's digits).
    EXPECT_EQ(Dialogue::row(read.screens[2], 22), "OPTION DESIRED =8");
    EXPECT_EQ(Dialogue::row(read.screens[2], 23), "FILENAME TO READ (KESTA.FLT):");
    const int designed = first_screen_with(*written, "DO YOU WANT RESULTS SENT TO LINE PRINTER");
    const int reread = first_screen_with(read, "DO YOU WANT RESULTS SENT TO LINE PRINTER");
    ASSERT_GE(designed, 0);
    ASSERT_GE(reread, 0);
    EXPECT_EQ(report_text(read.screens[static_cast<std::size_t>(reread)]),
              report_text(written->screens[static_cast<std::size_t>(designed)]));
    EXPECT_NE(first_screen_with(read, "ENTER CORRESPONDING NUMBER FOR", static_cast<std::size_t>(reread) + 1), -1);
}

TEST(CoefficientFileDialogue, RedesignFromAReadFileEqualsDesigningThatLength) {
    auto written = run_dialogue(design_lowpass("35") + std::vector<std::string>{"4", "", "", "8"});
    ASSERT_EQ(written->exit_status, EXIT_STATUS_MENU_EXIT);

    // Read, no printer copy, change the length to 41, no quantization, no
    // printer copy, quit.
    Dialogue redesign;
    redesign.put_default_files();
    redesign.put("KESTA.FLT", written->read("KESTA.FLT"));
    redesign.run({"", "8", "", "n", "1", "41", "n", "n", "8"});
    ASSERT_EQ(redesign.exit_status, EXIT_STATUS_MENU_EXIT);
    EXPECT_EQ(redesign.unread_input(), 0u);

    auto direct = run_dialogue(design_lowpass("41") + std::vector<std::string>{"8"});
    ASSERT_EQ(direct->exit_status, EXIT_STATUS_MENU_EXIT);
    expect_same_spec(redesign.session->spec, direct->session->spec);
    expect_same_integers(redesign.session->result, direct->session->result);
    EXPECT_EQ(redesign.session->result.coefficients, direct->session->result.coefficients);
    EXPECT_EQ(redesign.session->result.deviation, direct->session->result.deviation);
    EXPECT_EQ(redesign.session->result.magnitude, direct->session->result.magnitude);
}

TEST(CoefficientFileDialogue, QuantizedDesignReadBack) {
    // Quantize to 8 bits from the post-design menu (its report, no printer
    // copy), then write the file.
    auto written =
        run_dialogue(design_lowpass("35") + std::vector<std::string>{"5", "8", "n", "4", "QUANT", "", "8"});
    ASSERT_EQ(written->exit_status, EXIT_STATUS_MENU_EXIT);
    ASSERT_EQ(written->session->result.is_quantized, 1);
    EXPECT_EQ(written->read("LAST.NAM"), "QUANT.FLT           \r\n");

    Dialogue read;
    read.put_default_files();
    read.put("QUANT.FLT", written->read("QUANT.FLT"));
    read.run({"", "8", "QUANT", "n", "8"});
    ASSERT_EQ(read.exit_status, EXIT_STATUS_MENU_EXIT);
    const DesignResult& a = written->session->result;
    const DesignResult& b = read.session->result;
    expect_same_integers(b, a);
    EXPECT_EQ(b.quantization_bits, 8);
    for (int n = 1; n <= 35; ++n) {
        expect_read_as_written(b.coefficients[n], a.coefficients[n]);
        expect_read_as_written(b.unquantized_coefficients[n], a.unquantized_coefficients[n]);
    }
}

// ---------------------------------------------------------------------------
// Back to the main menu

TEST(CoefficientFileDialogue, RecursiveFilterNoticeThenTheMainMenu) {
    Dialogue d;
    d.put_default_files();
    d.put("IIR.FLT", "             1\r\n             4\r\n");
    d.run({"", "8", "IIR", "", "10"});
    ASSERT_EQ(d.exit_status, EXIT_STATUS_MENU_EXIT);
    ASSERT_EQ(d.screens.size(), 6u);
    EXPECT_EQ(Dialogue::row(d.screens[3], 1), " THIS IS A RECURSIVE FILTER.");
    EXPECT_EQ(Dialogue::row(d.screens[3], 23), " CR TO CONT");
    EXPECT_EQ(Dialogue::row(d.screens[4], 3), "    ***  PARKS-McCLELLAN MAIN MENU  ***");
}

TEST(CoefficientFileDialogue, MissingFileThenTheMainMenu) {
    auto d = run_dialogue({"", "8", "NOPE", "", "10"});
    ASSERT_EQ(d->exit_status, EXIT_STATUS_MENU_EXIT);
    ASSERT_EQ(d->screens.size(), 6u);
    EXPECT_EQ(Dialogue::row(d->screens[3], 23), "FILENAME TO READ (KESTA.FLT):NOPE");
    EXPECT_EQ(Dialogue::row(d->screens[3], 24), "INVALID FILE NAME : ENTER CR TO CONTINUE");
    // After an answer line (not a pause) the menu's first empty line moves
    // nothing: the title stands one row higher than after a pause.
    EXPECT_EQ(Dialogue::row(d->screens[4], 2), "    ***  PARKS-McCLELLAN MAIN MENU  ***");
}

TEST(CoefficientFileDialogue, BrokenFileAfterADesignKeepsIt) {
    // A design, back to the main menu, a file of length 200 refused, and the
    // design is still there for the next run of the post-design menu.
    Dialogue d;
    d.put_default_files();
    d.put("BIG.FLT", "             3\r\n           200\r\n");
    d.run(design_lowpass("35") + std::vector<std::string>{"6", "8", "BIG", "", "10"});
    ASSERT_EQ(d.exit_status, EXIT_STATUS_MENU_EXIT);
    const int notice = first_screen_with(d, "FILE BIG.FLT: FILTER LENGTH OUT OF RANGE");
    ASSERT_GE(notice, 0);
    EXPECT_EQ(Dialogue::row(d.screens[static_cast<std::size_t>(notice)], 1),
              " FILE BIG.FLT: FILTER LENGTH OUT OF RANGE");
    EXPECT_EQ(d.session->spec.length, 35);
    EXPECT_NE(d.session->result.coefficients[18], 0.0f);
}

TEST(CoefficientFileDialogue, WriteFailureBackToThePostDesignMenu) {
    Dialogue d;
    d.put_default_files();
    std::filesystem::create_directories(d.path("KESTA.FLT"));
    d.run(design_lowpass("35") + std::vector<std::string>{"4", "", "", "8"});
    ASSERT_EQ(d.exit_status, EXIT_STATUS_MENU_EXIT);
    const int notice = first_screen_with(d, "FILE KESTA.FLT NOT WRITTEN: IS A DIRECTORY");
    ASSERT_GE(notice, 0);
    EXPECT_NE(first_screen_with(d, "ENTER CORRESPONDING NUMBER FOR", static_cast<std::size_t>(notice) + 1), -1);
    EXPECT_FALSE(d.has("LAST.NAM"));
}

}  // namespace
}  // namespace pmfir
