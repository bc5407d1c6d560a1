#include "design/weighted_error.h"

#include <algorithm>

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

// The same at two abscissae side by side.
void interpolate_two(const ReferenceSet& ref, std::int32_t n, const double* xi, double* out) {
    const double* gamma = ref.gamma.data();
    const double* x = ref.x.data();
    const double* y = ref.y.data();
#if defined(PMFIR_VECTOR_TYPES)
    using Pair = baseline_lanes::Doubles;
    const Pair at = {xi[0], xi[1]};
    Pair numerator = {0.0, 0.0};
    Pair denominator = {0.0, 0.0};
    for (std::int32_t i = 1; i <= n; ++i) {
        const Pair t = gamma[i] / (at - x[i]);
        numerator += t * y[i];
        denominator += t;
    }
    const Pair interpolated = numerator / denominator;
    out[0] = interpolated[0];
    out[1] = interpolated[1];
#else
    out[0] = interpolate_one(ref, n, xi[0]);
    out[1] = interpolate_one(ref, n, xi[1]);
#endif
}

#if defined(PMFIR_X86_VECTOR_UNITS)
// Four abscissae gathered from the table by grid index, straight into a
// register (scalar stores read back as one vector would stall the load).
PMFIR_AVX2 inline __m256d abscissae_at(const double* abscissa, const std::int32_t* points) {
    return _mm256_set_pd(abscissa[points[3]], abscissa[points[2]], abscissa[points[1]], abscissa[points[0]]);
}

// The same at four abscissae, in the four lanes of an AVX2 register: the
// subtraction, division, product and sums of every lane are those of
// interpolate_one, as separate instructions (no fused multiply-add).
PMFIR_AVX2 void interpolate_four(const ReferenceSet& ref, std::int32_t n, const double* xi, double* out) {
    const double* gamma = ref.gamma.data();
    const double* x = ref.x.data();
    const double* y = ref.y.data();
    const __m256d at = _mm256_loadu_pd(xi);
    __m256d numerator = _mm256_setzero_pd();
    __m256d denominator = _mm256_setzero_pd();
    for (std::int32_t i = 1; i <= n; ++i) {
        const __m256d t = _mm256_div_pd(_mm256_set1_pd(gamma[i]), _mm256_sub_pd(at, _mm256_set1_pd(x[i])));
        numerator = _mm256_add_pd(numerator, _mm256_mul_pd(t, _mm256_set1_pd(y[i])));
        denominator = _mm256_add_pd(denominator, t);
    }
    _mm256_storeu_pd(out, _mm256_div_pd(numerator, denominator));
}

// The same at the abscissae of four grid points.
PMFIR_AVX2 void interpolate_four_at(const ReferenceSet& ref, std::int32_t n, const double* abscissa,
                                    const std::int32_t* points, double* out) {
    alignas(32) double xi[4];
    _mm256_store_pd(xi, abscissae_at(abscissa, points));
    interpolate_four(ref, n, xi, out);
}

// The same at the abscissae of eight grid points, in two registers side by
// side.
PMFIR_AVX2 void interpolate_eight(const ReferenceSet& ref, std::int32_t n, const double* abscissa,
                                  const std::int32_t* points, double* out) {
    const double* gamma = ref.gamma.data();
    const double* x = ref.x.data();
    const double* y = ref.y.data();
    const __m256d at0 = abscissae_at(abscissa, points);
    const __m256d at1 = abscissae_at(abscissa, points + 4);
    __m256d numerator0 = _mm256_setzero_pd();
    __m256d numerator1 = _mm256_setzero_pd();
    __m256d denominator0 = _mm256_setzero_pd();
    __m256d denominator1 = _mm256_setzero_pd();
    for (std::int32_t i = 1; i <= n; ++i) {
        const __m256d g = _mm256_set1_pd(gamma[i]);
        const __m256d xr = _mm256_set1_pd(x[i]);
        const __m256d yr = _mm256_set1_pd(y[i]);
        const __m256d t0 = _mm256_div_pd(g, _mm256_sub_pd(at0, xr));
        const __m256d t1 = _mm256_div_pd(g, _mm256_sub_pd(at1, xr));
        numerator0 = _mm256_add_pd(numerator0, _mm256_mul_pd(t0, yr));
        numerator1 = _mm256_add_pd(numerator1, _mm256_mul_pd(t1, yr));
        denominator0 = _mm256_add_pd(denominator0, t0);
        denominator1 = _mm256_add_pd(denominator1, t1);
    }
    _mm256_storeu_pd(out, _mm256_div_pd(numerator0, denominator0));
    _mm256_storeu_pd(out + 4, _mm256_div_pd(numerator1, denominator1));
}

// The same eight in the eight lanes of one AVX-512 register: half the
// divisions of the two AVX2 registers, where the divider takes a 512-bit
// division in the time of a 256-bit one.
PMFIR_AVX512 void interpolate_eight_one_register(const ReferenceSet& ref, std::int32_t n, const double* abscissa,
                                                 const std::int32_t* points, double* out) {
    const double* gamma = ref.gamma.data();
    const double* x = ref.x.data();
    const double* y = ref.y.data();
    const __m512d at = _mm512_set_pd(abscissa[points[7]], abscissa[points[6]], abscissa[points[5]],
                                     abscissa[points[4]], abscissa[points[3]], abscissa[points[2]],
                                     abscissa[points[1]], abscissa[points[0]]);
    __m512d numerator = _mm512_setzero_pd();
    __m512d denominator = _mm512_setzero_pd();
    for (std::int32_t i = 1; i <= n; ++i) {
        const __m512d t = _mm512_div_pd(_mm512_set1_pd(gamma[i]), _mm512_sub_pd(at, _mm512_set1_pd(x[i])));
        numerator = _mm512_add_pd(numerator, _mm512_mul_pd(t, _mm512_set1_pd(y[i])));
        denominator = _mm512_add_pd(denominator, t);
    }
    _mm512_storeu_pd(out, _mm512_div_pd(numerator, denominator));
}
#endif

}  // namespace

void interpolate_many(const ReferenceSet& ref, std::int32_t n, const double* xi, double* out, std::size_t count) {
    std::size_t p = 0;
#if defined(PMFIR_X86_VECTOR_UNITS)
    if (processor_has(VectorUnit::AVX2)) {
        for (; p + 4 <= count; p += 4) interpolate_four(ref, n, xi + p, out + p);
    }
#endif
    for (; p + 2 <= count; p += 2) interpolate_two(ref, n, xi + p, out + p);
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
#if defined(PMFIR_X86_VECTOR_UNITS)
    if (count > 4 && unit == VectorUnit::AVX512) {
        interpolate_eight_one_register(ref, n, abscissa.data(), points, interpolated);
    } else if (count > 4) {
        interpolate_eight(ref, n, abscissa.data(), points, interpolated);
    } else if (count > 2) {
        interpolate_four_at(ref, n, abscissa.data(), points, interpolated);
    } else
#endif
    {
        const double xi[2] = {abscissa_of(points[0]), abscissa_of(points[1])};
        if (count == 2) {
            interpolate_two(ref, n, xi, interpolated);
        } else {
            interpolated[0] = interpolate_one(ref, n, xi[0]);
        }
    }
    for (std::int32_t v = 0; v < count; ++v) {
        const std::int32_t p = points[v];
        value[p] = (static_cast<float>(interpolated[v]) - grid.D[p]) * grid.W[p];
        stamp[p] = iteration;
    }
}

}  // namespace pmfir
