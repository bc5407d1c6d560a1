#include "design/weighted_error.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "design/double_cos.h"
#include "design/lanes.h"

namespace pmfir {

namespace {

// The barycentric sums at one abscissa: numerator over denominator.
double interpolate_one(const ReferenceSet& ref, std::int32_t n, double xi) {
    const double* gamma = ref.gamma.data();
    const double* x = ref.x.data();
    const double* y = ref.y.data();
    double numerator = 0.0;
    double denominator = 0.0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const double t = gamma[i] / (xi - x[i]);
        numerator += t * y[i];
        denominator += t;
    }
    return numerator / denominator;
}

#if defined(PMFIR_VECTOR_TYPES)
// Two lanes in the baseline register.
namespace baseline {
using namespace baseline_lanes;
#define LANES_TARGET
#include "design/weighted_error_lanes.inc"
#undef LANES_TARGET
}  // namespace baseline
#endif

#if defined(PMFIR_X86_VECTOR_UNITS)
// Four lanes in an AVX2 register.
namespace avx2 {
using namespace avx2_lanes;
#define LANES_TARGET PMFIR_AVX2
#include "design/weighted_error_lanes.inc"
#undef LANES_TARGET
}  // namespace avx2

// Eight lanes in an AVX-512 register: half the divisions of two AVX2
// registers, where the divider takes a 512-bit division in the time of a
// 256-bit one.
namespace avx512 {
using namespace avx512_lanes;
#define LANES_TARGET PMFIR_AVX512
#include "design/weighted_error_lanes.inc"
#undef LANES_TARGET
}  // namespace avx512
#endif

// The quotient at the abscissae of two grid points side by side.
void interpolate_two(const ReferenceSet& ref, std::int32_t n, const double* abscissa, const std::int32_t* points,
                     double* out) {
#if defined(PMFIR_VECTOR_TYPES)
    baseline::interpolate_points<1>(ref, n, abscissa, points, out);
#else
    out[0] = interpolate_one(ref, n, abscissa[points[0]]);
    out[1] = interpolate_one(ref, n, abscissa[points[1]]);
#endif
}

}  // namespace

void interpolate_many(const ReferenceSet& ref, std::int32_t n, const double* xi, double* out, std::size_t count,
                      VectorUnit unit) {
    std::size_t p = 0;
#if defined(PMFIR_X86_VECTOR_UNITS)
    if (usable_unit(unit) >= VectorUnit::AVX2) {
        for (; p + 4 <= count; p += 4) avx2::interpolate_lanes(ref, n, xi + p, out + p);
    }
#else
    (void)unit;
#endif
#if defined(PMFIR_VECTOR_TYPES)
    for (; p + 2 <= count; p += 2) baseline::interpolate_lanes(ref, n, xi + p, out + p);
#endif
    for (; p < count; ++p) out[p] = interpolate_one(ref, n, xi[p]);
}

WeightedError::WeightedError(const DenseGrid& g, const ReferenceSet& r, VectorUnit wanted, std::int32_t avx2_lanes)
    : grid(g), ref(r), n(g.r + 1), unit(usable_unit(wanted)) {
    // Eight in one register cost no more divisions than four in one, so
    // with AVX-512 every reference takes eight.
    lanes = 2;
    if (unit == VectorUnit::AVX512) lanes = 8;
    if (unit == VectorUnit::AVX2) {
        const bool given = avx2_lanes == 4 || avx2_lanes == 8;
        lanes = given ? avx2_lanes : (n <= EIGHT_LANE_REFERENCE ? 8 : 4);
    }
    const auto points = static_cast<std::size_t>(g.npoints) + 2;
    // The angles first, then their cosines together.
    abscissa.assign(points, 0.0);
    for (std::int32_t j = 1; j <= g.npoints; ++j) abscissa[j] = g.two_pi * static_cast<double>(g.f[j]);
    double_cos_many(abscissa.data() + 1, abscissa.data() + 1, static_cast<std::size_t>(std::max(g.npoints, 0)));
    value.assign(points, 0.0f);
    stamp.assign(points, 0);
}

void WeightedError::evaluate(std::int32_t l, const Lookahead& ahead) {
    // The point asked for, then the points of the lookahead not yet known,
    // packed; the lanes left over repeat l. Where they all fit in half the
    // lanes, half the lanes are computed.
    std::int32_t points[MAX_LANES] = {l, l, l, l, l, l, l, l};
    std::int32_t count = 1;
    for (std::int32_t v = 1; v < lanes; ++v) {
        const std::int32_t p = ahead[static_cast<std::size_t>(v - 1)];
        const bool in_grid = p >= 1 && p <= grid.npoints;
        const bool wanted = in_grid && stamp[static_cast<std::size_t>(in_grid ? p : 0)] != iteration;
        points[count] = wanted ? p : l;
        count += wanted ? 1 : 0;
    }
    double interpolated[MAX_LANES];
    const double* table = abscissa.data();
#if defined(PMFIR_X86_VECTOR_UNITS)
    if (count > 4 && unit == VectorUnit::AVX512) {
        avx512::interpolate_points<1>(ref, n, table, points, interpolated);
    } else if (count > 4) {
        avx2::interpolate_points<2>(ref, n, table, points, interpolated);
    } else if (count > 2) {
        avx2::interpolate_points<1>(ref, n, table, points, interpolated);
    } else
#endif
    {
        if (count == 2) {
            interpolate_two(ref, n, table, points, interpolated);
        } else {
            interpolated[0] = interpolate_one(ref, n, table[points[0]]);
        }
    }
    for (std::int32_t v = 0; v < count; ++v) {
        const std::int32_t p = points[v];
        value[p] = (static_cast<float>(interpolated[v]) - grid.D[p]) * grid.W[p];
        stamp[p] = iteration;
    }
}

}  // namespace pmfir
