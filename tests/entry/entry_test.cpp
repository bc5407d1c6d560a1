// The opening, the entry of the four classical types and the final check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/final_check.h"
#include "entry_session.h"
#include "support/designs.h"

namespace pmfir {
namespace {

using test::Rows;
using test::SpecSession;

// Drives the entry stages in-process with scripted answers and checks three things: the stage at
// which the run stops, the values stored in the specification, and the screens captured at the
// input waits. Wait 0 is the first prompt of a run, so the screen at wait k shows answer k-1 and
// whatever the program replied to it. A run ends before the stop stage is executed, or with Exit
// once the script is used up. Several tests also require that no input is left, which proves that
// the bad answers were refused.
const std::string LENGTH_PROMPT = "LENGTH OF FILTER (2< LENGTH <131) =";

// ---------------------------------------------------------------------------
// Opening

TEST(Opening, NonPositiveSamplingFrequencyIsAskedAgain) {
    SpecSession t(LOWPASS);
    // Stopping at EntryStart keeps the run inside the opening: both refused answers and the
    // accepted 8 are read there, and the cutoff prompts are not reached.
    EXPECT_EQ(t.run({"0", "-8", "8"}, Stage::SpecOpening, Stage::EntryStart), Stage::EntryStart);
    EXPECT_EQ(t.s.spec.sampling_khz, 8.0f);
    EXPECT_EQ(t.s.spec.nyquist_khz, 4.0f);

    const Rows first = SpecSession::rows_of(t.screens().at(0));
    EXPECT_EQ(first[1], "ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ");
    EXPECT_EQ(first[2], "");
    EXPECT_EQ(first[3], "ENTER SAMPLING FREQUENCY (KHZ) =");
    // Wait 1 follows the answer 0 and wait 2 the answer -8. The six rows run from the answered
    // prompt through the message to the repeated prompt, so the blank rows between them are
    // checked too.
    for (std::size_t k : {1u, 2u}) {
        const Rows tail = t.tail(k, 6);
        EXPECT_EQ(tail, (Rows{"ENTER SAMPLING FREQUENCY (KHZ) =" + std::string(k == 1 ? "0" : "-8"), "",
                              "INVALID INPUT: RE-ENTER", "", "", "ENTER SAMPLING FREQUENCY (KHZ) ="}))
            << "after input " << k;
    }
}

TEST(Opening, HugeSamplingFrequencyAndBadLinesAreHarmless) {
    SpecSession t(LOWPASS);
    // An empty line, letters, a number out of range and a very long line are
    // answered by asking again.
    const std::string long_line(20000, '7');
    // 1e39 is beyond the single precision maximum of about 3.4e38, while 1e38 still fits and is
    // accepted. Its half, 5e37, becomes the Nyquist frequency.
    EXPECT_EQ(t.run({"", "abc", "1e39", long_line, "1e38"}, Stage::SpecOpening, Stage::EntryStart),
              Stage::EntryStart);
    EXPECT_EQ(t.s.spec.sampling_khz, 1e38f);
    EXPECT_EQ(t.s.spec.nyquist_khz, 5e37f);
}

TEST(Opening, EntryStartSetsTheGridDensityAndDispatchesByType) {
    const std::vector<std::pair<std::int32_t, std::string>> first_prompts = {
        {LOWPASS, "PASSBAND CUTOFF FREQUENCY (KHZ) ="},
        {HIGHPASS, "STOPBAND CUTOFF FREQUENCY (KHZ) ="},
        {BANDPASS, "LOWER STOPBAND CUTOFF FREQUENCY (KHZ) ="},
        {BANDSTOP, "LOWER PASSBAND CUTOFF FREQUENCY (KHZ) ="},
        {MULTIBAND, "NUMBER OF BANDS ="},
        {DIFFERENTIATOR, "LOWER BAND EDGE OF DIFFERENTIATOR (KHZ) ="},
        {HILBERT_TRANSFORMER, "LOWER BAND EDGE (KHZ) ="},
    };
    // The density is zeroed beforehand so that a match proves the entry stage set it. With 8 as
    // the sole answer, the input ends at the first prompt of the type, which is therefore the last
    // non-blank row on the screen.
    for (const auto& [type, prompt] : first_prompts) {
        SpecSession t(type);
        t.s.spec.grid_density = 0;
        EXPECT_EQ(t.run({"8"}), Stage::Exit);
        EXPECT_EQ(t.s.spec.grid_density, GRID_DENSITY) << "type " << type;
        EXPECT_EQ(t.tail(1), Rows{prompt}) << "type " << type;
    }
}

// ---------------------------------------------------------------------------
// Classical types

struct ClassicalCase {
    std::int32_t type;
    std::vector<std::string> input;    // sampling frequency, edges, ripples
    std::vector<std::string> prompts;  // in the order asked, after the sampling frequency
    // Expected edges include the two that are not asked for: 0 at the start and the Nyquist
    // frequency at the end. With sampling frequency 8 and answers 1 and 1.5 the record holds 0, 1,
    // 1.5 and 4.
    std::vector<float> edges;          // 1..edge_count
    // The gain of each band from low to high frequency, 1 for a passband and 0 for a stopband; its
    // size is also the expected band count.
    std::vector<float> values;
    // Ripples stand in band order, which can differ from the order asked. Bandpass asks for the
    // passband first, so the answers .01, .001, .002 are stored as .001, .01, .002.
    std::vector<float> ripples;
};

const std::vector<ClassicalCase> CLASSICAL_CASES = {
    {LOWPASS,
     {"8", "1", "1.5", ".01", ".001"},
     {"PASSBAND CUTOFF FREQUENCY (KHZ) =", "STOPBAND CUTOFF FREQUENCY (KHZ) =", "DESIRED PASSBAND RIPPLE =",
      "DESIRED STOPBAND RIPPLE ="},
     {0, 1, 1.5f, 4},
     {1, 0},
     {.01f, .001f}},
    {HIGHPASS,
     {"8", "1", "1.5", ".001", ".01"},
     {"STOPBAND CUTOFF FREQUENCY (KHZ) =", "PASSBAND CUTOFF FREQUENCY (KHZ) =", "DESIRED STOPBAND RIPPLE =",
      "DESIRED PASSBAND RIPPLE ="},
     {0, 1, 1.5f, 4},
     {0, 1},
     {.001f, .01f}},
    {BANDPASS,
     {"10", "1", "1.5", "3", "3.5", ".01", ".001", ".002"},
     {"LOWER STOPBAND CUTOFF FREQUENCY (KHZ) =", "LOWER PASSBAND CUTOFF FREQUENCY (KHZ) =",
      "UPPER PASSBAND CUTOFF FREQUENCY (KHZ) =", "UPPER STOPBAND CUTOFF FREQUENCY (KHZ) =",
      "DESIRED PASSBAND RIPPLE  =", "DESIRED LOWER STOPBAND RIPPLE =", "DESIRED UPPER STOPBAND RIPPLE ="},
     {0, 1, 1.5f, 3, 3.5f, 5},
     {0, 1, 0},
     {.001f, .01f, .002f}},
    {BANDSTOP,
     {"10", "1", "1.5", "3", "3.5", ".001", ".01", ".02"},
     {"LOWER PASSBAND CUTOFF FREQUENCY (KHZ) =", "LOWER STOPBAND CUTOFF FREQUENCY (KHZ) =",
      "UPPER STOPBAND CUTOFF FREQUENCY (KHZ) =", "UPPER PASSBAND CUTOFF FREQUENCY (KHZ) =",
      "DESIRED STOPBAND RIPPLE =", "DESIRED LOWER PASSBAND RIPPLE =", "DESIRED UPPER PASSBAND RIPPLE ="},
     {0, 1, 1.5f, 3, 3.5f, 5},
     {1, 0, 1},
     {.01f, .001f, .02f}},
};

TEST(ClassicalEntry, PromptsInOrderFillTheRecord) {
    for (const ClassicalCase& c : CLASSICAL_CASES) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        SpecSession t(c.type);
        EXPECT_EQ(t.run(c.input, Stage::SpecOpening, Stage::EstimateLength), Stage::EstimateLength);
        // One wait per prompt plus the one for the sampling frequency. This has to be an assertion
        // that stops the test, because tail falls back to the current screen for a wait that does
        // not exist, and the loop below would then compare the wrong rows.
        ASSERT_EQ(t.screens().size(), c.prompts.size() + 1);
        for (std::size_t k = 0; k < c.prompts.size(); ++k) EXPECT_EQ(t.tail(k + 1, 1), Rows{c.prompts[k]});

        const FilterSpec& spec = t.s.spec;
        EXPECT_EQ(spec.response_kind, RESPONSE_PIECEWISE_CONSTANT);
        EXPECT_EQ(spec.band_count, static_cast<std::int32_t>(c.values.size()));
        EXPECT_EQ(spec.edge_count, static_cast<std::int32_t>(c.edges.size()));
        // The arrays of the record are used from index 1, hence the shift against the zero-based
        // expectations here and in the band loop.
        for (std::size_t i = 0; i < c.edges.size(); ++i) EXPECT_EQ(spec.edges[i + 1], c.edges[i]) << "edge " << i + 1;
        for (std::size_t b = 0; b < c.values.size(); ++b) {
            EXPECT_EQ(spec.values[b + 1], c.values[b]) << "band " << b + 1;
            EXPECT_EQ(spec.ripples[b + 1], c.ripples[b]) << "band " << b + 1;
        }
    }
}

TEST(ClassicalEntry, LowpassScreenLayout) {
    SpecSession t(LOWPASS);
    t.run({"8", "1", "1.5", ".01", ".001"}, Stage::SpecOpening, Stage::EstimateLength);
    const Rows rows = t.rows();
    const Rows expected = {"",
                           "ALL FREQUENCIES MUST BE ENTERED IN KILOHERTZ",
                           "",
                           "ENTER SAMPLING FREQUENCY (KHZ) =8",
                           "",
                           "ENTER FILTER CUTOFF FREQUENCIES",
                           "",
                           "PASSBAND CUTOFF FREQUENCY (KHZ) =1",
                           "STOPBAND CUTOFF FREQUENCY (KHZ) =1.5",
                           "",
                           "",
                           "DESIRED PASSBAND RIPPLE =.01",
                           "DESIRED STOPBAND RIPPLE =.001",
                           ""};
    // The screen has 25 rows with trailing blanks removed; the first 14 are compared, from the
    // blank top row to the blank row after the last answer.
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 14), expected);
}

