#include "design/single_math.h"

#include <cstdint>
#include <cstring>

#include "design/lanes.h"
#include "design/pi_parts.h"

namespace pmfir {

namespace {

// The constants of the arc cosine, as single-precision decimals.
constexpr float HALF_PI_SINGLE = 1.570796f;
constexpr float PI_SINGLE = 3.141593f;

// The reduction a = k*pi/2 + r, |r| <= pi/4 (about), with pi/2 in the three
// parts of pi_parts.h, serves arguments up to this; beyond, the
// double-precision function.
constexpr double REDUCTION_LIMIT = 1024.0;
// Results this small go to the double-precision function, where the
// reduction's relative error is not known to be small enough.
constexpr double SMALLEST_RESULT = 0x1p-30;
// A double's 29 low bits are those rounding to single drops; the polynomial
// value decides the rounding when they are further than MIDPOINT_MARGIN units
// from the midpoint pattern. Its error is a few tens of units at most, the
// double-precision function's below one.
constexpr std::uint64_t DROPPED_BITS = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t MIDPOINT_BITS = std::uint64_t{1} << 28;
constexpr std::uint64_t MIDPOINT_MARGIN = std::uint64_t{1} << 12;

// Taylor coefficients of (sin(r) - r) / r^3 and (cos(r) - 1) / r^2 in powers
// of z = r*r, to z^6: on |r| <= pi/4 the terms left out are below 2^-50 of
// the value.
constexpr double S0 = -0x1.5555555555555p-3;
constexpr double S1 = 0x1.1111111111111p-7;
constexpr double S2 = -0x1.a01a01a01a01ap-13;
constexpr double S3 = 0x1.71de3a556c734p-19;
constexpr double S4 = -0x1.ae64567f544e4p-26;
constexpr double S5 = 0x1.6124613a86d09p-33;
constexpr double S6 = -0x1.ae7f3e733b81fp-41;
constexpr double C0 = -0x1.0000000000000p-1;
constexpr double C1 = 0x1.5555555555555p-5;
constexpr double C2 = -0x1.6c16c16c16c17p-10;
constexpr double C3 = 0x1.a01a01a01a01ap-16;
constexpr double C4 = -0x1.27e4fb7789f5cp-22;
constexpr double C5 = 0x1.1eed8eff8d898p-29;
constexpr double C6 = -0x1.93974a8c07c9dp-37;

// c0 + c1 z + ... + c6 z^6 in pairs (Estrin's scheme), which keeps the chain
// of dependent operations short; w = z*z, w2 = w*w.
template <typename T>
T polynomial(T z, T w, T w2, T c0, T c1, T c2, T c3, T c4, T c5, T c6) {
    const T low = (c0 + c1 * z) + (c2 + c3 * z) * w;
    const T high = (c4 + c5 * z) + c6 * w;
    return low + high * w2;
}

// The quadrant offset that turns the cosine into the sine:
// sin(a) = cos(a - pi/2).
constexpr std::int64_t SINE_QUADRANT = 3;

// cos(a) (quadrant offset 0) or sin(a) (SINE_QUADRANT) for |a| <=
// REDUCTION_LIMIT, to a few tens of units of the last place.
double near_cos_sin(double a, std::int64_t offset) {
    const double shifted = a * TWO_OVER_PI + ROUNDING_SHIFT;
    const double k = shifted - ROUNDING_SHIFT;
    const double r = ((a - k * HALF_PI_1) - k * HALF_PI_2) - k * HALF_PI_3;
    const double z = r * r;
    std::int64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    const std::int64_t quadrant = (bits + offset) & 3;
    const double w = z * z;
    const double w2 = w * w;
    double p;
    if (quadrant % 2 == 0) {
        p = 1.0 + z * polynomial(z, w, w2, C0, C1, C2, C3, C4, C5, C6);
    } else {
        p = r + r * z * polynomial(z, w, w2, S0, S1, S2, S3, S4, S5, S6);
    }
    // cos(r + k*pi/2) for k = 0, 1, 2, 3: cos r, -sin r, -cos r, sin r.
    return (quadrant == 1 || quadrant == 2) ? -p : p;
}

// Whether v rounds to single as any value within the margin of it does.
bool rounding_certain(double v) {
    if (!(std::fabs(v) >= SMALLEST_RESULT)) return false;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint64_t dropped = bits & DROPPED_BITS;
    const std::uint64_t distance = dropped > MIDPOINT_BITS ? dropped - MIDPOINT_BITS : MIDPOINT_BITS - dropped;
    return distance > MIDPOINT_MARGIN;
}

float rounded(double a, std::int64_t offset) {
    if (std::fabs(a) <= REDUCTION_LIMIT) {
        const double v = near_cos_sin(a, offset);
        if (rounding_certain(v)) return static_cast<float>(v);
    }
    return static_cast<float>(offset == 0 ? std::cos(a) : std::sin(a));
}

#if defined(PMFIR_X86_VECTOR_UNITS)
// Four lanes in an AVX2 register.
namespace avx2 {
using namespace avx2_lanes;
#define LANES_TARGET PMFIR_AVX2
#include "design/single_math_lanes.inc"
#undef LANES_TARGET
}  // namespace avx2

// Eight lanes in an AVX-512 register.
namespace avx512 {
using namespace avx512_lanes;
#define LANES_TARGET PMFIR_AVX512
#include "design/single_math_lanes.inc"
#undef LANES_TARGET
}  // namespace avx512
#endif

template <typename T>
void rounded_many(const T* x, float* out, std::size_t count, std::int64_t offset, VectorUnit unit) {
    std::size_t i = 0;
#if defined(PMFIR_X86_VECTOR_UNITS)
    const VectorUnit use = usable_unit(unit);
    if (use == VectorUnit::AVX512) i = avx512::rounded_blocks(x, out, count, offset);
    if (use >= VectorUnit::AVX2) i += avx2::rounded_blocks(x + i, out + i, count - i, offset);
#else
    (void)unit;
#endif
    for (; i < count; ++i) out[i] = rounded(static_cast<double>(x[i]), offset);
}

}  // namespace

float rounded_cos(double a) { return rounded(a, 0); }
float rounded_sin(double a) { return rounded(a, SINE_QUADRANT); }

void single_cos_many(const float* x, float* out, std::size_t count, VectorUnit unit) {
    rounded_many(x, out, count, 0, unit);
}
void single_sin_many(const float* x, float* out, std::size_t count, VectorUnit unit) {
    rounded_many(x, out, count, SINE_QUADRANT, unit);
}
void rounded_cos_many(const double* a, float* out, std::size_t count, VectorUnit unit) {
    rounded_many(a, out, count, 0, unit);
}
void rounded_sin_many(const double* a, float* out, std::size_t count, VectorUnit unit) {
    rounded_many(a, out, count, SINE_QUADRANT, unit);
}

float arc_cosine(float x) {
    if (x == 0.0f) return HALF_PI_SINGLE;
    const float s = 1.0f - x * x;
    const float angle = single_atan(std::sqrt(s) / x);
    return x > 0.0f ? angle : angle + PI_SINGLE;
}

}  // namespace pmfir
