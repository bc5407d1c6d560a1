// Multiband, differentiator and Hilbert transformer entry.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "entry/special.h"
#include "entry_session.h"

namespace pmfir {
namespace {

using test::Rows;
using test::SpecSession;

// Scripted answers go through the entry dialogues of the multiband, differentiator and Hilbert
// transformer filters, including rejected ones, and the stored specification and the prompts are
// compared afterwards. A run that is to pass stops at EstimateLength; one whose script ends early
// returns Stage::Exit at the prompt then waiting. Where tail has two arguments, the first is the
// input wait, counted from 0 at the sampling frequency, and the second is the number of rows up to
// that prompt. A rejected answer is a wait of its own and shifts the numbers after it.
const std::string INCONSISTENT = "INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER";
const std::string UNREASONABLE = "THIS IS A UNREASONABLE RIPPLE VALUE, PLEASE RE-ENTER";
constexpr std::uint8_t MAGENTA = 0x58;
constexpr std::uint8_t NORMAL = 0x0F;

// ---------------------------------------------------------------------------
// Multiband

TEST(MultibandEntry, TwoBandsAtEightKilohertz) {
    // The script has one answer more than the prompts need, because the first lower edge of band 2
    // is refused and asked again.
    SpecSession t(MULTIBAND);
    // Band 2 from 1 equals the previous edge; 1.2 to 4 ends at the Nyquist
    // frequency.
    EXPECT_EQ(t.run({"8", "2", "0", "1", "1", ".01", "1", "1.2", "4", "0", ".001"}, Stage::SpecOpening,
                    Stage::EstimateLength),
              Stage::EstimateLength);
    const FilterSpec& spec = t.s.spec;
    EXPECT_EQ(spec.response_kind, RESPONSE_PIECEWISE_CONSTANT);
    EXPECT_EQ(spec.band_count, 2);
    EXPECT_EQ(spec.edge_count, 4);
    const std::vector<float> edges = {0, 1, 1.2f, 4};
    // The band arrays count from 1, so the expected edge i belongs to element i + 1.
    for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(spec.edges[i + 1], edges[i]);
    EXPECT_EQ(spec.values[1], 1.0f);
    EXPECT_EQ(spec.values[2], 0.0f);
    EXPECT_EQ(spec.ripples[1], .01f);
    EXPECT_EQ(spec.ripples[2], .001f);

    const Rows rows = t.rows();
    const Rows expected = {"",
                           "ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ",
                           "",
                           "ENTER SAMPLING FREQUENCY (KHZ) =8",
                           "ENTER -1 TO RESTART",
                           "",
                           "",
                           "NUMBER OF BANDS =2",
                           " BAND      1",
                           "     LOWER BAND EDGE (KHZ) =0",
                           "     UPPER BAND EDGE (KHZ) =1",
                           "      GAIN =1",
                           "      DESIRED RIPPLE =.01",
                           " BAND      2",
                           "     LOWER BAND EDGE (KHZ) =1",
                           INCONSISTENT,
                           "     LOWER BAND EDGE (KHZ) =1.2",
                           "     UPPER BAND EDGE (KHZ) =4",
                           "      GAIN =0",
                           "      DESIRED RIPPLE =.001",
                           ""};
    // The refused edge repeats only its own prompt: the band heading and the values already
    // entered are not printed a second time.
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 21), expected);
}

TEST(MultibandEntry, RestartHintStandsInNineteenMagentaCells) {
    SpecSession t(MULTIBAND);
    // The script ends at the band count, with the hint already on the screen.
    EXPECT_EQ(t.run({"8"}), Stage::Exit);
    ASSERT_EQ(t.rows()[4], "ENTER -1 TO RESTART");
    for (int col = 0; col < 19; ++col) EXPECT_EQ(t.attr(4, col), MAGENTA) << "column " << col;
    // The rest of the row and the start of the next must be normal, so the colour may not run on
    // behind the last letter.
    for (int col = 19; col < SCREEN_COLS; ++col) EXPECT_EQ(t.attr(4, col), NORMAL) << "column " << col;
    EXPECT_EQ(t.attr(5, 0), NORMAL);
}

