// The length estimate, the length entry in both modes, the summary of the
// desired filter, the change-specs and quantize questions, and the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "entry/length.h"
#include "entry_session.h"
#include "support/spec_builder.h"
#include "support/support.h"

namespace pmfir {
namespace {

using test::Rows;
using test::SpecSession;
using test::make_spec;

// These texts are compared with whole rows of the screen, so spacing counts. After PLAIN and ODD
// comes the number, right-aligned in five columns: 44 reads "   44", and a value too wide for the
// field reads "*****".
const std::string LENGTH_PROMPT = "LENGTH OF FILTER (2< LENGTH <131) =";
const std::string PLAIN = "THE ESTIMATED FILTER LENGTH REQUIRED = ";
const std::string ODD = "THE ESTIMATED (ODD) FILTER LENGTH REQUIRED = ";
const std::string ODD_NOTE = "NOTE:FILTER LENGTH SHOULD BE ODD TO AVOID A ZERO AT HALF THE SAMPLING FREQUENCY";
// The blanks on both sides belong to the note. Rows are compared without trailing blanks, but the
// colour check uses the full 43 characters, so trimming this text would make the test expect too
// few brown cells.
const std::string EVEN_NOTE = "     *NOTE: FILTER LENGTH MUST BE EVEN     ";
constexpr std::uint8_t BROWN = 0x68;
constexpr std::uint8_t NORMAL = 0x0F;

// The argument after the ripples is the length. The spec counts its edges from 1, so the 4 kHz
// edge given fourth here is read back below as edges[4].
FilterSpec lowpass_44() { return make_spec(LOWPASS, 8, {0, 1, 1.5f, 4}, {1, 0}, {.01f, .001f}, 44); }

// A differentiator's percent ripple as the entry keeps it.
float percent(float p) { return p * 0.01f; }

// ---------------------------------------------------------------------------
// Estimate

struct EstimateCase {
    // Goes into the failure trace, since the cases share one loop.
    const char* name;
    FilterSpec spec;
    std::string line;  // the estimate's line
    // Kept with its trailing blanks, because its size is the number of brown cells expected. When
    // it is empty, the row in the note's place must have the normal attribute in every column.
    std::string note;  // the note, or empty
};

// The expected numbers can be worked out by hand. For the lowpass, A = -20 log10(sqrt(0.01 *
// 0.001)) = 50, and (50 - 13) * 8 / (14.36 * 0.5) + 3.5 = 44.73, cut to 44. The mirrored highpass
// gives the same sum but passes half the sampling frequency, where an even length forces a zero,
// so it goes up to 45. For a Hilbert transformer the gap beside zero counts double: an edge at
// 0.25 kHz gives 33.02 * 10 / (14.36 * 0.5) + 3.5 = 49.49, and 49 is raised to the even 50.
std::vector<EstimateCase> estimate_cases() {
    return {
        {"lowpass", lowpass_44(), PLAIN + "   44", ""},
        {"mirrored highpass", make_spec(HIGHPASS, 8, {0, 1, 1.5f, 4}, {0, 1}, {.001f, .01f}), PLAIN + "   45",
         ODD_NOTE},
        {"differentiator to Nyquist", make_spec(DIFFERENTIATOR, 10, {0, 5}, {1}, {percent(1)}), PLAIN + "   20",
         EVEN_NOTE},
        {"differentiator below Nyquist", make_spec(DIFFERENTIATOR, 10, {0, 4}, {1}, {percent(1)}), ODD + "   15", ""},
        {"differentiator, negative estimate", make_spec(DIFFERENTIATOR, 10, {0, 4.99f}, {1}, {percent(49)}),
         ODD + "  -21", ""},
        {"Hilbert", make_spec(HILBERT_TRANSFORMER, 10, {0.5f, 4.5f}, {1}, {.01f}), PLAIN + "   26", ""},
        {"Hilbert to Nyquist", make_spec(HILBERT_TRANSFORMER, 10, {0.5f, 5}, {1}, {.01f}), PLAIN + "   26", EVEN_NOTE},
        {"Hilbert to Nyquist, odd raised", make_spec(HILBERT_TRANSFORMER, 10, {0.25f, 5}, {1}, {.01f}),
         PLAIN + "   50", EVEN_NOTE},
        // (-20 log10(0.005) - 13) * 10 / (14.36 * 0.4) + 3.5 = 60.99: the gap
        // below the Nyquist frequency is the narrower.
        {"Hilbert, upper gap", make_spec(HILBERT_TRANSFORMER, 10, {1, 4.8f}, {1}, {.01f}), PLAIN + "   60", ""},
        // Gaps of 0.5 kHz at 10 kHz, A = 36: 23 / 0.718 + 3.5 = 35.53.
        {"five bands", make_spec(MULTIBAND, 10, {0, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5}, {0, 1, 0, 0.5f, 0},
                                 {.01f, .05f, .001f, .02f, .1f}),
         PLAIN + "   35", ""},
        // Ripples relative to the largest gain 2: A = 53.01, 48.08 raised to 49.
        {"largest gain 2", make_spec(MULTIBAND, 8, {0, 1, 1.5f, 4}, {0, 2}, {.001f, .02f}), PLAIN + "   49", ODD_NOTE},
        // A below 13: the estimate falls to 1, then to the least length.
        {"large ripples", make_spec(LOWPASS, 8, {0, 1, 1.5f, 4}, {1, 0}, {.4f, .4f}), PLAIN + "    3", ""},
        // Saturated estimates do not fit their field.
        {"huge sampling frequency", make_spec(LOWPASS, 1e38f, {0, 1, 2, 5e37f}, {1, 0}, {.01f, .001f}),
         PLAIN + "*****", ""},
        {"tiny ripple", make_spec(DIFFERENTIATOR, 10, {0, 5}, {1}, {1e-38f}), PLAIN + "*****", EVEN_NOTE},
    };
}

TEST(LengthEstimate, MessageAndNoteOfEachResponseKind) {
    for (const EstimateCase& c : estimate_cases()) {
        SCOPED_TRACE(c.name);
        SpecSession t(c.spec.type);
        t.s.spec = c.spec;
        // With no input lines the estimate runs through without a wait, and the length entry after
        // it stops at its prompt. That is why one run shows the output of both stages, and why it
        // returns Exit.
        EXPECT_EQ(t.run({}, Stage::EstimateLength), Stage::Exit);
        // The estimate and an empty line; the empty line of the length entry;
        // the brown note line (or an empty line), and after a note one more
        // empty line; the length prompt.
        const Rows expected = c.note.empty() ? Rows{c.line, "", "", "", LENGTH_PROMPT}
                                             : Rows{c.line, "", "", c.note.substr(0, c.note.find_last_not_of(' ') + 1),
                                                    "", LENGTH_PROMPT};
        // The comparison covers just the rows up to the prompt, so whatever stands above the
        // estimate does not matter here.
        EXPECT_EQ(t.tail(static_cast<int>(expected.size())), expected);

        // The cursor is still on the prompt's row. With a note there is an empty line between the
        // two, so the note is two rows up; without one, the row directly above is the empty line
        // that replaces it.
        const int note_row = t.cursor_row() - (c.note.empty() ? 1 : 2);
        const int cells = static_cast<int>(c.note.size());
        // Going on to the last column also catches a colour that runs past the end of the note.
        for (int col = 0; col < SCREEN_COLS; ++col) {
            EXPECT_EQ(t.attr(note_row, col), col < cells ? BROWN : NORMAL) << "column " << col;
        }
    }
}

// ---------------------------------------------------------------------------
// Length entry

TEST(LengthEntry, LengthOutsideThreeTo130IsAskedAgain) {
    // 2.9 lies between 2 and 131 as typed and is still refused, so the limits apply to the
    // truncated value, 2. 1e10 is more than a 32-bit integer holds and must be refused as well,
    // not wrapped into the range.
    for (const std::string typed : {"2", "131", "2.9", "-5", "1e10", "0"}) {
        SpecSession t(HIGHPASS);
        t.s.spec = make_spec(HIGHPASS, 8, {0, 1, 1.5f, 4}, {0, 1}, {.001f, .01f});
        EXPECT_EQ(t.run({typed}, Stage::EnterLength), Stage::Exit) << typed;
        // After the message the prompt comes back and finds the input used up, so the last row
        // holds the bare prompt.
        EXPECT_EQ(t.tail(6), (Rows{LENGTH_PROMPT + typed, "", "INVALID INPUT: RE-ENTER", "", "", LENGTH_PROMPT}))
            << typed;
        const Rows rows = t.rows();
        // A highpass is used because it gets the note. The note belongs to the start of the stage,
        // and a refused length must repeat the prompt without it.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), ODD_NOTE), 1) << typed;
    }
}

TEST(LengthEntry, LengthIsTruncated) {
    // 130.5 is accepted because it is cut to 130 before the upper limit is applied.
    for (const auto& [typed, length] : std::vector<std::pair<std::string, std::int32_t>>{
             {"3", 3}, {"130", 130}, {"130.5", 130}, {"44.9", 44}}) {
        SpecSession t(LOWPASS);
        t.s.spec = lowpass_44();
        // The length is accepted, and Exit comes from the next question, which has no answer left.
        // The N at the end of that question is the default shown on the screen, not something
        // typed.
        EXPECT_EQ(t.run({typed}, Stage::EnterLength), Stage::Exit) << typed;
        EXPECT_EQ(t.s.spec.length, length) << typed;
        EXPECT_EQ(t.tail(1), Rows{"DO YOU WISH TO CHANGE SPECS? (Y OR N) N"}) << typed;
    }
}

// One row of the summary table: the label padded to 15 columns, then each value right-aligned in
// 15 more, so ".0000" gets ten blanks before it. A longer label is cut. A value must have at most
// 15 characters, or the unsigned subtraction wraps and the string constructor throws. The row
// comes back as a one-element list so that concat can take it.
Rows block_row(const std::string& label, const std::vector<std::string>& values) {
    std::string row = label;
    row.resize(15, ' ');
    for (const std::string& v : values) row += std::string(15 - v.size(), ' ') + v;
    return {row};
}

// Joins the parts in order. Each braced list at the call becomes a Rows of its own, so {""} stands
// for one empty row.
Rows concat(std::initializer_list<Rows> parts) {
    Rows out;
    for (const Rows& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Summary, FiveBandMultibandInTwoBlocks) {
    SpecSession t(MULTIBAND);
    t.s.spec = make_spec(MULTIBAND, 10, {0, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5}, {0, 1, 0, 0.5f, 0},
                         {.01f, .05f, .001f, .02f, .1f});
    EXPECT_EQ(t.run({"61"}, Stage::EnterLength), Stage::Exit);
    // One wait for the length and one for the change-specs question, whose screen holds the
    // summary. The assertion stops the test before screens()[1] is read out of range.
    ASSERT_EQ(t.screens().size(), 2u);
    // The list has 25 rows, a full screen, so a row too many or too few anywhere fails. A band of
    // gain 0 shows its ripple as 20 log10(r), -40 for 0.01. Other bands show 20 log10(1 + r /
    // gain): 0.4238 for 0.05 on gain 1, and 0.3407 for 0.02 on gain 0.5.
    const Rows expected = concat({
        {"", "            *** CHARACTERISTICS OF DESIRED FILTER ***", "", "",
         "                         MULTIBAND FILTER", "", "              FILTER LENGTH =  61",
         "              SAMPLING FREQUENCY =   10.000 (KILOHERTZ)", ""},
        block_row("", {"BAND 1", "BAND 2", "BAND 3", "BAND 4"}),
        {""},
        block_row("LOWER BAND EDGE", {".0000", "1.5000", "2.5000", "3.5000"}),
        block_row("UPPER BAND EDGE", {"1.0000", "2.0000", "3.0000", "4.0000"}),
        block_row("NOMINAL GAIN", {".0000", "1.0000", ".0000", ".5000"}),
        block_row("NOMINAL RIPPLE", {".0100", ".0500", ".0010", ".0200"}),
        block_row("RIPPLE IN DB", {"-40.0000", ".4238", "-60.0000", ".3407"}),
        block_row("", {"BAND 5"}),
        {""},
        block_row("LOWER BAND EDGE", {"4.5000"}),
        block_row("UPPER BAND EDGE", {"5.0000"}),
        block_row("NOMINAL GAIN", {".0000"}),
        block_row("NOMINAL RIPPLE", {".1000"}),
        block_row("RIPPLE IN DB", {"-20.0000"}),
        {"", "DO YOU WISH TO CHANGE SPECS? (Y OR N) N"},
    });
    EXPECT_EQ(SpecSession::rows_of(t.screens()[1]), expected);
    // The nominal ripples stand in for the band deviations until a design.
    EXPECT_EQ(t.s.result.band_deviation[4], static_cast<double>(.02f));
}

TEST(Summary, DifferentiatorShowsSlopeAndPercentage) {
    SpecSession t(DIFFERENTIATOR);
    // The ripple is stored as the fraction 0.01 and must be shown as 1.0000 percent again. The 0.5
    // given as the gain is the slope.
    t.s.spec = make_spec(DIFFERENTIATOR, 10, {0, 4}, {0.5f}, {percent(1)});
    EXPECT_EQ(t.run({"15"}, Stage::EnterLength), Stage::Exit);
    ASSERT_EQ(t.screens().size(), 2u);
    const Rows rows = SpecSession::rows_of(t.screens()[1]);
    const Rows expected = concat({
        {"", "            *** CHARACTERISTICS OF DESIRED FILTER ***", "", "",
         "                        DIFFERENTIATOR", "", "              FILTER LENGTH =  15",
         "              SAMPLING FREQUENCY =   10.000 (KILOHERTZ)", ""},
        block_row("", {"BAND 1"}),
        {""},
        block_row("LOWER BAND EDGE", {".0000"}),
        block_row("UPPER BAND EDGE", {"4.0000"}),
        block_row("DESIRED SLOPE", {".5000"}),
        block_row("NOM % DEVIATION", {"1.0000"}),
        {"", "DO YOU WISH TO CHANGE SPECS? (Y OR N) N"},
    });
    // Compares the 17 rows down to the question and leaves the rest of the screen open.
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + static_cast<long>(expected.size())), expected);
}

TEST(ChangeSpecs, OnlyYesLeadsToTheMainMenu) {
    for (const auto& [answer, next] : std::vector<std::pair<std::string, Stage>>{
             {"y", Stage::MainMenu}, {"Yes", Stage::MainMenu}, {"n", Stage::Design}, {"", Stage::Design},
             {"x", Stage::Design}, {"N", Stage::Design}}) {
        SpecSession t(LOWPASS);
        t.s.spec = lowpass_44();
        // The last "n" is meant for the quantize question. The run stops before the design stage,
        // and it also stops at the main menu, which this session does not run.
        EXPECT_EQ(t.run({"44", answer, "n"}, Stage::EnterLength), next) << "'" << answer << "'";
        // The edges stay in kilohertz on the way to the design, which
        // normalises a copy of its own.
        EXPECT_EQ(t.s.spec.edges[4], 4.0f) << "'" << answer << "'";
        // A yes leaves for the menu before the quantize question, so one line stays unread. With
        // the other answers the question comes and uses it up.
        EXPECT_EQ(t.unread_input(), next == Stage::Design ? 0u : 1u) << "'" << answer << "'";
    }
}

TEST(Quantize, OnlyYesRequestsQuantization) {
    for (const auto& [answer, requested] : std::vector<std::pair<std::string, bool>>{
             {"y", true}, {"Y", true}, {"n", false}, {"", false}, {"1", false}}) {
        SpecSession t(LOWPASS);
        t.s.spec = lowpass_44();
        // Starts from the opposite value, so an answer that is never stored fails the test.
        t.s.spec.quantize_requested = !requested;
        EXPECT_EQ(t.run({"44", "n", answer}, Stage::EnterLength), Stage::Design) << "'" << answer << "'";
        EXPECT_EQ(t.s.spec.quantize_requested, requested) << "'" << answer << "'";
    }
}

TEST(Quantize, QuestionThenTheWorkingLabel) {
    SpecSession t(LOWPASS);
    t.s.spec = lowpass_44();
    EXPECT_EQ(t.run({"44", "n", "n"}, Stage::EnterLength), Stage::Design);
    const Rows rows = t.rows();
    // Two bands fill rows 0 to 15 and an empty row follows, which puts the questions on rows 17
    // and 18. What is typed appears after the default answer, hence "Nn".
    EXPECT_EQ(Rows(rows.begin() + 17, rows.begin() + 19),
              (Rows{"DO YOU WISH TO CHANGE SPECS? (Y OR N) Nn", "DO YOU WANT TO QUANTIZE COEFFICIENTS? (Y OR N)Nn"}));
    // The run stops before the design starts, so the label has been written by the length entry
    // itself.
    EXPECT_EQ(rows[23], "  WORKING");
    // The question has 46 characters, so column 46 is the cell of its default N.
    EXPECT_EQ(t.attr(18, 46), 0x28);  // the default answer's green cell
    // The label begins with two blanks, and its colour must cover them too.
    EXPECT_EQ(t.attr(23, 0), 0xC8);
}

TEST(ChangeLength, PresentLengthNoteAndNoSummary) {
    SpecSession t(HIGHPASS);
    t.s.spec = make_spec(HIGHPASS, 8, {0, 1, 1.5f, 4}, {0, 1}, {.001f, .01f}, 45);
    // Two lines are enough: this mode asks for the length and the quantization but not whether to
    // change the specs.
    EXPECT_EQ(t.run({"51", "y"}, Stage::ChangeLength), Stage::Design);
    const Rows rows = t.rows();
    // Starting at the top row shows that no summary comes before or between these lines.
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 8),
              (Rows{"", "PRESENT FILTER LENGTH =  45", "", ODD_NOTE, "", LENGTH_PROMPT + "51",
                    "DO YOU WANT TO QUANTIZE COEFFICIENTS? (Y OR N)Ny", ""}));
    EXPECT_EQ(t.s.spec.length, 51);
    EXPECT_TRUE(t.s.spec.quantize_requested);
    EXPECT_EQ(t.s.spec.edges[3], 1.5f);
    EXPECT_EQ(t.attr(3, 0), BROWN);
}

