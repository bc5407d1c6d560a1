// Registers of the vector unit as arrays of doubles: arithmetic on them is
// the scalar arithmetic, lane by lane, so a value computed in a lane is the
// value the scalar code computes.
#pragma once

#include <cstdint>

#include "design/vector_unit.h"

#if defined(__GNUC__)
#define PMFIR_VECTOR_LANES 1

namespace pmfir {

typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
typedef long long PairMask __attribute__((vector_size(2 * sizeof(long long))));
typedef float Floats __attribute__((vector_size(4 * sizeof(float))));

}  // namespace pmfir
#endif

// The wider units of x86 processors, chosen at run time: AVX2 (four doubles
// to a register) and AVX-512 (eight). Functions that use one carry its
// attribute, PMFIR_AVX2 or PMFIR_AVX512, and run only where
// __builtin_cpu_supports says the processor has it. For each, the lanes W,
// the register types Doubles, Integers (64-bit), Indices (32-bit) and
// Singles, ALL_LANES (every lane's bit), lane_mask (bit v set where lane v
// of a comparison's result is set) and magnitude_of. avx512_for and
// avx2_for say whether a batch may take a unit. Arithmetic on the types, with scalars too, is lane
// by lane, and the build contracts no product and sum into a fused
// multiply-add.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define PMFIR_FOUR_LANES 1
#define PMFIR_AVX2 __attribute__((target("avx2")))
#define PMFIR_AVX512 __attribute__((target("avx512f")))

namespace pmfir {

// Whether a batch that unit allows may take the AVX-512 lanes, or the AVX2
// ones.
inline bool avx512_for(VectorUnit unit) { return unit == VectorUnit::WIDEST && __builtin_cpu_supports("avx512f"); }
inline bool avx2_for(VectorUnit unit) { return unit != VectorUnit::SCALAR && __builtin_cpu_supports("avx2"); }

namespace avx2_lanes {
constexpr std::int32_t W = 4;
constexpr std::int32_t ALL_LANES = (1 << W) - 1;
typedef double Doubles __attribute__((vector_size(W * sizeof(double))));
typedef std::int64_t Integers __attribute__((vector_size(W * sizeof(std::int64_t))));
typedef std::int32_t Indices __attribute__((vector_size(W * sizeof(std::int32_t))));
typedef float Singles __attribute__((vector_size(W * sizeof(float))));

PMFIR_AVX2 __attribute__((always_inline)) inline std::int32_t lane_mask(Integers m) {
    return _mm256_movemask_pd((__m256d)m);
}

// |v|, lane by lane.
PMFIR_AVX2 __attribute__((always_inline)) inline Doubles magnitude_of(Doubles v) {
    return (Doubles)((Integers)v & INT64_MAX);
}
}  // namespace avx2_lanes

namespace avx512_lanes {
constexpr std::int32_t W = 8;
constexpr std::int32_t ALL_LANES = (1 << W) - 1;
typedef double Doubles __attribute__((vector_size(W * sizeof(double))));
typedef std::int64_t Integers __attribute__((vector_size(W * sizeof(std::int64_t))));
typedef std::int32_t Indices __attribute__((vector_size(W * sizeof(std::int32_t))));
typedef float Singles __attribute__((vector_size(W * sizeof(float))));

PMFIR_AVX512 __attribute__((always_inline)) inline std::int32_t lane_mask(Integers m) {
    return _mm512_test_epi64_mask((__m512i)m, (__m512i)m);
}

// |v|, lane by lane.
PMFIR_AVX512 __attribute__((always_inline)) inline Doubles magnitude_of(Doubles v) {
    return (Doubles)((Integers)v & INT64_MAX);
}
}  // namespace avx512_lanes

}  // namespace pmfir
#endif
