// The checks of a specification, as the dialogue makes them: each value as
// its prompt accepts it, and the whole specification before the length
// stage. Pure functions; each problem names the value it concerns and
// carries the dialogue's own message, so that a caller without a console can
// ask whether a specification is acceptable and, if not, why.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "design/records.h"

namespace pmfir {

// The messages of the checks, as the dialogue shows them.
inline constexpr std::string_view MESSAGE_INVALID_INPUT = "INVALID INPUT: RE-ENTER";
inline constexpr std::string_view MESSAGE_INCONSISTENT_FREQUENCY =
    "INCONSISTENT FREQUENCY SPECIFICATION, PLEASE RE-ENTER";
inline constexpr std::string_view MESSAGE_UNREASONABLE_RIPPLE =
    "THIS IS A UNREASONABLE RIPPLE VALUE, PLEASE RE-ENTER";
inline constexpr std::string_view MESSAGE_SLOPE_NOT_POSITIVE = "SLOPE MUST BE POSITIVE, RE-ENTER";
inline constexpr std::string_view MESSAGE_NO_TRANSITION_AT_DC = "NOTE: YOU MUST ALLOW A TRANSITION BAND AT DC";
inline constexpr std::string_view MESSAGE_EQUAL_GAINS = "NOT ALL BANDS MAY HAVE THE SAME GAIN, RE-ENTER";
inline constexpr std::string_view MESSAGE_BITS_OUT_OF_RANGE = "NUMBER OUT OF RANGE, RE-ENTER";
// A grid density outside the grid's bounds: no prompt asks for one (the
// entry sets 15), a coefficient file or a command may give any.
inline constexpr std::string_view MESSAGE_GRID_DENSITY_OUT_OF_RANGE = "GRID DENSITY OUT OF RANGE";
// The whole-specification check's messages, in the order it shows them.
inline constexpr std::string_view MESSAGE_EDGES_NOT_INCREASING = "BAND EDGES NOT ENTERED PROPERLY, RE-ENTER";
inline constexpr std::string_view MESSAGE_RIPPLE_NOT_POSITIVE = "RIPPLE MUST BE POSITIVE, RE-ENTER";
inline constexpr std::string_view MESSAGE_GAIN_NEGATIVE = "GAINS SHOULD BE POSITIVE, RE-ENTER";
inline constexpr std::string_view MESSAGE_EDGE_NEGATIVE = "BAND EDGES MUST BE POSITIVE,RE-ENTER";
inline constexpr std::string_view MESSAGE_UPPER_EDGE_TOO_LARGE = "UPPER EDGE TOO LARGE, RE-ENTER";
inline constexpr std::string_view MESSAGE_RIPPLE_TOO_LARGE = "RIPPLE MUST BE LESS THEN .5,RE-ENTER";

// Starting values of the search for the smallest and the largest multiband
// gain.
constexpr float GAIN_SENTINEL = 100000.0f;

// The value of a specification a problem concerns.
enum class SpecField {
    FILTER_TYPE,
    SAMPLING_FREQUENCY,
    GRID_DENSITY,
    BAND_COUNT,
    EDGE,    // index: the edge, 1..edge_count
    GAIN,    // index: the band (the differentiator's slope is its band's value)
    RIPPLE,  // index: the band
    LENGTH,
    QUANTIZATION_BITS,
};

struct SpecProblem {
    SpecField field = SpecField::FILTER_TYPE;
    std::int32_t index = 0;    // the edge or the band; 0 for a value of the whole specification
    std::string_view message;  // the dialogue's text, without the console's line controls

