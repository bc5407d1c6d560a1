// Registers of the vector unit as arrays of doubles: arithmetic on them is
// the scalar arithmetic, lane by lane, so a value computed in a lane is the
// value the scalar code computes.
#pragma once

#if defined(__GNUC__)
#define PMFIR_VECTOR_LANES 1

namespace pmfir {

typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
typedef long long PairMask __attribute__((vector_size(2 * sizeof(long long))));
typedef float Floats __attribute__((vector_size(4 * sizeof(float))));

}  // namespace pmfir
#endif
