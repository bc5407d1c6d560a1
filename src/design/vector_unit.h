// The vector units the engine's batches run on, and the one place that asks
// the processor which it has. Every unit gives the same bits; the tests run
// each unit the processor has on the same arguments and skip the others.
// lanes.h has the units' register types and target attributes, and says how
// a module uses them.
#pragma once

#include <algorithm>
#include <cstdint>

// Whether the build can make code for the x86 units AVX2 and AVX-512 (GCC
// or clang for x86): code for them is compiled beside the baseline code and
// runs where processor_unit() finds the unit.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define PMFIR_X86_VECTOR_UNITS 1
#endif

namespace pmfir {

// Narrowest first, so that units compare by width. BASELINE: what every
// processor of the build's target has (scalar code, and two doubles to a
// register where the compiler has vector types; SSE2 on x86); AVX2: four
// doubles to a register; AVX512: eight (AVX-512F, with AVX2 beside it).
enum class VectorUnit : std::int32_t { BASELINE, AVX2, AVX512 };

// The units in order, for the tests and benchmarks that run each.
constexpr VectorUnit ALL_VECTOR_UNITS[] = {VectorUnit::BASELINE, VectorUnit::AVX2, VectorUnit::AVX512};

constexpr const char* unit_name(VectorUnit unit) {
    switch (unit) {
    case VectorUnit::AVX2:
        return "AVX2";
    case VectorUnit::AVX512:
        return "AVX512";
    case VectorUnit::BASELINE:
        break;
    }
    return "BASELINE";
}

// The widest unit the processor has.
inline VectorUnit processor_unit() {
#if defined(PMFIR_X86_VECTOR_UNITS)
    if (__builtin_cpu_supports("avx2")) {
        return __builtin_cpu_supports("avx512f") ? VectorUnit::AVX512 : VectorUnit::AVX2;
    }
#endif
    return VectorUnit::BASELINE;
}

// Whether the processor has unit (and so every narrower one).
inline bool processor_has(VectorUnit unit) { return unit <= processor_unit(); }

// The unit a batch asked for `wanted` runs on: wanted where the processor
// has it, else the widest it has.
inline VectorUnit usable_unit(VectorUnit wanted) { return std::min(wanted, processor_unit()); }

}  // namespace pmfir
