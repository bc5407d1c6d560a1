// Specifications for the design engine's tests, built directly as the
// dialogue would leave them (edges in kilohertz).
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "design/records.h"
#include "support/support.h"

namespace pmfir::test {

inline std::int32_t response_kind_of(std::int32_t type) {
    if (type == DIFFERENTIATOR) return 2;
    if (type == HILBERT_TRANSFORMER) return 3;
    return 1;
}

// edges: 2*bands values in kHz; values and ripples one per band.
inline FilterSpec make_spec(std::int32_t type, float sampling_khz, std::vector<float> edges,
                            std::vector<float> values, std::vector<float> ripples, std::int32_t length) {
    FilterSpec s;
    s.type = type;
    s.sampling_khz = sampling_khz;
    s.nyquist_khz = sampling_khz / 2.0f;
    s.response_kind = response_kind_of(type);
    s.band_count = static_cast<std::int32_t>(values.size());
    s.edge_count = 2 * s.band_count;
    for (std::size_t i = 0; i < edges.size(); ++i) s.edges[i + 1] = edges[i];
    for (std::size_t i = 0; i < values.size(); ++i) {
        s.values[i + 1] = values[i];
        s.ripples[i + 1] = ripples[i];
    }
    s.grid_density = GRID_DENSITY;
    s.length = length;
    return s;
}

inline FilterSpec spec_of(const ReferenceDesign& ref) {
    auto to_float = [](const std::vector<double>& v) { return std::vector<float>(v.begin(), v.end()); };
    return make_spec(ref.type, static_cast<float>(ref.sampling_khz), to_float(ref.edges), to_float(ref.values),
                     to_float(ref.ripples), ref.length);
}

// The zero-phase amplitude of h(1..n) at f cycles per sample, in double
// precision and with its sign: cosine terms for a symmetric filter, sine
// terms for an antisymmetric one (the second half of h carries the sign).
template <typename Coefficients>
double signed_amplitude(const Coefficients& h, std::int32_t n, bool antisymmetric, double f) {
    const double w = 2.0 * std::numbers::pi * f;
    double a = 0.0;
    if (n % 2 == 1) {
        const std::int32_t c = (n + 1) / 2;
        if (!antisymmetric) a = h[c];
        for (std::int32_t k = 1; k < c; ++k) {
            a += 2.0 * h[c + k] * (antisymmetric ? std::sin(w * k) : std::cos(w * k));
        }
    } else {
        const std::int32_t m = n / 2;
        for (std::int32_t k = 1; k <= m; ++k) {
            const double phase = w * (k - 0.5);
            a += 2.0 * h[m + k] * (antisymmetric ? std::sin(phase) : std::cos(phase));
        }
    }
    return a;
}

// The factor between the amplitude and the cosine polynomial of the
// symmetry case.
inline double case_factor(std::int32_t symmetry_case, double f) {
    switch (symmetry_case) {
    case 2: return std::cos(std::numbers::pi * f);
    case 3: return std::sin(2.0 * std::numbers::pi * f);
    case 4: return std::sin(std::numbers::pi * f);
    default: return 1.0;
    }
}

}  // namespace pmfir::test
