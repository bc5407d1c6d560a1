/*
 * Dispatches the long engine's barycentric kernels to the vector unit in use and folds their eight
 * lanes into final results. Products come back as a mantissa and binary exponent per lane and are
 * renormalised into one pair; sums come back as six groups of lanes, added in a fixed order so
 * that rounding does not depend on the unit.
 */
#include "design/long/long_barycentric.h"

#include <cmath>

#include "design/lanes.h"

namespace pmfir::longfir {

#define LONG_KERNELS "design/long/long_barycentric_lanes.inc"
#include "design/long/unit_kernels.inc"
#undef LONG_KERNELS

namespace {

// The sum of the eight lanes in one fixed order.
double lane_sum(const double* s) { return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7])); }

}  // namespace

void node_product(const double* x, std::int32_t n8, std::int32_t i, double& mantissa, std::int64_t& exponent,
                  VectorUnit unit) {
    // The target is node i itself, so its own difference is 0; the kernels must count that factor
    // as 1, which is why a duplicate node would go unnoticed.
    abscissa_product(x, n8, x[i], mantissa, exponent, unit);
}

void abscissa_product(const double* x, std::int32_t n8, double xi, double& mantissa, std::int64_t& exponent,
                      VectorUnit unit) {
    double m[BARY_LANES];
    std::int64_t e[BARY_LANES];
    switch (usable_unit(unit)) {
#if defined(PMFIR_X86_VECTOR_UNITS)
    case VectorUnit::AVX512:
        avx512::node_product(x, n8, xi, m, e);
        break;
    case VectorUnit::AVX2:
        avx2::node_product(x, n8, xi, m, e);
        break;
#endif
    default:
        baseline::node_product(x, n8, xi, m, e);
        break;
    }
    // The lanes' mantissas are in [1, 2): their product needs no care.
    double p = 1.0;
    std::int64_t sum = 0;
    for (std::int32_t l = 0; l < BARY_LANES; ++l) {
        p *= m[l];
        sum += e[l];
    }
    int extra = 0;
    p = std::frexp(p, &extra);  // [0.5, 1)
    // Moves frexp's range up to [1, 2), hence the 1 taken off the exponent: p = 6 gives 0.75 and
    // extra = 3, so 1.5 and sum + 2.
    mantissa = 2.0 * p;
    exponent = sum + extra - 1;
}

void barycentric_sums_pair(const double* x, const double* b, const double* by, std::int32_t n8, double t, double u,
                           BarycentricSums& at_t, BarycentricSums& at_u, VectorUnit unit) {
    // Eight lanes each of s0, s1 and s0_abs at t, then the same three at u from lane 24.
    double lanes[6 * BARY_LANES];
    switch (usable_unit(unit)) {
#if defined(PMFIR_X86_VECTOR_UNITS)
    case VectorUnit::AVX512:
        avx512::barycentric_sums_pair(x, b, by, n8, t, u, lanes);
        break;
    case VectorUnit::AVX2:
        avx2::barycentric_sums_pair(x, b, by, n8, t, u, lanes);
        break;
#endif
    default:
        baseline::barycentric_sums_pair(x, b, by, n8, t, u, lanes);
        break;
    }
    at_t = {lane_sum(lanes), lane_sum(lanes + BARY_LANES), lane_sum(lanes + 2 * BARY_LANES)};
    at_u = {lane_sum(lanes + 3 * BARY_LANES), lane_sum(lanes + 4 * BARY_LANES), lane_sum(lanes + 5 * BARY_LANES)};
}

}  // namespace pmfir::longfir
