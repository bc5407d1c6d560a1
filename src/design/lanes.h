// The registers of the vector units (vector_unit.h) as types, and the
// attributes that let a function use a unit. Arithmetic on the types, with
// scalars too, is lane by lane and is the scalar arithmetic (the build
// contracts no product and sum into a fused multiply-add), so a value
// computed in a lane is the value the scalar code computes.
//
// How a module uses a unit:
//  - Its vector code is written on these types (no intrinsics outside this
//    header), in a namespace per unit that takes the unit's names with
//    `using namespace avx2_lanes;` (or avx512_lanes, baseline_lanes): W (the
//    lanes), Doubles, Integers (64-bit), Singles, and for the wider units
//    Indices (32-bit), ALL_LANES, lane_mask and magnitude_of.
//  - A function on a wider unit carries the unit's attribute, PMFIR_AVX2 or
//    PMFIR_AVX512 (the only spellings of the target), and sits under
//    #if defined(PMFIR_X86_VECTOR_UNITS).
//  - Code written once for several units goes in MODULE_lanes.inc, which
//    the module includes in each unit's namespace with LANES_TARGET defined
//    as the unit's attribute (empty for the baseline). The attribute cannot
//    be a template argument, and a function without it may not take or
//    return a wider register.
//  - The batch takes the unit as an argument, processor_unit() by default,
//    so that the tests can run every unit on the same arguments, and runs on
//    usable_unit(unit):
//
//      namespace avx2 {
//      using namespace avx2_lanes;
//      #define LANES_TARGET PMFIR_AVX2
//      #include "design/scale_lanes.inc"   // LANES_TARGET std::size_t scale_blocks(...)
//      #undef LANES_TARGET
//      }  // and the same for avx512
//
//      void scale_many(const double* a, double* out, std::size_t count, VectorUnit unit) {
//          std::size_t i = 0;
//      #if defined(PMFIR_X86_VECTOR_UNITS)
//          const VectorUnit use = usable_unit(unit);
//          if (use == VectorUnit::AVX512) i = avx512::scale_blocks(a, out, count);
//          if (use >= VectorUnit::AVX2) i += avx2::scale_blocks(a + i, out + i, count - i);
//      #endif
//          for (; i < count; ++i) out[i] = scale(a[i]);
//      }
#pragma once

#include <cstdint>

#include "design/vector_unit.h"

// Whether the compiler has vector types (GCC and clang); without them the
// baseline is scalar code.
#if defined(__GNUC__)
#define PMFIR_VECTOR_TYPES 1

namespace pmfir {

// Four singles in the baseline register.
typedef float Floats __attribute__((vector_size(4 * sizeof(float))));

// Two doubles in the baseline register.
namespace baseline_lanes {
constexpr std::int32_t W = 2;
typedef double Doubles __attribute__((vector_size(W * sizeof(double))));
typedef std::int64_t Integers __attribute__((vector_size(W * sizeof(std::int64_t))));
typedef float Singles __attribute__((vector_size(W * sizeof(float))));
}  // namespace baseline_lanes

}  // namespace pmfir
#endif

#if defined(PMFIR_X86_VECTOR_UNITS)
#include <immintrin.h>
#define PMFIR_AVX2 __attribute__((target("avx2")))
#define PMFIR_AVX512 __attribute__((target("avx512f")))

namespace pmfir {

namespace avx2_lanes {
constexpr std::int32_t W = 4;
constexpr std::int32_t ALL_LANES = (1 << W) - 1;
typedef double Doubles __attribute__((vector_size(W * sizeof(double))));
typedef std::int64_t Integers __attribute__((vector_size(W * sizeof(std::int64_t))));
typedef std::int32_t Indices __attribute__((vector_size(W * sizeof(std::int32_t))));
typedef float Singles __attribute__((vector_size(W * sizeof(float))));

// Bit v set where lane v of a comparison's result is set.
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

// Bit v set where lane v of a comparison's result is set.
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
