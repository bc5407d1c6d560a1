// The dense frequency grid of a design: which symmetry case the filter
// belongs to, how many cosine terms approximate it, and the grid points over
// the bands with their desired values and error weights, already divided and
// multiplied by the factor that separates the filter's amplitude from the
// cosine polynomial of that case.
#pragma once

#include <cstdint>
#include <vector>

#include "design/pi_parts.h"
#include "design/records.h"

namespace pmfir {

// Grid points at the default density: 15 points per cosine term over the span
// of the band edges, plus up to two per band from the rounding at the edges.
constexpr std::int32_t GRID_CAPACITY = 1000;
// Below this slope the differentiator's weight is not divided by the
// frequency.
constexpr float SLOPE_THRESHOLD = 0.0001f;
// The densities the grid honours. A coefficient file can carry any integer
// here; values outside are taken as the nearest limit, so the spacing is
// always usable and the grid stays a few thousand points at most.
constexpr std::int32_t GRID_DENSITY_MIN = 1;
constexpr std::int32_t GRID_DENSITY_MAX = 64;
// A grid with fewer points than the reference needs (r+1) is rebuilt finer:
// density by density up to GRID_DENSITY_MAX, then doubling up to this.
constexpr std::int32_t GRID_DENSITY_REFINED_MAX = 4096;

struct DenseGrid {
    // 2*pi = 8*atan(1) and pi = 2*pi/2, for every design.
    double two_pi = 0.0;
    double pi = 0.0;

    std::int32_t antisymmetric = 0;   // 1 for the differentiator and the Hilbert transformer
    std::int32_t odd_length = 0;      // N - 2*(N/2)
    std::int32_t symmetry_case = 1;   // 1..4
    std::int32_t r = 0;               // cosine terms
    std::int32_t density = GRID_DENSITY;  // the density used (after limiting and refining)

    float delta = 0.0f;         // grid spacing
    std::int32_t npoints = 0;   // points in use, f(1..npoints)

    // Indexed from 1; sized for every point plus the scratch slot behind the
    // last one.
    std::vector<float> f;  // grid frequency, cycles per sample
    std::vector<float> D;  // desired value (converted for the case)
    std::vector<float> W;  // weight (converted for the case)
};

// The response kind's desired value at frequency f in band b: the slope times
// f for the differentiator, the band's value otherwise.
float desired_value(const FilterSpec& spec, float f, std::int32_t b, std::int32_t kind);

// The response kind's error weight at frequency f in band b: 1 for the Hilbert
// transformer; the ripple (below SLOPE_THRESHOLD slope) or ripple / f for the
// differentiator; 1 / ripple otherwise.
float weight_value(const FilterSpec& spec, float f, std::int32_t b, std::int32_t kind);

// Builds the grid for a specification whose edges are fractions of the
// sampling frequency, at the specification's density or, where that leaves
// fewer than r+1 points, the least finer one that does not. Band counts and
// lengths outside their ranges are taken as the nearest valid value so that
// no array is overrun.
DenseGrid build_dense_grid(const FilterSpec& spec);

// The band count and length the engine works with (clamped to their ranges).
std::int32_t design_band_count(const FilterSpec& spec);
std::int32_t design_length(const FilterSpec& spec);

}  // namespace pmfir