// ---------------------------------------------------------------------------
// Design

TEST(DesignStage, DesignsTheNormalisedSpecificationAndRestoresTheEdges) {
    const test::ReferenceDesign ref = test::load_reference("lowpass_44");
    SpecSession t(LOWPASS);
    t.s.spec = lowpass_44();
    // Stopping at Exit instead of the default lets the design stage run. The loop then ends at
    // Evaluate, which this session does not run.
    EXPECT_EQ(t.run({"44", "n", "n"}, Stage::EnterLength, Stage::Exit), Stage::Evaluate);
    const std::vector<float> edges = {0, 1, 1.5f, 4};
    // Exact equality holds because dividing these edges by 8 kHz loses nothing in binary: 1.5 / 8
    // = 0.1875, and times 8 it is 1.5 again.
    for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(t.s.spec.edges[i + 1], edges[i]);
    double largest = 0.0;
    // The tolerance is relative to the largest coefficient, so small coefficients are not held to
    // their own size.
    for (double h : ref.coefficients) largest = std::max(largest, std::fabs(h));
    ASSERT_EQ(ref.coefficients.size(), 44u);
    for (std::size_t i = 0; i < 44; ++i) {
        // The result counts its coefficients from 1, the reference from 0.
        EXPECT_NEAR(t.s.result.coefficients[i + 1], ref.coefficients[i], 1e-4 * largest) << "h(" << i + 1 << ")";
    }
    EXPECT_EQ(t.s.pi, 4.0 * std::atan(1.0));
}

