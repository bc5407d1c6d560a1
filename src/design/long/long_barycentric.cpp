#include "design/long/long_barycentric.h"

#include <cmath>

#include "design/lanes.h"

namespace pmfir::longfir {

namespace pair_lanes {
constexpr std::int32_t W = 2;
typedef pmfir::Pair Doubles;
typedef long long Integers __attribute__((vector_size(2 * sizeof(long long))));
}  // namespace pair_lanes

#define LANES_NAME pair_kernels
#define LANES_TYPES pair_lanes
#define LANES_ATTR
#include "design/long/long_barycentric_lanes.inc"
#undef LANES_NAME
#undef LANES_TYPES
#undef LANES_ATTR

#if defined(PMFIR_FOUR_LANES)
#define LANES_NAME avx2_kernels
#define LANES_TYPES pmfir::avx2_lanes
#define LANES_ATTR PMFIR_AVX2
#include "design/long/long_barycentric_lanes.inc"
#undef LANES_NAME
#undef LANES_TYPES
#undef LANES_ATTR

#define LANES_NAME avx512_kernels
#define LANES_TYPES pmfir::avx512_lanes
#define LANES_ATTR PMFIR_AVX512
#include "design/long/long_barycentric_lanes.inc"
#undef LANES_NAME
#undef LANES_TYPES
#undef LANES_ATTR
#endif

namespace {

// The sum of the eight lanes in one fixed order.
double lane_sum(const double* s) { return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7])); }

}  // namespace

void node_product(const double* x, std::int32_t n8, std::int32_t i, double& mantissa, std::int64_t& exponent,
                  VectorUnit unit) {
    double m[BARY_LANES];
    std::int64_t e[BARY_LANES];
    const double xi = x[i];
#if defined(PMFIR_FOUR_LANES)
    if (avx512_for(unit)) {
        avx512_kernels::node_product(x, n8, xi, m, e);
    } else if (avx2_for(unit)) {
        avx2_kernels::node_product(x, n8, xi, m, e);
    } else {
        pair_kernels::node_product(x, n8, xi, m, e);
    }
#else
    (void)unit;
    pair_kernels::node_product(x, n8, xi, m, e);
#endif
    // The lanes' mantissas are in [1, 2): their product needs no care.
    double p = 1.0;
    std::int64_t sum = 0;
    for (std::int32_t l = 0; l < BARY_LANES; ++l) {
        p *= m[l];
        sum += e[l];
    }
    int extra = 0;
    p = std::frexp(p, &extra);  // [0.5, 1)
    mantissa = 2.0 * p;
    exponent = sum + extra - 1;
}

void barycentric_sums(const double* x, const double* b, const double* by, std::int32_t n8, double t, double& s0,
                      double& s1, VectorUnit unit) {
    double a0[BARY_LANES];
    double a1[BARY_LANES];
#if defined(PMFIR_FOUR_LANES)
    if (avx512_for(unit)) {
        avx512_kernels::barycentric_sums(x, b, by, n8, t, a0, a1);
    } else if (avx2_for(unit)) {
        avx2_kernels::barycentric_sums(x, b, by, n8, t, a0, a1);
    } else {
        pair_kernels::barycentric_sums(x, b, by, n8, t, a0, a1);
    }
#else
    (void)unit;
    pair_kernels::barycentric_sums(x, b, by, n8, t, a0, a1);
#endif
    s0 = lane_sum(a0);
    s1 = lane_sum(a1);
}

}  // namespace pmfir::longfir
