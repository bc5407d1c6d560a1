// Conversions to the program's 32-bit integers, and the IEEE quotient
// written out where a divisor can be zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace pmfir {

// Truncates toward zero to a 32-bit integer, saturating at the 32-bit limits;
// NaN converts to 0.
inline std::int32_t to_int32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// 64-bit integer arithmetic on 32-bit values, saturated back to 32 bits.
inline std::int32_t saturate(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// a / b as IEEE arithmetic gives it, also for b = 0 (an edge gap or a width
// that has underflowed), without dividing by zero: a NaN for 0 / 0 and NaN / 0,
// otherwise an infinity with the sign of a times the sign of b. In the
// precision of its operands.
template <typename Real>
Real quotient(Real a, Real b) {
    static_assert(std::numeric_limits<Real>::is_iec559);
    if (b != Real{0}) return a / b;
    if (a == Real{0} || std::isnan(a)) return std::numeric_limits<Real>::quiet_NaN();
    return std::signbit(a) != std::signbit(b) ? -std::numeric_limits<Real>::infinity()
                                              : std::numeric_limits<Real>::infinity();
}

}  // namespace pmfir