TEST(MultibandEntry, BandCountOutOfRangeIsAskedAgain) {
    // 1.9 truncates to 1; 1e10 saturates.
    for (const std::string count : {"1.9", "11", "0", "-2", "1e10"}) {
        SpecSession t(MULTIBAND);
        EXPECT_EQ(t.run({"8", count, "10"}), Stage::Exit);
        // Wait 0 is the sampling frequency, wait 1 the refused count and wait 2 the repeated
        // prompt, so the eight rows end at the latter.
        EXPECT_EQ(t.tail(2, 8), (Rows{"NUMBER OF BANDS =" + count, "", "INVALID INPUT: RE-ENTER", "", "", "", "",
                                      "NUMBER OF BANDS ="}))
            << count;
        EXPECT_EQ(t.s.spec.band_count, 10) << count;
        // The accepted count leads directly to the first band, where the input ends.
        EXPECT_EQ(t.tail(2), (Rows{" BAND      1", "     LOWER BAND EDGE (KHZ) ="})) << count;
    }
}

TEST(MultibandEntry, MinusOneAtAnyPromptLeadsToTheMainMenu) {
    // A count of -1.5 is cut to -1 and restarts, whereas -2 is only an invalid count. The two
    // cases with a rejection first, an upper edge of 5 above the limit of 4 and a ripple of .5,
    // make sure that the repeated prompt accepts -1 as well.
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"band count", {"8", "-1"}},
        {"band count -1.5", {"8", "-1.5"}},
        {"first lower edge", {"8", "2", "-1"}},
        {"later lower edge", {"8", "2", "0", "1", "1", ".01", "-1"}},
        {"upper edge", {"8", "2", "0", "-1"}},
        {"upper edge after a rejection", {"8", "2", "0", "5", "-1"}},
        {"gain", {"8", "2", "0", "1", "-1"}},
        {"ripple", {"8", "2", "0", "1", "1", "-1"}},
        {"ripple after a rejection", {"8", "2", "0", "1", "1", ".5", "-1"}},
    };
    for (const auto& [name, input] : cases) {
        SpecSession t(MULTIBAND);
        EXPECT_EQ(t.run(input), Stage::MainMenu) << name;
        // The -1 is the last line of each script, so nothing unread means that the intended prompt
        // was reached and took it.
        EXPECT_EQ(t.unread_input(), 0u) << name;
    }
}

TEST(MultibandEntry, GainAndRipplePromptsAndTheirRepeats) {
    SpecSession t(MULTIBAND);
    // Waits 4 and 5 are the two gain prompts, 6 and 7 the two ripple prompts; the input then ends
    // at the lower edge of band 2.
    EXPECT_EQ(t.run({"8", "2", "0", "1", "abc", "1", ".5", ".1"}), Stage::Exit);
    // Letters at the gain prompt: asked again after one blank on the line
    // below; a rejected ripple: asked again with five leading blanks.
    EXPECT_EQ(t.tail(5, 2), (Rows{"      GAIN =abc", "      GAIN ="}));
    EXPECT_EQ(t.tail(7, 3), (Rows{"      DESIRED RIPPLE =.5", UNREASONABLE, "     DESIRED RIPPLE ="}));
    EXPECT_EQ(t.s.spec.ripples[1], 0.1f);
}

