// The single-precision elementary functions of the program: every cosine,
// sine, arc tangent and base-10 logarithm that the arithmetic takes in single
// precision comes from here. Each is the double-precision function of the
// single argument rounded once to single, which is the correctly rounded
// single-precision value except where the exact value lies within a rounding
// error of the double function from a midpoint between two singles (too rare
// to meet). The platform's own single-precision functions round differently
// from one C library to the next; these give the same bits everywhere.
//
// The cosine and sine are computed faster than by the double-precision
// functions, with the same result: a polynomial close to double precision
// gives the value, and wherever it lies too near a midpoint between two
// singles for its rounding to be certain, the double-precision function
// decides.
#pragma once

#include <cmath>
#include <cstddef>

#include "design/vector_unit.h"

namespace pmfir {

// cos(a) and sin(a) in double precision rounded once to single.
float rounded_cos(double a);
float rounded_sin(double a);

inline float single_cos(float x) { return rounded_cos(static_cast<double>(x)); }
inline float single_sin(float x) { return rounded_sin(static_cast<double>(x)); }
inline float single_atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
inline float single_log10(float x) { return static_cast<float>(std::log10(static_cast<double>(x))); }

// single_cos or single_sin of x(0..count-1) into out, several at a time
// (four or eight on usable_unit(unit) where that is AVX2 or AVX-512).
void single_cos_many(const float* x, float* out, std::size_t count, VectorUnit unit = processor_unit());
void single_sin_many(const float* x, float* out, std::size_t count, VectorUnit unit = processor_unit());

// rounded_cos or rounded_sin of a(0..count-1) into out, the same way.
void rounded_cos_many(const double* a, float* out, std::size_t count, VectorUnit unit = processor_unit());
void rounded_sin_many(const double* a, float* out, std::size_t count, VectorUnit unit = processor_unit());

// The arc cosine in single precision, from the arc tangent: for x > 0
// atan(sqrt(1 - x*x) / x), pi/2 at 0, and shifted by pi for negative x, with
// 1 - x*x rounded to single before the square root.
float arc_cosine(float x);

}  // namespace pmfir
