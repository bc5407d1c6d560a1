// Frequency response of a linear-phase filter: the amplitude at one
// frequency, the 501-point magnitude and decibel tables, and the worst
// deviation from the desired response in every band.
#pragma once

#include <array>
#include <cstdint>

#include "design/records.h"

namespace pmfir {

// Magnitudes below this enter the decibel table as -100 dB.
constexpr float MAGNITUDE_FLOOR = 0.00001f;
// Added to the differentiator's target before dividing by it, so that a band
// starting at 0 kHz measures a relative error of 0 there instead of 0/0.
constexpr float RELATIVE_ERROR_GUARD = 0.0001f;
// Upper limit on the points measured in one band. A band can only get more
// than about 500 points when its edges lie far beyond the Nyquist frequency
// (a hand-made coefficient file); the limit keeps such a file from stalling
// the program while still spreading the points over the whole band.
constexpr std::int32_t BAND_POINTS_MAX = 100000;

// |A(omega)|, the magnitude of the zero-phase response at omega radians per
// sample, from h(mid..N) of the coefficients h(1..N); the first half is taken
// to mirror the second. kind is the response kind: 1 symmetric, 2 and 3
// antisymmetric. Single precision throughout.
float amplitude_response(float omega, const std::array<float, LENGTH_MAX + 1>& h, std::int32_t n,
                         std::int32_t kind);

// Fills result.magnitude and result.magnitude_db at omega = (i-1)*pi/500,
// i = 1..501, from result.coefficients. pi is the run's value of pi.
void evaluate_response_table(const FilterSpec& spec, DesignResult& result, double pi);

// Fills result.band_deviation(1..band_count): the largest |A - gain| over each
// band, or for the differentiator the largest relative distance from the slope
// line. A band where the response or the error is not finite gets +infinity.
void measure_band_deviation(const FilterSpec& spec, DesignResult& result, double pi);

}  // namespace pmfir