TEST(MultibandEntry, EqualGainsRestartTheEntry) {
    SpecSession t(MULTIBAND);
    // Cleared beforehand, so the value checked below can only come from the entry itself.
    t.s.spec.grid_density = 0;
    // Equal gains are found only after both bands are complete, because the comparison needs all
    // of them.
    EXPECT_EQ(t.run({"8", "2", "0", "1", "1", ".01", "1.2", "4", "1", ".01"}), Stage::Exit);
    EXPECT_EQ(t.tail(5), (Rows{"NOT ALL BANDS MAY HAVE THE SAME GAIN, RE-ENTER", "ENTER -1 TO RESTART", "", "",
                               "NUMBER OF BANDS ="}));
    EXPECT_EQ(t.s.spec.grid_density, GRID_DENSITY);
    // The restart goes back to the band count and not to the sampling frequency, which keeps its
    // value.
    EXPECT_EQ(t.s.spec.sampling_khz, 8.0f);
}

TEST(MultibandEntry, GainsAgainstTheSentinels) {
    const std::string equal_gains = "NOT ALL BANDS MAY HAVE THE SAME GAIN, RE-ENTER";
    const std::string negative_gains = "GAINS SHOULD BE POSITIVE, RE-ENTER ENTER -1 TO RESTART";
    struct Case {
        const char* gain1;
        const char* gain2;
        std::string message;  // empty: the specification passes
    };
    // The two limits are 100000 and -100000. A gain of 100000 still lies on the limit and is
    // recognised as equal, while -200000 twice slips past the equal-gain check and is stopped by
    // the later check for negative gains.
    const std::vector<Case> cases = {
        {"0.5", "0.25", ""},
        {"1", "1", equal_gains},
        {"100000", "100000", equal_gains},
        // The smallest gain stays at the upper sentinel, the largest at the
        // lower one: equal gains beyond them pass the equal-gain check.
        {"200000", "200000", ""},
        {"-200000", "-200000", negative_gains},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gain1) + " and " + c.gain2);
        SpecSession t(MULTIBAND);
        // The ten answers fill both bands completely, so a restart finds no more input and ends at
        // the band count.
        const Stage next = t.run({"8", "2", "0", "1", c.gain1, ".01", "1.2", "4", c.gain2, ".01"},
                                 Stage::SpecOpening, Stage::EstimateLength);
        if (c.message.empty()) {
            EXPECT_EQ(next, Stage::EstimateLength);
        } else {
            // Restarted: the hint and the band count again, input ended there.
            EXPECT_EQ(next, Stage::Exit);
            EXPECT_GE(t.row_starting(c.message), 0);
            EXPECT_EQ(t.tail(1), Rows{"NUMBER OF BANDS ="});
        }
        // The passing cases and the negative one must not show the equal-gain message at any
        // point; row_starting gives -1 when no row begins with the text.
        if (c.message != equal_gains) {
            EXPECT_EQ(t.row_starting(equal_gains), -1);
        }
    }
}

TEST(MultibandEntry, NegativeGainFailsTheFinalCheckAndTheHintContinuesItsLine) {
    SpecSession t(MULTIBAND);
    // The negative gain is accepted at its prompt and fails only after the last band. It has to be
    // -2, since -1 at this prompt would lead to the main menu.
    EXPECT_EQ(t.run({"8", "2", "0", "1", "-2", ".01", "1.2", "4", "1", ".01"}), Stage::Exit);
    const std::string line = "GAINS SHOULD BE POSITIVE, RE-ENTER ENTER -1 TO RESTART";
    const int row = t.row_starting(line);
    // The row becomes an unsigned index below, so a missing message has to end the test here.
    ASSERT_GE(row, 0);
    EXPECT_EQ(t.rows()[static_cast<std::size_t>(row)], line);
    EXPECT_EQ(t.attr(row, 34), NORMAL);
    // The message is 34 characters long and a normal blank follows in column 34; the 19 characters
    // of the hint then fill columns 35 to 53.
    for (int col = 35; col < 54; ++col) EXPECT_EQ(t.attr(row, col), MAGENTA) << "column " << col;
    EXPECT_EQ(t.attr(row, 54), NORMAL);
    // The separator and the band count again; the sampling frequency is kept.
    EXPECT_EQ(t.tail(4), (Rows{line, "", "", "NUMBER OF BANDS ="}));
    EXPECT_EQ(t.s.spec.sampling_khz, 8.0f);
}