TEST(ClassicalEntry, EachValueIsCheckedWhenTyped) {
    SpecSession t(LOWPASS);
    // Passband cutoff 4 is the Nyquist frequency, stopband cutoff 1 the
    // previous edge; ripples 0.5, 0 and -0.1 are out of (0, 0.5).
    EXPECT_EQ(t.run({"8", "4", "1", "1", "1.5", "0.5", "0", "-0.1", "0.49", "0.001"}, Stage::SpecOpening,
                    Stage::EstimateLength),
              Stage::EstimateLength);
    const FilterSpec& spec = t.s.spec;
    EXPECT_EQ(spec.edges[2], 1.0f);
    EXPECT_EQ(spec.edges[3], 1.5f);
    EXPECT_EQ(spec.ripples[1], 0.49f);
    EXPECT_EQ(spec.ripples[2], 0.001f);

    const std::string inconsistent = "INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER";
    const std::string unreasonable = "THIS IS A UNREASONABLE RIPPLE VALUE, PLEASE RE-ENTER";
    // Answer 4 is refused at wait 1, so its message shows at wait 2. The next answer, 1, is a
    // valid passband cutoff, but the same 1 is then refused as stopband cutoff at wait 3 and
    // reported at wait 4.
    EXPECT_EQ(t.tail(2, 3), (Rows{"PASSBAND CUTOFF FREQUENCY (KHZ) =4", inconsistent,
                                  "PASSBAND CUTOFF FREQUENCY (KHZ) ="}));
    EXPECT_EQ(t.tail(4, 3), (Rows{"STOPBAND CUTOFF FREQUENCY (KHZ) =1", inconsistent,
                                  "STOPBAND CUTOFF FREQUENCY (KHZ) ="}));
    // Script entries 5, 6 and 7 are the refused ripples 0.5, 0 and -0.1, each shown at the wait
    // after it. The accepted 0.49 follows at wait 8.
    for (std::size_t k : {6u, 7u, 8u}) {
        EXPECT_EQ(t.tail(k, 3),
                  (Rows{"DESIRED PASSBAND RIPPLE =" + t.s.console.io.script[k - 1], unreasonable,
                        "DESIRED PASSBAND RIPPLE ="}));
    }
}

