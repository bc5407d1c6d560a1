// Conversions of reals to the program's 32-bit integers.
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

}  // namespace pmfir
