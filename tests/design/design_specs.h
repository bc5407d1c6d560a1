// Specifications for the design engine's tests (make_spec and spec_of, from
// support/designs.h), and the amplitude of a design's coefficients.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "design/records.h"
#include "support/designs.h"
#include "support/support.h"

namespace pmfir::test {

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