TEST(ClassicalEntry, ThreeBandEdgesAreStrictlyBounded) {
    SpecSession t(BANDPASS);
    // 1 again equals the previous edge; 5 is the Nyquist frequency.
    EXPECT_EQ(t.run({"10", "1", "1", "1.5", "5", "3", "6", "3.5", ".01", ".001", ".002"}, Stage::SpecOpening,
                    Stage::EstimateLength),
              Stage::EstimateLength);
    // Eight values are needed and three of the eleven lines are refused. Had a refused line been
    // accepted, the stage would have finished early and left input unread.
    EXPECT_EQ(t.unread_input(), 0u);
    const FilterSpec& spec = t.s.spec;
    const std::vector<float> edges = {0, 1, 1.5f, 3, 3.5f, 5};
    for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(spec.edges[i + 1], edges[i]);
}

// No answer may lead where no later answer is accepted: a sampling
// frequency whose Nyquist frequency is below the smallest normal number is
// refused as invalid, and each edge leaves room below the Nyquist frequency
// for the edges after it.
TEST(Opening, SamplingFrequencyWithoutRoomForTheEdgesIsAskedAgain) {
    SpecSession t(LOWPASS);
    // The smallest normal single precision number is about 1.18e-38. Half of 2e-38 is 1e-38 and
    // falls below it; half of 3e-38 is 1.5e-38 and passes.
    EXPECT_EQ(t.run({"1e-45", "2e-38", "3e-38"}, Stage::SpecOpening, Stage::EntryStart), Stage::EntryStart);
    EXPECT_EQ(t.s.spec.sampling_khz, 3e-38f);
    for (std::size_t k : {1u, 2u}) EXPECT_EQ(t.tail(k, 4)[0], "INVALID INPUT: RE-ENTER") << k;
    // The smallest accepted one has room for every type's edges.
    SpecSession b(BANDSTOP);
    // Four increasing edges have to fit between 0 and 1.5e-38; the first two are themselves below
    // the smallest normal number and must still be accepted.
    EXPECT_EQ(b.run({"3e-38", "1e-38", "1.1e-38", "1.2e-38", "1.3e-38", ".01", ".01", ".01"}, Stage::SpecOpening,
                    Stage::EstimateLength),
              Stage::EstimateLength);
    EXPECT_EQ(b.unread_input(), 0u);
}