TEST(DesignStage, KeepsTheEdgesAsTheDesignLeavesThem) {
    // At 10 kHz the round trip of 0.1 and 3.3 kHz through fractions of the
    // sampling frequency ends a unit in the last place lower (a C compiler's
    // (e / 10.0f) * 10.0f); the run keeps those, for its report, its file and
    // its next design.
    SpecSession t(LOWPASS);
    t.s.spec = make_spec(LOWPASS, 10, {0, 0.1f, 3.3f, 5}, {1, 0}, {.01f, .01f}, 31);
    EXPECT_EQ(t.run({"31", "n", "n"}, Stage::EnterLength, Stage::Exit), Stage::Evaluate);
    // 0.1f is about 0.100000001, and this is the float just below it. A tolerance would hide the
    // difference the test is about.
    EXPECT_EQ(t.s.spec.edges[2], 0.099999994f);
    EXPECT_EQ(t.s.spec.edges[3], 3.29999971f);
    // 5 / 10 is exactly 0.5, so this edge comes back unchanged.
    EXPECT_EQ(t.s.spec.edges[4], 5.0f);
}

TEST(DesignStage, RequestedQuantizationComesNext) {
    SpecSession t(LOWPASS);
    t.s.spec = lowpass_44();
    // The design still runs first; the stored request decides that Quantize follows it and not
    // Evaluate.
    EXPECT_EQ(t.run({"44", "n", "y"}, Stage::EnterLength, Stage::Exit), Stage::Quantize);
    EXPECT_EQ(t.s.spec.edges[3], 1.5f);
}

}  // namespace
}  // namespace pmfir