    friend bool operator==(const SpecProblem&, const SpecProblem&) = default;
};

// The check of a single value: empty when the value passes.
using SpecCheck = std::optional<SpecProblem>;

// --- Single values, as their prompts accept them -----------------------------

// Greater than 0, and half of it (the Nyquist frequency) a normal number, so
// that the band edges still to be asked have room.
SpecCheck check_sampling_frequency(float khz);

// The multiband's band count, 2..MAX_BANDS (the prompt truncates the typed
// number first).
SpecCheck check_band_count(std::int32_t count);

// The interval a prompt accepts for an edge; each end open or closed.
struct EdgeBounds {
    float lower = 0.0f;
    float upper = 0.0f;
    bool lower_closed = false;
    bool upper_closed = false;
};

// The bounds of edge `edge` (1..edge_count) given the edges before it and the
// Nyquist frequency of `spec`. Lowpass to bandstop (whose first and last edges
// are fixed at 0 and the Nyquist frequency): above the previous edge and below
// the Nyquist frequency by as many single-precision steps as inner edges
// still follow, so that every later edge has room. Multiband, differentiator
// and Hilbert transformer: the first edge 0 <= e < Nyquist, every later one
// previous < e <= Nyquist.
EdgeBounds edge_bounds(const FilterSpec& spec, std::int32_t edge);

// The edge `value` for edge number `edge` within `bounds`.
SpecCheck check_edge(float value, const EdgeBounds& bounds, std::int32_t edge);

// A ripple (a fraction) of band `band`: 0 < r < RIPPLE_LIMIT.
SpecCheck check_ripple(float ripple, std::int32_t band);

// The differentiator's ripple is typed in percent and kept as this fraction
// (single precision); check_ripple then applies to it.
float ripple_from_percent(float percent);

// The differentiator's slope: greater than 0.
SpecCheck check_slope(float slope);

// The Hilbert transformer's lower edge: above 0, a transition band at DC.
SpecCheck check_hilbert_lower_edge(float edge);

// True when the smallest and the largest of values[1..band_count], searched
// from the sentinels +GAIN_SENTINEL and -GAIN_SENTINEL, are equal.
bool all_gains_equal(const FilterSpec& spec);

// A multiband needs bands of different gains (all_gains_equal false).
SpecCheck check_gains_differ(const FilterSpec& spec);

// The filter length LENGTH_MIN..LENGTH_MAX (the prompt truncates first).
SpecCheck check_length(std::int32_t length);

// The quantizer's bit count QUANTIZATION_BITS_MIN..QUANTIZATION_BITS_MAX
// (design/quantize.h; the prompt truncates first).
SpecCheck check_quantization_bits(std::int32_t bits);

// The grid density GRID_DENSITY_MIN..GRID_DENSITY_MAX (design/grid.h).
SpecCheck check_grid_density(std::int32_t density);

// --- The whole specification -------------------------------------------------

// The check after the entry of every type, before the length stage: every
// edge not above the one before it, every ripple not above 0, every negative
// gain, a negative first edge, a last edge above the Nyquist frequency, every
// ripple above RIPPLE_LIMIT. Problems in that order (each rule's message once
// per value it concerns); empty when the specification passes.
std::vector<SpecProblem> final_check_problems(const FilterSpec& spec);

// The flags of the final check, in the order their messages are shown.
enum SpecFlag : unsigned {
    SPEC_EDGES_NOT_INCREASING = 1u << 0,  // F1
    SPEC_RIPPLE_NOT_POSITIVE = 1u << 1,   // F2
    SPEC_GAIN_NEGATIVE = 1u << 2,         // F3
    SPEC_EDGE_NEGATIVE = 1u << 3,         // F4
    SPEC_UPPER_EDGE_TOO_LARGE = 1u << 4,  // F5
    SPEC_RIPPLE_TOO_LARGE = 1u << 5,      // F6
};

// The flags of the final check's problems (0 when the specification passes).
unsigned spec_flags(const FilterSpec& spec);

// Everything the dialogue would refuse in `spec`, in the order it asks: the
// filter type (1..7, with its response kind) and its band count (with
// edge_count twice it; when these do not fit, nothing further is checked),
// the sampling frequency, each band's edges,
// gain or slope and ripple as their prompts check them, the type's own rules
// (different multiband gains, the Hilbert transformer's transition band at
// DC), then the final check's problems on values that have none yet, the
// length and the grid density. Empty when a design may run. The values a
// type fixes (the classical types' outer edges and gains, the Hilbert
// transformer's gain) are taken as the entry sets them, and so is
// nyquist_khz, half the sampling frequency.
std::vector<SpecProblem> specification_problems(const FilterSpec& spec);

}  // namespace pmfir