TEST(ClassicalEntry, AnEdgeLeavesRoomForTheEdgesAfterIt) {
    struct Case {
        std::int32_t type;
        std::vector<std::string> input;  // sampling frequency 1: the Nyquist frequency 0.5
    };
    // 0.49999997 is one unit below 0.5 in single precision, 0.49999994 two,
    // 0.49999991 three and 0.49999988 four.
    const Case cases[] = {
        {LOWPASS, {"1", "0.49999997", "0.49999994", "0.49999997", ".01", ".001"}},
        {HIGHPASS, {"1", "0.49999997", "0.49999994", "0.49999997", ".01", ".001"}},
        {BANDPASS,
         {"1", "0.49999991", "0.49999988", "0.49999991", "0.49999994", "0.49999997", ".01", ".01", ".01"}},
    };
    // In each case the first edge typed is one unit too high. A lowpass needs one more edge below
    // 0.5, so 0.49999997 is refused and 0.49999994 taken. A bandpass needs three more, so
    // 0.49999991 is refused and 0.49999988 taken, after which the remaining edges use up every
    // representable step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SpecSession t(c.type);
        EXPECT_EQ(t.run(c.input, Stage::SpecOpening, Stage::EstimateLength), Stage::EstimateLength);
        EXPECT_EQ(t.unread_input(), 0u);
        EXPECT_EQ(t.tail(2, 2)[0], "INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER");
        // The last entry of the record is the Nyquist frequency, so the one before it is the last
        // edge typed.
        EXPECT_EQ(t.s.spec.edges[static_cast<std::size_t>(t.s.spec.edge_count - 1)], 0.49999997f);
    }
}

