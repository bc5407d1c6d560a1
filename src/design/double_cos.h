// The double-precision cosines the engine takes many at a time: the grid's
// abscissae, cos(2*pi*f) at every grid point, and the angles of the inverse
// cosine transform. Their values are the C
// library's cos(a), bit for bit, computed faster where that is certain: for
// |a| <= FAST_COS_LIMIT a double-double evaluation gives the correctly
// rounded cosine, and wherever the exact value lies too near a midpoint
// between two doubles (within 1/32 of a unit) for the C library's rounding
// to be certain, and beyond FAST_COS_LIMIT, the C library decides. The C
// library's cosine misrounds only within 1/64 of a unit of a midpoint (0.016
// at most in 50 million arguments checked against MPFR), inside that margin
// with room to spare; the tests check the agreement on every machine they
// run on.
#pragma once

#include <cstddef>

namespace pmfir {

// The arguments the fast evaluation serves: those of the grid's abscissae
// (0 to pi), the transform's (below 210 for the longest filter) and any
// others up to this.
constexpr double FAST_COS_LIMIT = 1024.0;

// cos(a(i)) as the C library computes it, for i = 0..count-1, into out
// (which may be a itself): four at a time where the processor has AVX2.
void double_cos_many(const double* a, double* out, std::size_t count);

// The correctly rounded cos(a) into value where the fast evaluation, as one
// lane of double_cos_many, is certain of it and of the C library agreeing;
// false where it is not (then value is left alone), and on a processor
// without AVX2, where double_cos_many takes the C library's throughout.
bool certain_cos(double a, double& value);

}  // namespace pmfir
