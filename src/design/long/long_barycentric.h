// Barycentric interpolation on the long engine's reference: the weights of
// tens of thousands of nodes, kept as mantissa and binary exponent while
// their products are formed so that none overflows or underflows, the two
// sums of the second barycentric formula at a target abscissa (with the
// Lebesgue function there), and the node product of the first formula.
// Every vector unit forms the same eight partial products and sums in the
// same order, so all give the same bits.
#pragma once

#include <cstdint>

#include "design/vector_unit.h"

namespace pmfir::longfir {

// Lanes every kernel works on: arrays are padded to a multiple of this.
constexpr std::int32_t BARY_LANES = 8;

// prod_{j != i} (x(i) - x(j)) over x(0..n8-1) as mantissa * 2^exponent,
// |mantissa| in [1, 2). x is padded behind its nodes with NaN, which counts
// as a factor 1; the nodes must be distinct.
void node_product(const double* x, std::int32_t n8, std::int32_t i, double& mantissa, std::int64_t& exponent,
                  VectorUnit unit);

// prod_j (t - x(j)) over x(0..n8-1) the same way: the factor of the first
// barycentric formula, which stays accurate where the Lebesgue function is
// large (between bands far apart, a stretch of a band with few nodes) and
// the second's denominator cancels by it.
void abscissa_product(const double* x, std::int32_t n8, double t, double& mantissa, std::int64_t& exponent,
                      VectorUnit unit);

// The sums at a target t: s0 = sum b(j) / (t - x(j)), s1 = sum by(j) /
// (t - x(j)) over j < n8, and s0_abs = sum |b(j) / (t - x(j))| (s0_abs /
// |s0| is the Lebesgue function at t, by which the second formula's
// denominator cancels); the padding holds b = by = 0 and an x outside
// [-1, 1].
struct BarycentricSums {
    double s0 = 0, s1 = 0, s0_abs = 0;
};

// The sums at two targets t and u (each differing from every x(j)) with
// one division a node for both: half the divisions, which bound the
// trial's evaluation. A single target is the pair (t, t).
void barycentric_sums_pair(const double* x, const double* b, const double* by, std::int32_t n8, double t, double u,
                           BarycentricSums& at_t, BarycentricSums& at_u, VectorUnit unit);

}  // namespace pmfir::longfir
