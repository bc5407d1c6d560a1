// The Remez exchange: the cosine polynomial with the smallest largest
// weighted error over the dense grid, carried as barycentric Lagrange data on
// a reference of r+1 grid points.
#pragma once

#include <cstdint>
#include <vector>

#include "design/grid.h"
#include "design/vector_unit.h"

namespace pmfir {

constexpr std::int32_t MAX_ITERATIONS = 25;
// An end point must beat the peak it competes with by this factor.
constexpr float END_SEARCH_MARGIN = 1.00001f;
// The product of a barycentric weight takes its factors in s interleaved
// passes, one more for every this many terms beyond the first, so that the
// partial products of long references do not run out of range.
constexpr std::int32_t TERMS_PER_WEIGHT_STRIDE = 15;

// How the exchange ended.
enum class ExchangeStop : std::int32_t {
    CONVERGED,          // no point moved and neither end found a point
    FALLING_DEVIATION,  // the deviation came out smaller than in the iteration before
    ITERATION_LIMIT,    // MAX_ITERATIONS iterations done
};

// The search computes the errors of several grid points side by side, on
// the vector unit it is given (vector_unit.h): two on the baseline, eight in
// one register with AVX-512, and with AVX2 four or eight (in two registers)
// as avx2_lanes says, REFERENCE_CHOOSES_LANES leaving it to the reference's
// size (weighted_error.h). The results are the same bits.
constexpr std::int32_t REFERENCE_CHOOSES_LANES = 0;

// Interpolation data of one iteration, indexed from 1.
struct ReferenceSet {
    std::vector<std::int32_t> k;  // grid indices k(1..r+1), working slot k(r+2)
    std::vector<double> x;        // abscissae cos(2*pi*f(k(i))), slot r+2 free for a sentinel
    std::vector<double> gamma;    // barycentric weights, each rounded to single
    std::vector<double> y;        // values of the polynomial at x(i)
};

struct ExchangeResult {
    ReferenceSet ref;        // x, gamma, y of the last iteration; k as the last search left it
    float deviation = 0.0f;  // delta of the last iteration
    std::int32_t nu = 1;     // sign of the first reference point's weighted error
    std::int32_t warning = 0;
    std::int32_t iterations = 0;  // iterations whose interpolation data were computed
    ExchangeStop stop = ExchangeStop::CONVERGED;
};

// 1 / prod over l != i of 2*(x(i) - x(l)), l = 1..n, the factors taken in
// the order m, m+s, m+2s, ... for m = 1..s; rounded to single.
float barycentric_weight(const std::vector<double>& x, std::int32_t i, std::int32_t n, std::int32_t s);

// The stride s of the weights for r terms: (r-1)/TERMS_PER_WEIGHT_STRIDE + 1.
std::int32_t weight_stride(std::int32_t r);

// barycentric_weight(x, i, n, s) for i = 1..n into gamma(1..n), the same
// values, computed several at a time.
void barycentric_weights(const std::vector<double>& x, std::int32_t n, std::int32_t s, std::vector<double>& gamma,
                         VectorUnit unit = processor_unit());

// The interpolating polynomial of ref (points 1..n) at abscissa xi, in
// barycentric form; rounded to single.
float lagrange_interpolate(const ReferenceSet& ref, double xi, std::int32_t n);

// Runs the exchange on the grid with r = grid.r terms.
ExchangeResult remez_exchange(const DenseGrid& grid);

// The same from a given first reference k(1..r+1) (index 0 unused), used
// when it is strictly increasing within the grid; otherwise from the usual
// evenly spread one.
ExchangeResult remez_exchange(const DenseGrid& grid, const std::vector<std::int32_t>& initial);
ExchangeResult remez_exchange(const DenseGrid& grid, const std::vector<std::int32_t>& initial, VectorUnit unit,
                              std::int32_t avx2_lanes = REFERENCE_CHOOSES_LANES);

}  // namespace pmfir
