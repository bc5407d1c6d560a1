#include "design/quantize.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pmfir {

namespace {

// Truncation toward zero to a 32-bit integer, saturating; NaN gives 0.
std::int32_t truncate_saturating(float v) {
    if (std::isnan(v)) return 0;
    if (static_cast<double>(v) >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (static_cast<double>(v) <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

float integer_power(float base, std::int32_t e) {
    // The magnitude of e, safe for the most negative exponent.
    std::uint32_t u = e < 0 ? 0u - static_cast<std::uint32_t>(e) : static_cast<std::uint32_t>(e);
    float result = 1.0f;
    float square = base;
    while (u != 0) {
        if (u & 1u) result = result * square;
        u >>= 1;
        if (u != 0) square = square * square;
    }
    return e < 0 ? 1.0f / result : result;
}

Quantization quantize_coefficients(const std::array<float, LENGTH_MAX + 1>& x, std::int32_t n,
                                   std::int32_t bits) {
    Quantization out;
    n = std::clamp(n, 0, LENGTH_MAX);
    bits = std::clamp(bits, QUANTIZATION_BITS_MIN, QUANTIZATION_BITS_MAX);
    if (n == 0) return out;

    bool all_finite = true;
    float m = std::fabs(x[1]);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (!std::isfinite(x[i])) all_finite = false;
        if (std::fabs(x[i]) > m) m = std::fabs(x[i]);
    }

    // K with 0.5 <= m*2^K < 1. Zero and non-finite magnitudes have no such K
    // (the halving or doubling would never end); they keep K = 0.
    std::int32_t k = 0;
    if (all_finite && m > 0.0f) {
        if (m < 1.0f) {
            while (m < 0.5f) {
                k = k + 1;
                m = 2.0f * m;
            }
        } else {
            do {
                k = k - 1;
                m = m / 2.0f;
            } while (!(m < 1.0f));
        }
    }
    out.exponent = k;

    const float limit = integer_power(2.0f, bits - 1);
    const std::int32_t largest = (std::int32_t{1} << (bits - 1)) - 1;
    for (std::int32_t i = 1; i <= n; ++i) {
        // x*2^(bits+K-1): the same value as the product with the
        // single-precision scale, and still right where that scale would
        // overflow (coefficients far below the smallest normal magnitude).
        const float scaled = std::ldexp(x[i], bits + k - 1);
        float t;
        if (x[i] >= 0.0f) {
            t = scaled + 0.5f;
            if (t >= limit) t = t - 0.5f;
        } else if (x[i] < 0.0f) {
            t = scaled - 0.5f;
            if (t <= -limit) t = t + 0.5f;
        } else {
            t = 0.0f;  // NaN
        }
        // Finite coefficients stay inside the limits by construction; the
        // clamp holds the integers of a non-finite set to the word size.
        out.values[i] = std::clamp(truncate_saturating(t), -largest, largest);
    }
    return out;
}

void apply_quantization(DesignResult& result, std::int32_t n, std::int32_t bits) {
    n = std::clamp(n, 0, LENGTH_MAX);
    bits = std::clamp(bits, QUANTIZATION_BITS_MIN, QUANTIZATION_BITS_MAX);
    const Quantization q = quantize_coefficients(result.unquantized_coefficients, n, bits);

    result.is_quantized = 1;
    result.quantization_bits = bits;
    result.quantization_exponent = q.exponent;
    result.quantized_values = q.values;

    const std::int32_t e = 1 - (bits + q.exponent);
    const float scale = integer_power(2.0f, e);
    // Where 2^|e| overflows single precision the reciprocal would give 0 or
    // infinity; scale each integer exactly instead.
    const bool representable = std::isfinite(scale) && scale != 0.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
        const float value = static_cast<float>(q.values[i]);
        result.coefficients[i] = representable ? value * scale : std::ldexp(value, e);
    }
}

}  // namespace pmfir
