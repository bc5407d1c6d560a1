// The long-filter engine: a double-precision minimax design of linear-phase
// FIR filters of 3 to tens of thousands of taps, for the design command and
// the Python module. The package's own engine (3 to 130 taps, single
// precision) is a separate thing and stays as it is.
//
// The exchange works on a reference of r+1 frequencies (r cosine terms): the
// trial amplitude in barycentric form on the reference, its cosine series
// from its values at the Chebyshev points, that series on a dense uniform
// grid by one transform, the error's local extrema refined between grid
// points, and every extremum exchanged at once. It stops on the optimality
// gap (max|E| - delta) / delta, with delta the levelled error on the
// reference, not on an iteration count. Long designs start from the
// reference of a design of half the length (itself so started), scaled
// band by band; shorter ones from points placed by the bands' equilibrium
// measure (evenly where no gap is a term spacing wide).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/records.h"
#include "design/vector_unit.h"

namespace pmfir::longfir {

enum class LongKind { Gains, Differentiator, Hilbert };

struct LongBand {
    double lower = 0, upper = 0;  // fractions of the sampling frequency, 0 <= lower < upper <= 0.5
    double value = 0;             // the band's gain, or the differentiator's slope
    double weight = 1;            // > 0
};

struct LongSpec {
    std::int32_t length = 0;
    LongKind kind = LongKind::Gains;
    std::vector<LongBand> bands;
    std::int32_t grid_density = 16;  // search points per cosine term (at least 8 are used)
    double tolerance = 1e-6;         // the optimality gap that ends the exchange
    std::int32_t max_iterations = 0; // 0: the engine's default
    std::int32_t threads = 0;        // 0: all cores; results identical for every thread count
};

enum class LongStatus { Converged, NotConverged, BelowPrecisionFloor, Degenerate, InvalidSpec };

struct LongResult {
    LongStatus status = LongStatus::InvalidSpec;
    std::string reason;               // why, for every status but Converged
    std::vector<double> taps;         // h(1..N) as h[0..N-1]
    double gap = 0;                   // (max|E| - delta) / delta on the engine's search
    double delta = 0;                 // the levelled weighted error on the reference
    std::int32_t iterations = 0;      // exchanges of the full-length design
    std::vector<double> band_errors;  // per band: max |D - A| (unweighted) on the engine's search
    double max_error = 0;             // max |E| (weighted) on the engine's search
    std::int32_t terms = 0;           // r, the cosine terms (the reference has r+1 points)
};

// Lengths the engine takes.
constexpr std::int32_t LONG_LENGTH_MIN = 3;
constexpr std::int32_t LONG_LENGTH_MAX = 131071;
constexpr std::int32_t LONG_BANDS_MAX = 64;
// Iterations of the exchange when the specification leaves it to the engine.
constexpr std::int32_t LONG_DEFAULT_ITERATIONS = 100;
// The levelled error below which double precision cannot find the optimum:
// relative to the largest desired value (to the slope for a band of
// relative error), at the band's weight.
constexpr double LONG_PRECISION_FLOOR = 1e-12;
// Where the amplitude of a symmetry case is zero whatever the taps (f = 0
// for the antisymmetric cases, f = 1/2 for even symmetric and odd
// antisymmetric filters), the search keeps this far off.
constexpr double LONG_ZERO_CLEARANCE = 1e-9;

LongResult design_long(const LongSpec& spec);
// The same on the vector unit named (the processor's, processor_unit(), by
// default; the tests check that every unit gives the same taps).
LongResult design_long(const LongSpec& spec, VectorUnit unit);

// A specification of the package's form (edges in kilohertz) as one of the
// long engine's: edges as fractions of the sampling frequency, the weights
// from the ripples as the package's engine takes them (1 / ripple for gains,
// the ripple for a differentiator band, whose weight the engine divides by
// the frequency for a slope of at least SLOPE_THRESHOLD, 1 for the Hilbert
// transformer).
LongSpec long_spec_from_filter_spec(const FilterSpec& spec);
// The factor the package applies to its taps: the sampling frequency for the
// differentiator (designed for the slope times the normalised frequency), 1
// otherwise.
double long_tap_scale(const FilterSpec& spec);
// Both: designs a specification of the package's form with the long engine,
// the taps scaled as the package scales them.
LongResult design_long_filter(const FilterSpec& spec);

const char* long_status_name(LongStatus status);

}  // namespace pmfir::longfir
