#include "design/response.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/single_math.h"

namespace pmfir {

namespace {

// a / b with the IEEE result spelled out when b is 0, so that a zero sampling
// frequency or divisor read from a file gives infinity or NaN, never a
// division by zero.
template <typename T>
T divide(T a, T b) {
    if (b != T(0)) return a / b;
    if (a == T(0) || std::isnan(a)) return std::numeric_limits<T>::quiet_NaN();
    const bool negative = std::signbit(a) != std::signbit(b);
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
}

// Truncation toward zero to a 32-bit integer, saturating; NaN gives 0.
std::int32_t truncate_saturating(float v) {
    if (std::isnan(v)) return 0;
    if (static_cast<double>(v) >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (static_cast<double>(v) <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The basis function of the sum: cos for symmetric filters, -sin for
// antisymmetric ones.
float basis(float theta, bool antisymmetric) {
    return antisymmetric ? -single_sin(theta) : single_cos(theta);
}

}  // namespace

float amplitude_response(float omega, const std::array<float, LENGTH_MAX + 1>& h, std::int32_t n,
                         std::int32_t kind) {
    if (n < 1) return 0.0f;
    n = std::min(n, LENGTH_MAX);
    const bool antisymmetric = kind == RESPONSE_DIFFERENTIATOR || kind == RESPONSE_HILBERT;
    const bool odd = n % 2 == 1;
    const std::int32_t mid = (n + 2) / 2;

    float sum = odd ? h[mid] : h[mid] * basis(omega / 2.0f, antisymmetric) * 2.0f;
    for (std::int32_t k = 1; k <= n - mid; ++k) {
        const float phi = odd ? static_cast<float>(k) : static_cast<float>(k) + 0.5f;
        const float theta = omega * phi;
        sum = sum + h[mid + k] * basis(theta, antisymmetric) * 2.0f;
    }
    return std::fabs(sum);
}

void evaluate_response_table(const FilterSpec& spec, DesignResult& result, double pi) {
    for (std::int32_t i = 1; i <= RESPONSE_POINTS; ++i) {
        const float omega = static_cast<float>(static_cast<double>(i - 1) * pi / 500.0);
        const float magnitude =
            amplitude_response(omega, result.coefficients, spec.length, spec.response_kind);
        result.magnitude[i] = magnitude;
        // NaN stays NaN here: the comparison below is false for it.
        const float floored = magnitude < MAGNITUDE_FLOOR ? MAGNITUDE_FLOOR : magnitude;
        result.magnitude_db[i] = 20.0f * single_log10(floored);
    }
}

void measure_band_deviation(const FilterSpec& spec, DesignResult& result, double pi) {
    const float fs = spec.sampling_khz;
    const std::int32_t bands = std::clamp(spec.band_count, 0, MAX_BANDS);
    const bool differentiator = spec.response_kind == RESPONSE_DIFFERENTIATOR;
    const double two_pi = 2.0 * pi;

    for (std::int32_t b = 1; b <= bands; ++b) {
        const float e1 = spec.edges[2 * b - 1];
        const float e2 = spec.edges[2 * b];
        const float v = spec.values[b];

        // About as many points as the response table has over the same width.
        std::int32_t npts = truncate_saturating(divide(e2 - e1, fs / 2.0f) * 500.0f);
        npts = std::clamp(npts, 2, BAND_POINTS_MAX);

        const float step = static_cast<float>(
            divide(static_cast<double>(2.0f * (e2 - e1)) * pi,
                   static_cast<double>(static_cast<float>(npts - 1) * fs)));
        float omega = static_cast<float>(
            divide(static_cast<double>(2.0f * e1) * pi, static_cast<double>(fs)));

        double& worst = result.band_deviation[b];
        worst = 0.0;
        for (std::int32_t k = 1; k <= npts; ++k) {
            const float amplitude =
                amplitude_response(omega, result.coefficients, spec.length, spec.response_kind);
            float error;
            if (differentiator) {
                // The slope times the frequency in kilohertz.
                const float target = static_cast<float>(
                    divide(static_cast<double>(omega), two_pi) * static_cast<double>(v) *
                    static_cast<double>(fs));
                error = divide(amplitude - target, target + RELATIVE_ERROR_GUARD);
            } else {
                error = amplitude - v;
            }
            omega = omega + step;

            // A response that is not a number must fail the band, not slip
            // past the comparison.
            if (!std::isfinite(error)) {
                worst = std::numeric_limits<double>::infinity();
            } else if (static_cast<double>(std::fabs(error)) > worst) {
                worst = static_cast<double>(std::fabs(error));
            }
        }
    }
}

}  // namespace pmfir
