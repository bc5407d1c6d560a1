// A small random generator with a fixed sequence on every platform and C
// library (splitmix64), for seeded test cases and the engine's dump.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pmfir::test {

struct Seeded {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1), in steps of 2^-24.
    float unit() { return static_cast<float>(next() >> 40) / 16777216.0f; }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
    std::int32_t below(std::int32_t n) { return static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(n)); }
};

// How many random cases a test draws: fewer in the sanitizer build, which
// checks the same ranges more thinly.
constexpr std::size_t random_cases([[maybe_unused]] std::size_t normal, [[maybe_unused]] std::size_t sanitized) {
#if defined(__SANITIZE_ADDRESS__)
    return sanitized;
#else
    return normal;
#endif
}

}  // namespace pmfir::test
