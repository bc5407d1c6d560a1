// Rounding of the coefficients to signed integers of a common power-of-two
// scale.
#pragma once

#include <array>
#include <cstdint>

#include "design/records.h"

namespace pmfir {

constexpr std::int32_t QUANTIZATION_BITS_MIN = 4;
constexpr std::int32_t QUANTIZATION_BITS_MAX = 16;

struct Quantization {
    std::array<std::int32_t, LENGTH_MAX + 1> values{};  // q(1..N)
    std::int32_t exponent = 0;                          // K
};

// base^e in single precision by repeated multiplication; a negative exponent
// gives the reciprocal of base^-e.
float integer_power(float base, std::int32_t e);

// Rounds x(1..n) to integers q of `bits` bits (4 to 16; other counts are taken
// as the nearest of these) with the common scale 2^(bits+K-1), where K puts
// the largest magnitude m into 0.5 <= m*2^K < 1. Halves round away from zero,
// but a value that would reach +-2^(bits-1) is truncated instead, so
// |q| <= 2^(bits-1) - 1.
// A set whose largest magnitude is 0 gives K = 0 and all q = 0. A set holding
// an infinity or NaN gives K = 0, infinities at the integer limits and NaN as 0.
Quantization quantize_coefficients(const std::array<float, LENGTH_MAX + 1>& x, std::int32_t n,
                                   std::int32_t bits);

// Quantizes result.unquantized_coefficients(1..n) with `bits` bits and puts
// the values the integers stand for, q*2^(1-bits-K), into result.coefficients;
// sets is_quantized, quantization_bits, quantization_exponent and
// quantized_values.
void apply_quantization(DesignResult& result, std::int32_t n, std::int32_t bits);

}  // namespace pmfir
