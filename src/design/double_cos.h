// The double-precision cosines of the engine: the grid's abscissae,
// cos(2*pi*f) at every grid point, the angles of the inverse cosine
// transform and the ends of the abscissa mapping. Each is the correctly
// rounded cos(a), the same bits on every machine and C library. For |a| <=
// FAST_COS_LIMIT a double-double evaluation gives it wherever its error
// leaves the rounding certain; where it does not (about two arguments in a
// thousand, and next to pi/2, where the cosine is small against that
// error), the sine of pi/2 - a near pi/2 and accurate_cos elsewhere decide.
// Beyond FAST_COS_LIMIT, where the engine never goes, the C library's cos.
#pragma once

#include <cstddef>

#include "design/vector_unit.h"

namespace pmfir {

// The arguments the engine's own evaluation serves: those of the grid's
// abscissae (0 to pi), the transform's (below 210 for the longest filter)
// and any others up to this.
constexpr double FAST_COS_LIMIT = 1024.0;

// The correctly rounded cos(a).
double double_cos(double a);

// double_cos(a(i)) for i = 0..count-1, into out (which may be a itself):
// four or eight at a time on usable_unit(unit) where that is AVX2 or
// AVX-512.
void double_cos_many(const double* a, double* out, std::size_t count, VectorUnit unit = processor_unit());

// The correctly rounded cos(a) into value where the fast evaluation (as one
// lane of double_cos_many where the processor has AVX2) is certain of it;
// false where it is not (then value is left alone).
bool certain_cos(double a, double& value);

}  // namespace pmfir
