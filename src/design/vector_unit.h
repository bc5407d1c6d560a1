// The vector units a batch evaluation may use. Every unit gives the same
// bits; the tests name each in turn to check them all on the same
// arguments.
#pragma once

#include <cstdint>

namespace pmfir {

// WIDEST: AVX-512 where the processor has it, else AVX2, else none; AVX2:
// at most AVX2; SCALAR: none.
enum class VectorUnit : std::int32_t { WIDEST, AVX2, SCALAR };

}  // namespace pmfir
