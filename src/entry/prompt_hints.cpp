/*
 * Chooses a hint from the ending of a prompt's memory key and fills in the current limits. The
 * console calls back through the function that install_prompt_hints stores in it.
 */
#include "entry/prompt_hints.h"

#include <cstdio>

namespace pmfir {

namespace {

// The size test must come first: with a shorter text the unsigned subtraction would wrap and
// substr would throw.
bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A number as the hints write it: up to six significant digits, no
// trailing zeros.
std::string shortest(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string edge_hint(const FilterSpec& spec) {
    return "Band edges in kHz: 0 to " + shortest(spec.nyquist_khz) +
           ", the Nyquist frequency (half the sampling rate)";
}

std::string ripple_hint() {
    return "Ripple: a linear fraction between 0 and " + shortest(RIPPLE_LIMIT) +
           ", e.g. 0.01 (40 dB) or 0.001 (60 dB)";
}

std::string percent_ripple_hint() {
    return "Ripple in percent here, between 0 and " + shortest(100.0 * RIPPLE_LIMIT) +
           ": e.g. 1 for 1 % (a fraction of 0.01)";
}

}  // namespace

std::string spec_prompt_hint(const FilterSpec& spec, std::string_view memory_key) {
    // The keys name what they ask: lowpass.passband_cutoff,
    // multiband.lower_edge, bandpass.lower_stopband_ripple, multiband.ripple,
    // differentiator.percent_ripple.
    if (ends_with(memory_key, "_cutoff") || ends_with(memory_key, "_edge")) return edge_hint(spec);
    // Must precede the plain ripple test, because a key ending in percent_ripple also ends in
    // ripple and would get the hint for fractions.
    if (ends_with(memory_key, "percent_ripple")) return percent_ripple_hint();
    if (ends_with(memory_key, "ripple")) return ripple_hint();
    return {};
}

void install_prompt_hints(Session& session) {
    const FilterSpec& spec = session.spec;
    // The specification is captured by reference, so each hint shows the Nyquist frequency of that
    // moment; the session must outlive the stored function.
    session.console.prompt_hint = [&spec](std::string_view key) { return spec_prompt_hint(spec, key); };
}

}  // namespace pmfir