TEST(MultibandEntry, AllGainsEqual) {
    FilterSpec spec;
    // The function is called without a session, so the band count and the gains are the only
    // values set by hand.
    spec.band_count = 3;
    // With three gains of 2e5 the smallest stays at 1e5 and the largest becomes 2e5, so they do
    // not count as equal. With -2e5 the largest stays at -1e5 in the same way. Gains exactly on a
    // limit, and three zeros, do count as equal.
    const std::vector<std::pair<std::array<float, 3>, bool>> cases = {
        {{1, 1, 1}, true},         {{1, 1, 0}, false},        {{0, 0, 0}, true},
        {{2e5f, 2e5f, 2e5f}, false}, {{-2e5f, -2e5f, -2e5f}, false}, {{1e5f, 1e5f, 1e5f}, true},
        {{-1e5f, -1e5f, -1e5f}, true},
    };
    for (const auto& [gains, equal] : cases) {
        for (int b = 0; b < 3; ++b) spec.values[static_cast<std::size_t>(b + 1)] = gains[static_cast<std::size_t>(b)];
        EXPECT_EQ(all_gains_equal(spec), equal) << gains[0] << " " << gains[1] << " " << gains[2];
    }
}

// ---------------------------------------------------------------------------
// Differentiator

TEST(DifferentiatorEntry, ValuesAndTheirRejections) {
    // The -1 among the answers is a slope and is refused like 0; it does not lead to the main menu
    // as it does in the multiband entry.
    SpecSession t(DIFFERENTIATOR);
    // Lower edge 5 is the Nyquist frequency, 0 is allowed; upper edge 0
    // equals the lower one, 5 is allowed; slopes 0 and -1 and ripples of 50
    // and 0 percent are rejected.
    EXPECT_EQ(t.run({"10", "5", "0", "0", "5", "0", "-1", "2", "50", "0", "49.9"}, Stage::SpecOpening,
                    Stage::EstimateLength),
              Stage::EstimateLength);
    const FilterSpec& spec = t.s.spec;
    EXPECT_EQ(spec.response_kind, RESPONSE_DIFFERENTIATOR);
    EXPECT_EQ(spec.band_count, 1);
    EXPECT_EQ(spec.edge_count, 2);
    EXPECT_EQ(spec.edges[1], 0.0f);
    EXPECT_EQ(spec.edges[2], 5.0f);
    EXPECT_EQ(spec.values[1], 2.0f);
    // The percentage is stored as a fraction, and the expected value uses the same
    // single-precision product because the comparison is exact. The check against 0.499 below
    // confirms the size independently of that rounding.
    EXPECT_EQ(spec.ripples[1], 49.9f * 0.01f);
    EXPECT_NEAR(spec.ripples[1], 0.499, 1e-6);

    // No cutoff header.
    EXPECT_EQ(t.tail(1, 2), (Rows{"ENTER SAMPLING FREQUENCY (KHZ) =10", "LOWER BAND EDGE OF DIFFERENTIATOR (KHZ) ="}));
    // The lower edge must stay below half the sampling frequency, 5 kHz here, while the upper edge
    // may be equal to it.
    EXPECT_EQ(t.tail(2, 3), (Rows{"LOWER BAND EDGE OF DIFFERENTIATOR (KHZ) =5", INCONSISTENT,
                                  "LOWER BAND EDGE OF DIFFERENTIATOR (KHZ) ="}));
    EXPECT_EQ(t.tail(4, 3), (Rows{"UPPER BAND EDGE OF DIFFERENTIATOR (KHZ) =0", INCONSISTENT,
                                  "UPPER BAND EDGE OF DIFFERENTIATOR (KHZ) ="}));
    // The slope message and the repeated prompt share a line.
    EXPECT_EQ(t.tail(6, 2), (Rows{"DIFFERENTIATOR SLOPE =0", "SLOPE MUST BE POSITIVE, RE-ENTER  DIFFERENTIATOR SLOPE ="}));
    // Wait 7 follows the second refusal, so the row begins with the message of the first one and
    // ends with the typed -1.
    EXPECT_EQ(t.tail(7, 2), (Rows{"SLOPE MUST BE POSITIVE, RE-ENTER  DIFFERENTIATOR SLOPE =-1",
                                  "SLOPE MUST BE POSITIVE, RE-ENTER  DIFFERENTIATOR SLOPE ="}));
    // Wait 9 follows the refusal of 50 percent; 49.9 is accepted later, which places the upper
    // limit just below 50.
    EXPECT_EQ(t.tail(9, 3), (Rows{"DESIRED PERCENT RIPPLE =50", UNREASONABLE, "DESIRED PERCENT RIPPLE ="}));
}