TEST(ClassicalEntry, ACommaGivesBackTheLastValueOfThatPrompt) {
    SpecSession t(LOWPASS);
    // Both passes must use the same session: a new run replaces the script and the captured
    // screens but leaves the rest of the session alone, and the commas depend on what the first
    // pass left there.
    t.run({"8", "1", "1.5", ".01", ".001"}, Stage::SpecOpening, Stage::EstimateLength);
    // A second pass: commas everywhere repeat the first pass prompt by prompt.
    EXPECT_EQ(t.run({",", ",", ",", ",", ","}, Stage::SpecOpening, Stage::EstimateLength), Stage::EstimateLength);
    const FilterSpec& spec = t.s.spec;
    EXPECT_EQ(spec.sampling_khz, 8.0f);
    EXPECT_EQ(spec.edges[2], 1.0f);
    EXPECT_EQ(spec.edges[3], 1.5f);
    EXPECT_EQ(spec.ripples[1], .01f);
    EXPECT_EQ(spec.ripples[2], .001f);
}

// ---------------------------------------------------------------------------
// Every entry stops where the input ends

TEST(EntryInput, EndOfInputAtAnyPromptEndsTheRun) {
    const std::vector<std::pair<std::int32_t, std::vector<std::string>>> complete = {
        {LOWPASS, {"8", "x", "4", "1", "1", "1.5", "0", ".01", ".001"}},
        {BANDSTOP, {"10", "1", "1.5", "3", "3.5", ".001", ".01", ".02"}},
        {MULTIBAND, {"8", "1", "2", "0", "5", "1", "1", "-3", ".01", "1.2", "4", "1", ".01"}},
        {DIFFERENTIATOR, {"10", "0", "5", "0", "1", "60", "1"}},
        {HILBERT_TRANSFORMER, {"10", "0", "0.5", "4.5", ".01"}},
    };
    for (const auto& [type, input] : complete) {
        // Stops one short of the full list, so at least one answer is missing in every run. The
        // lowpass list contains refused lines such as x and 4, which makes the input end at
        // repeated prompts as well. A new session for each prefix keeps earlier answers out of the
        // next run.
        for (std::size_t k = 0; k < input.size(); ++k) {
            SpecSession t(type);
            const std::vector<std::string> prefix(input.begin(), input.begin() + static_cast<long>(k));
            EXPECT_EQ(t.run(prefix, Stage::SpecOpening, Stage::EstimateLength), Stage::Exit)
                << "type " << type << ", input ends after " << k << " lines";
        }
    }
}

// ---------------------------------------------------------------------------
// Final check

FilterSpec valid_lowpass() { return test::make_spec(LOWPASS, 8, {0, 1, 1.5f, 4}, {1, 0}, {.01f, .001f}); }

