// The specification and the design result: the two records every part of
// the program shares. Arrays are indexed from 1 (entry 0 is unused), so the
// formulas read as the design's own.
#pragma once

#include <array>
#include <cstdint>

namespace pmfir {

enum FilterType : std::int32_t {
    LOWPASS = 1,
    HIGHPASS = 2,
    BANDPASS = 3,
    BANDSTOP = 4,
    MULTIBAND = 5,
    DIFFERENTIATOR = 6,
    HILBERT_TRANSFORMER = 7,
};

// FilterSpec::response_kind: the shape of the desired response.
constexpr std::int32_t RESPONSE_PIECEWISE_CONSTANT = 1;  // gains in bands
constexpr std::int32_t RESPONSE_DIFFERENTIATOR = 2;      // slope times frequency
constexpr std::int32_t RESPONSE_HILBERT = 3;             // constant, antisymmetric

// The kinds whose filters are antisymmetric.
constexpr bool antisymmetric_kind(std::int32_t kind) {
    return kind == RESPONSE_DIFFERENTIATOR || kind == RESPONSE_HILBERT;
}

constexpr int MAX_BANDS = 10;
constexpr int MAX_EDGES = 20;
constexpr int LENGTH_MIN = 3;
constexpr int LENGTH_MAX = 130;
constexpr int GRID_DENSITY = 15;
constexpr int RESPONSE_POINTS = 501;
constexpr float RIPPLE_LIMIT = 0.5f;

// The start-up value of pi: the single-precision value, widened. Every design
// replaces it by the full double-precision value.
constexpr double STARTUP_PI = 3.1415920257568359375;

struct FilterSpec {
    std::int32_t type = 0;
    float sampling_khz = 0.0f;
    float nyquist_khz = 0.0f;
    std::int32_t response_kind = RESPONSE_PIECEWISE_CONSTANT;
    std::int32_t band_count = 0;
    std::int32_t edge_count = 0;
    std::array<float, MAX_EDGES + 1> edges{};   // [1..edge_count], kHz
    std::array<float, MAX_BANDS + 1> values{};  // [1..band_count]
    std::array<float, MAX_BANDS + 1> ripples{}; // [1..band_count]
    std::int32_t grid_density = GRID_DENSITY;
    std::int32_t length = 0;
    std::int32_t estimated_length = 0;
    bool quantize_requested = false;
};

struct DesignResult {
    std::array<float, LENGTH_MAX + 1> coefficients{};              // [1..N]
    std::array<float, LENGTH_MAX + 1> unquantized_coefficients{};  // [1..N]
    std::int32_t half_length = 0;
    std::int32_t antisymmetric = 0;
    std::int32_t odd_length = 0;
    std::int32_t function_count = 0;
    std::int32_t extremal_count = 0;
    float deviation = 0.0f;
    std::int32_t warning = 0;
    std::int32_t is_quantized = 0;
    std::int32_t quantization_bits = 0;
    std::int32_t quantization_exponent = 0;
    std::array<std::int32_t, LENGTH_MAX + 1> quantized_values{};  // [1..N]
    std::array<float, RESPONSE_POINTS + 1> magnitude{};           // [1..501]
    std::array<float, RESPONSE_POINTS + 1> magnitude_db{};        // [1..501]
    std::array<double, MAX_BANDS + 1> band_deviation{};           // [1..band_count]
    float reserved = 0.0f;
};

}  // namespace pmfir
