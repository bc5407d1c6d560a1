// The plot menu and its pictures: the magnitude and log-magnitude responses
// with the specification drawn as upper and lower bound lines, exploded views
// of a frequency sub-range, the response at a typed frequency, and the unit
// sample response. Every picture is followed by the hard copy offer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

// Picture kinds of the menu.
constexpr std::int32_t PLOT_MAGNITUDE = 1;
constexpr std::int32_t PLOT_LOG_MAGNITUDE = 2;
constexpr std::int32_t PLOT_UNIT_SAMPLE = 3;
constexpr std::int32_t PLOT_TERMINATE = 4;

// Bound values and computed magnitudes never go below this (-100 dB).
constexpr float PLOT_FLOOR = 0.00001f;

// A curve of the 501 response points, Z(1..501); entry 0 is unused.
using ResponseCurve = std::array<float, RESPONSE_POINTS + 1>;
// Band start indices idx(1..B+1) and bound values v(1..B) of a staircase.
using BandIndices = std::array<std::int32_t, MAX_BANDS + 2>;
using BandLevels = std::array<float, MAX_BANDS + 1>;

// The menu: clears the screen, resets the plot range to the full band, asks
// for the picture and shows it, until option 4: Done, or EndOfInput when
// console input ends.
Outcome plot_menu(Session& session);

// The magnitude (option 1) or log-magnitude (option 2) picture of the range
// session.plot.range_left .. range_right, with its bounds and titles. The
// full band is drawn from the stored tables, any other range is computed.
void plot_response(Session& session, std::int32_t option);

// The coefficients against time in milliseconds, then the hard copy offer.
void plot_unit_sample(Session& session);

// The upper and the lower bound curve over the picture on the screen.
void draw_spec_bounds(Session& session, std::int32_t option);

// For b = 1 .. B: Z(idx(b)) .. Z(idx(b + 1)) := v(b), both ends included, in
// increasing b, so that an index two bands share ends with the later band's
// value; a range with idx(b) > idx(b + 1) writes nothing. All three arrays
// are indexed from 1; indices outside Z are not written.
void fill_staircase(std::span<float> Z, std::span<const std::int32_t> idx, std::span<const float> v,
                    std::int32_t B);

// The band that holds f (both edges belong to a band). The scan runs over the
// bands in order and stops at the first band whose lower edge lies above f.
struct BandLookup {
    bool found = false;
    float value = 0.0f;
    float ripple = 0.0f;
};
BandLookup find_band(const FilterSpec& spec, float f);

// The staircase of one bound for the types with piecewise-constant bands
// (lowpass, highpass, bandpass, bandstop) over left .. right: the step
// indices idx(1..B+1) and the levels v(1..B), in the picture's units.
struct Staircase {
    BandIndices idx{};
    BandLevels v{};
    std::int32_t bands = 0;
};
Staircase staircase_bound(const FilterSpec& spec, std::int32_t option, float left, float right, bool upper);

// The whole bound curve Z(1..501) of left .. right for a picture whose y
// range is y_max .. y_min: the staircase for types 1 to 4, a value per point
// for the others. Points outside every band hold y_max (upper) or y_min
// (lower).
ResponseCurve bound_curve(const FilterSpec& spec, std::int32_t option, float left, float right, float y_max,
                          float y_min, bool upper);

// The response of the current coefficients at 501 points from left to right
// kHz, floored at PLOT_FLOOR and for option 2 in decibels: the curve of an
// exploded view.
ResponseCurve response_curve(const FilterSpec& spec, const DesignResult& result, double pi, std::int32_t option,
                             float left, float right);

// True when left .. right is exactly the full band 0 .. Nyquist, which is
// drawn from the stored tables.
bool is_full_band(const FilterSpec& spec, float left, float right);

// A frequency brought to the nearest multiple of 0.001 kHz, halves up.
float round_to_khz_step(float x);

// The range of an exploded view from the two typed edges: a negative lower
// edge becomes 0, an upper edge above the Nyquist frequency becomes it, both
// are rounded to 0.001 kHz; consistent is false unless right > left.
struct ExplodedRange {
    float left = 0.0f;
    float right = 0.0f;
    bool consistent = false;
};
ExplodedRange exploded_range(float lower, float upper, float nyquist_khz);

// The line that reports the response at a frequency, without its control
// character: "H(F) = ", H and F in 8.3 fields, " (KH\)".
std::string evaluation_line(float h, float f_khz);

// The response magnitude at f_khz for the current design.
float response_at(const FilterSpec& spec, const DesignResult& result, double pi, float f_khz);

// The right end of the unit sample picture's time axis in milliseconds:
// (2 * half_length - 1) / sampling_khz.
float unit_sample_span(std::int32_t half_length, float sampling_khz);

// The questions after a response picture: the hard copy, then exploded view
// (Y), the response at a frequency (E) or back to the menu (anything else).
void response_follow_up(Session& session);

// Asks for the edges of an exploded view until they are consistent, then
// draws it. A band narrower than the 0.001 kHz steps of the edges, where no
// edges could be consistent, gets a notice instead and the picture stays.
// Returns false when console input ended first.
bool exploded_view(Session& session);

// Asks for a frequency and writes the response there over the picture.
void evaluate_at_frequency(Session& session);

}  // namespace pmfir
