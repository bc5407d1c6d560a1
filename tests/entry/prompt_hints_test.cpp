// The hints of the specification prompts: which prompt gets which, with the
// spec's Nyquist frequency, at every wait (an answer asked again included),
// and never on the screens.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "entry/entry_session.h"
#include "entry/prompt_hints.h"

namespace pmfir::test {
namespace {

// Each case below types 8 as the sampling frequency, so the limit in the hint is 8 / 2 = 4.
const std::string EDGE_AT_8_KHZ = "Band edges in kHz: 0 to 4, the Nyquist frequency (half the sampling rate)";
const std::string RIPPLE = "Ripple: a linear fraction between 0 and 0.5, e.g. 0.01 (40 dB) or 0.001 (60 dB)";
// The differentiator's prompt takes percent, so its numbers are a hundred times those of the other
// ripple hint.
const std::string PERCENT = "Ripple in percent here, between 0 and 50: e.g. 1 for 1 % (a fraction of 0.01)";

using Asked = std::vector<std::pair<std::string, std::string>>;  // memory key, hint

// Each type is run twice on the same input, once without hints and once with a hook that records
// each request. The first run supplies the screens that the second must reproduce.
TEST(PromptHints, EveryEdgeAndRipplePromptOfEveryTypeHasItsHintAtEveryWait) {
    struct Case {
        std::int32_t type;
        // The lines typed, from the sampling frequency to the last ripple. Lines that will be
        // refused are included, to force a second wait at the same prompt.
        std::vector<std::string> input;
        // Holds one entry for each input line, in order, because each line answers one wait. A
        // prompt asked again therefore appears twice: the seven lowpass lines give seven entries
        // for five different prompts.
        Asked asked;
    };
    // Prompts without a hint are recorded too, with an empty text, so the list also proves that
    // they were asked about and got nothing.
    const std::string none;
    const Case cases[] = {
        {LOWPASS,
         {"8", "abc", "1", "1.5", "60", ".01", ".001"},
         {{"opening.sampling_frequency", none},
          {"lowpass.passband_cutoff", EDGE_AT_8_KHZ},  // "abc": asked again at once
          {"lowpass.passband_cutoff", EDGE_AT_8_KHZ},
          {"lowpass.stopband_cutoff", EDGE_AT_8_KHZ},
          {"lowpass.passband_ripple", RIPPLE},  // 60: unreasonable, asked again
          {"lowpass.passband_ripple", RIPPLE},
          {"lowpass.stopband_ripple", RIPPLE}}},
        {HIGHPASS,
         {"8", "1", "1.5", ".01", ".001"},
         {{"opening.sampling_frequency", none},
          {"highpass.stopband_cutoff", EDGE_AT_8_KHZ},
          {"highpass.passband_cutoff", EDGE_AT_8_KHZ},
          {"highpass.stopband_ripple", RIPPLE},
          {"highpass.passband_ripple", RIPPLE}}},
        {BANDPASS,
         {"8", "1", "1.5", "2", "2.5", ".01", ".001", ".001"},
         {{"opening.sampling_frequency", none},
          {"bandpass.lower_stopband_cutoff", EDGE_AT_8_KHZ},
          {"bandpass.lower_passband_cutoff", EDGE_AT_8_KHZ},
          {"bandpass.upper_passband_cutoff", EDGE_AT_8_KHZ},
          {"bandpass.upper_stopband_cutoff", EDGE_AT_8_KHZ},
          {"bandpass.passband_ripple", RIPPLE},
          {"bandpass.lower_stopband_ripple", RIPPLE},
          {"bandpass.upper_stopband_ripple", RIPPLE}}},
        {BANDSTOP,
         {"8", "1", "1.5", "2", "2.5", ".001", ".01", ".01"},
         {{"opening.sampling_frequency", none},
          {"bandstop.lower_passband_cutoff", EDGE_AT_8_KHZ},
          {"bandstop.lower_stopband_cutoff", EDGE_AT_8_KHZ},
          {"bandstop.upper_stopband_cutoff", EDGE_AT_8_KHZ},
          {"bandstop.upper_passband_cutoff", EDGE_AT_8_KHZ},
          {"bandstop.stopband_ripple", RIPPLE},
          {"bandstop.lower_passband_ripple", RIPPLE},
          {"bandstop.upper_passband_ripple", RIPPLE}}},
        {MULTIBAND,
         {"8", "2", "0", "1", "1", ".01", "1.2", "4", "0", ".001"},
         {{"opening.sampling_frequency", none},
          {"multiband.band_count", none},
          {"multiband.lower_edge", EDGE_AT_8_KHZ},
          {"multiband.upper_edge", EDGE_AT_8_KHZ},
          {"multiband.gain", none},
          {"multiband.ripple", RIPPLE},
          {"multiband.lower_edge", EDGE_AT_8_KHZ},
          {"multiband.upper_edge", EDGE_AT_8_KHZ},
          {"multiband.gain", none},
          {"multiband.ripple", RIPPLE}}},
        {DIFFERENTIATOR,
         {"8", "0", "3", "1", "60", "5"},
         {{"opening.sampling_frequency", none},
          {"differentiator.lower_edge", EDGE_AT_8_KHZ},
          {"differentiator.upper_edge", EDGE_AT_8_KHZ},
          {"differentiator.slope", none},
          {"differentiator.percent_ripple", PERCENT},  // 60 %: unreasonable, asked again
          {"differentiator.percent_ripple", PERCENT}}},
        {HILBERT_TRANSFORMER,
         {"8", "0.1", "3.9", ".01"},
         {{"opening.sampling_frequency", none},
          {"hilbert.lower_edge", EDGE_AT_8_KHZ},
          {"hilbert.upper_edge", EDGE_AT_8_KHZ},
          {"hilbert.passband_ripple", RIPPLE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // The screens without hints, then with them: the same.
        SpecSession plain(c.type);
        // Stops before the estimate runs, so the captured screens are those of the specification
        // prompts alone.
        EXPECT_EQ(plain.run(c.input, Stage::SpecOpening, Stage::EstimateLength), Stage::EstimateLength);

        SpecSession t(c.type);
        Asked asked;
        // The hook reads the spec at the moment of the wait. At the first prompt the sampling
        // frequency is not yet entered; by the first edge prompt the Nyquist frequency must
        // already be in the spec, or the hint would not say 4. The references stay valid because
        // the session and the list live until the end of this pass.
        t.s.console.prompt_hint = [&asked, &t](std::string_view key) {
            std::string hint = spec_prompt_hint(t.s.spec, key);
            asked.emplace_back(key, hint);
            return hint;
        };
        EXPECT_EQ(t.run(c.input, Stage::SpecOpening, Stage::EstimateLength), Stage::EstimateLength);
        // Checks keys, hints and order together, so a missed or doubled request fails as well as a
        // wrong text.
        EXPECT_EQ(asked, c.asked);
        // A hint goes back to the console as a return value and must not leave a mark on the
        // screen at any wait.
        EXPECT_EQ(t.screens(), plain.screens());
    }
}

TEST(PromptHints, TheEdgeHintNamesTheNyquistFrequencyOfTheSpec) {
    FilterSpec spec;
    spec.sampling_khz = 44.1f;
    // The nearest float to 22.05 is slightly below it, so the number has to be rounded for display
    // to read 22.05.
    spec.nyquist_khz = 22.05f;
    EXPECT_EQ(spec_prompt_hint(spec, "lowpass.passband_cutoff"),
              "Band edges in kHz: 0 to 22.05, the Nyquist frequency (half the sampling rate)");
    // The sampling frequency stays at 44.1, yet the hint must now say 0.5: it takes the Nyquist
    // field and does not halve the sampling frequency itself.
    spec.nyquist_khz = 0.5f;
    EXPECT_EQ(spec_prompt_hint(spec, "hilbert.upper_edge"),
              "Band edges in kHz: 0 to 0.5, the Nyquist frequency (half the sampling rate)");
    // Prompts of other stages have none.
    for (const char* key : {"length.filter_length", "main_menu.option", "quantize.bits", "plot_menu.frequency"})
        EXPECT_EQ(spec_prompt_hint(spec, key), "") << key;
}

TEST(PromptHints, InstalledTheyFollowTheSessionsSpec) {
    SpecSession t(LOWPASS);
    // Installed before the frequencies are set, on purpose: a hook that kept a copy of the spec
    // from this moment would not know the 5 kHz set afterwards.
    install_prompt_hints(t.s);
    t.s.spec.sampling_khz = 10.0f;
    t.s.spec.nyquist_khz = 5.0f;
    EXPECT_EQ(t.s.console.prompt_hint("lowpass.stopband_cutoff"),
              "Band edges in kHz: 0 to 5, the Nyquist frequency (half the sampling rate)");
    // The ripple hint has no frequency in it and stays the same at 10 kHz.
    EXPECT_EQ(t.s.console.prompt_hint("lowpass.stopband_ripple"), RIPPLE);
}

}  // namespace
}  // namespace pmfir::test