// ---------------------------------------------------------------------------
// Hilbert transformer

TEST(HilbertEntry, LowerEdgeAtZeroRestartsWithTheDcNote) {
    SpecSession t(HILBERT_TRANSFORMER);
    // Set to 0 so that the gain of 1 found afterwards must come from the entry, which has no gain
    // prompt for this filter.
    t.s.spec.values[1] = 0;
    // Of the eight answers four are refused: lower edge 0, lower edge 5, upper edge 0.1, which
    // equals the lower one, and ripple 0.5.
    EXPECT_EQ(t.run({"10", "0", "5", "0.1", "0.1", "5", "0.5", ".01"}, Stage::SpecOpening, Stage::EstimateLength),
              Stage::EstimateLength);
    const FilterSpec& spec = t.s.spec;
    EXPECT_EQ(spec.response_kind, RESPONSE_HILBERT);
    EXPECT_EQ(spec.band_count, 1);
    EXPECT_EQ(spec.edge_count, 2);
    EXPECT_EQ(spec.values[1], 1.0f);
    EXPECT_EQ(spec.edges[1], 0.1f);
    EXPECT_EQ(spec.edges[2], 5.0f);
    EXPECT_EQ(spec.ripples[1], .01f);

    EXPECT_EQ(t.tail(1, 5), (Rows{"ENTER SAMPLING FREQUENCY (KHZ) =10", "", "ENTER FILTER CUTOFF FREQUENCIES", "",
                                  "LOWER BAND EDGE (KHZ) ="}));
    // An edge of 0 prints the cutoff header again, whereas 5, at half the sampling frequency,
    // repeats only the prompt under the usual message.
    EXPECT_EQ(t.tail(2, 6), (Rows{"LOWER BAND EDGE (KHZ) =0", "NOTE: YOU MUST ALLOW A TRANSITION BAND AT DC", "",
                                  "ENTER FILTER CUTOFF FREQUENCIES", "", "LOWER BAND EDGE (KHZ) ="}));
    EXPECT_EQ(t.tail(3, 3), (Rows{"LOWER BAND EDGE (KHZ) =5", INCONSISTENT, "LOWER BAND EDGE (KHZ) ="}));
    EXPECT_EQ(t.tail(5, 3), (Rows{"UPPER BAND EDGE (KHZ) =0.1", INCONSISTENT, "UPPER BAND EDGE (KHZ) ="}));
    // An upper edge at half the sampling frequency is accepted here, and two empty lines separate
    // it from the ripple prompt.
    EXPECT_EQ(t.tail(6, 4), (Rows{"UPPER BAND EDGE (KHZ) =5", "", "", "DESIRED PASSBAND RIPPLE ="}));
    EXPECT_EQ(t.tail(7, 3), (Rows{"DESIRED PASSBAND RIPPLE =0.5", UNREASONABLE, "DESIRED PASSBAND RIPPLE ="}));
}

}  // namespace
}  // namespace pmfir
