// Pi as the engine takes it: 2*pi for the designs, and the parts of pi/2 and
// 2*pi that the cosines' argument reductions subtract.
#pragma once

namespace pmfir {

// 8*atan(1), the double nearest 2*pi (the correctly rounded atan(1) times 8,
// exactly), as a constant rather than the C library's arc tangent.
constexpr double TWO_PI = 0x1.921fb54442d18p+2;

// The reduction a = k*pi/2 + r: pi/2 in three parts, the first two of 33
// bits so that their products with k (below 2^20) are exact.
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
constexpr double HALF_PI_1 = 0x1.921fb544p+0;
constexpr double HALF_PI_2 = 0x1.0b4611a6p-34;
constexpr double HALF_PI_3 = 0x1.3198a2e037073p-69;

// The reduction a = k*2*pi + r: the same parts, each four times as large.
constexpr double INVERSE_TWO_PI = TWO_OVER_PI / 4.0;
constexpr double TWO_PI_1 = 4.0 * HALF_PI_1;
constexpr double TWO_PI_2 = 4.0 * HALF_PI_2;
constexpr double TWO_PI_3 = 4.0 * HALF_PI_3;

// pi/2 as the sum of the three nearest doubles, each to what the ones
// before leave (together within 2^-164 of it).
constexpr double HALF_PI_HI = TWO_PI / 4.0;
constexpr double HALF_PI_MID = 0x1.1a62633145c07p-54;
constexpr double HALF_PI_LO = -0x1.f1976b7ed8fbcp-110;

// Adding and subtracting this rounds a double below 2^51 to an integer,
// which the low bits of the sum then hold.
constexpr double ROUNDING_SHIFT = 0x1.8p52;

}  // namespace pmfir
