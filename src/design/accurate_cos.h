// The correctly rounded double-precision cosine, slowly and without the C
// library's: the argument reduced by pi/2 and the series summed in 256-bit
// fixed-point arithmetic, then rounded once. It decides the arguments the
// fast evaluation of double_cos leaves uncertain (about two in a thousand),
// so that the engine's cosines are the same bits on every machine and C
// library.
#pragma once

namespace pmfir {

// The arguments accurate_cos serves: |a| <= ACCURATE_COS_LIMIT.
constexpr double ACCURATE_COS_LIMIT = 1024.0;

// cos(a) correctly rounded to double, for finite |a| <= ACCURATE_COS_LIMIT
// (a larger or non-finite a gives NaN). The result's error before the
// rounding is below 2^-180 of its value (no double in the range comes nearer
// a multiple of pi/2 than 2^-60.5, the one nearest 29*pi/2), far finer than
// the hardest arguments of the double cosine need; it takes about 200
// nanoseconds.
double accurate_cos(double a);

}  // namespace pmfir