TEST(FinalCheck, EachConditionSetsItsFlag) {
    struct Case {
        const char* name;
        void (*change)(FilterSpec&);
        unsigned flags;
    };
    // Each change breaks one condition and the whole flag word is compared, so an additional flag
    // fails the case too. A ripple of exactly 0.5 passes here although the entry prompt refuses it
    // when typed.
    const std::vector<Case> cases = {
        {"valid", [](FilterSpec&) {}, 0},
        {"edges equal", [](FilterSpec& s) { s.edges[3] = 1; }, SPEC_EDGES_NOT_INCREASING},
        {"edges falling", [](FilterSpec& s) { s.edges[3] = 0.5f; }, SPEC_EDGES_NOT_INCREASING},
        {"ripple zero", [](FilterSpec& s) { s.ripples[2] = 0; }, SPEC_RIPPLE_NOT_POSITIVE},
        {"gain negative", [](FilterSpec& s) { s.values[1] = -0.5f; }, SPEC_GAIN_NEGATIVE},
        {"first edge negative", [](FilterSpec& s) { s.edges[1] = -0.1f; }, SPEC_EDGE_NEGATIVE},
        {"last edge above Nyquist", [](FilterSpec& s) { s.edges[4] = 4.5f; }, SPEC_UPPER_EDGE_TOO_LARGE},
        {"ripple 0.5 passes", [](FilterSpec& s) { s.ripples[1] = 0.5f; }, 0},
        {"ripple above 0.5", [](FilterSpec& s) { s.ripples[1] = 0.6f; }, SPEC_RIPPLE_TOO_LARGE},
    };
    for (const Case& c : cases) {
        // A new valid record for each case, so that changes do not add up.
        FilterSpec spec = valid_lowpass();
        c.change(spec);
        EXPECT_EQ(spec_flags(spec), c.flags) << c.name;
    }
}

TEST(FinalCheck, PassingLeadsToTheEstimate) {
    SpecSession t(LOWPASS);
    t.s.spec = valid_lowpass();
    // The empty script shows that a passing check asks nothing; reading from it would end the
    // input and give Exit.
    EXPECT_EQ(t.run({}, Stage::FinalCheck, Stage::EstimateLength), Stage::EstimateLength);
}

TEST(FinalCheck, MessagesShareOneOpenLineAndTheEntryRestarts) {
    SpecSession t(LOWPASS);
    t.s.spec = valid_lowpass();
    t.s.spec.edges[3] = 1;      // F1
    t.s.spec.values[2] = -1;    // F3
    t.s.spec.ripples[1] = 0.7f; // F6
    EXPECT_EQ(t.run({}, Stage::FinalCheck, Stage::EntryStart), Stage::EntryStart);
    const std::string line = "BAND EDGES NOT ENTERED PROPERLY, RE-ENTER GAINS SHOULD BE POSITIVE, RE-ENTER "
                             "RIPPLE MUST BE LESS THEN .5,RE-ENTER";
    const Rows rows = t.rows();
    // The first two messages with their trailing blanks take 77 columns, so the third breaks after
    // RIP and continues with PLE on the next row. Column 80 holds a letter, so removing trailing
    // blanks loses nothing when the rows are joined.
    EXPECT_EQ(rows[1] + rows[2], line);  // 80 columns, then the rest on the row below
    // The line stays open after the last message, which leaves it to the next output to end it.
    EXPECT_EQ(t.s.console.line_state, LineState::LINE_OPEN);

    // The restarted lowpass entry closes the line with its header and does
    // not ask for the sampling frequency.
    t.s.spec.sampling_khz = 8;
    // Runs on the same screen without clearing it, so the tail still shows the end of the messages
    // directly above the header. The empty script ends the run at the first prompt, the passband
    // cutoff.
    EXPECT_EQ(t.run({}, Stage::EntryStart), Stage::Exit);
    EXPECT_EQ(t.tail(4), (Rows{"PLE MUST BE LESS THEN .5,RE-ENTER", "ENTER FILTER CUTOFF FREQUENCIES", "",
                               "PASSBAND CUTOFF FREQUENCY (KHZ) ="}));
}

}  // namespace
}  // namespace pmfir
