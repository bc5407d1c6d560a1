#include "design/response.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "design/lanes.h"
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

// The loops over many points, four at a time where the vector unit allows;
// each lane does the scalar arithmetic of its point.
#if defined(PMFIR_VECTOR_TYPES)
Floats load(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void store(float* p, Floats v) { std::memcpy(p, &v, sizeof v); }
constexpr std::size_t LANES = 4;
#else
constexpr std::size_t LANES = 1;
#endif

// theta(p) = omega(p) * phi.
void scaled(const float* omega, float phi, float* theta, std::size_t count) {
    std::size_t p = 0;
#if defined(PMFIR_VECTOR_TYPES)
    for (; p + LANES <= count; p += LANES) store(theta + p, load(omega + p) * phi);
#endif
    for (; p < count; ++p) theta[p] = omega[p] * phi;
}

// sum(p) = sum(p) + hk * b(p) * 2.
void accumulate(float* sum, float hk, const float* b, std::size_t count) {
    std::size_t p = 0;
#if defined(PMFIR_VECTOR_TYPES)
    for (; p + LANES <= count; p += LANES) store(sum + p, load(sum + p) + hk * load(b + p) * 2.0f);
#endif
    for (; p < count; ++p) sum[p] = sum[p] + hk * b[p] * 2.0f;
}

// basis() of theta(0..count-1), several at a time.
void basis_many(const float* theta, float* out, std::size_t count, bool antisymmetric) {
    if (antisymmetric) {
        single_sin_many(theta, out, count);
        for (std::size_t p = 0; p < count; ++p) out[p] = -out[p];
    } else {
        single_cos_many(theta, out, count);
    }
}

// The sum of amplitude_response for the coefficients h(1..n) of one kind.
struct Series {
    const std::array<float, LENGTH_MAX + 1>& h;
    std::int32_t n;
    bool antisymmetric;
    bool odd;
    std::int32_t mid;    // the centre tap, or the first of the second half
    std::int32_t terms;  // n - mid

    Series(const std::array<float, LENGTH_MAX + 1>& coefficients, std::int32_t length, std::int32_t kind)
        : h(coefficients), n(std::min(length, LENGTH_MAX)) {
        antisymmetric = antisymmetric_kind(kind);
        odd = n % 2 == 1;
        mid = (n + 2) / 2;
        terms = n - mid;
    }

    float phase(std::int32_t k) const { return odd ? static_cast<float>(k) : static_cast<float>(k) + 0.5f; }
};

// The points measured at once in a band.
constexpr std::size_t CHUNK = 512;

// |A(omega(p))| for p = 0..count-1 (count <= CHUNK) into out, each as
// amplitude_response gives it: the terms of all points are taken together,
// and every point's sum in the order of its terms.
void amplitudes(const Series& s, const float* omega, std::size_t count, float* out) {
    std::array<float, CHUNK> theta{};
    std::array<float, CHUNK> b{};
    std::array<float, CHUNK> sum{};
    if (s.odd) {
        sum.fill(s.h[s.mid]);
    } else {
        for (std::size_t p = 0; p < count; ++p) theta[p] = omega[p] / 2.0f;
        basis_many(theta.data(), b.data(), count, s.antisymmetric);
        for (std::size_t p = 0; p < count; ++p) sum[p] = s.h[s.mid] * b[p] * 2.0f;
    }
    for (std::int32_t k = 1; k <= s.terms; ++k) {
        const float phi = s.phase(k);
        scaled(omega, phi, theta.data(), count);
        basis_many(theta.data(), b.data(), count, s.antisymmetric);
        accumulate(sum.data(), s.h[s.mid + k], b.data(), count);
    }
    for (std::size_t p = 0; p < count; ++p) out[p] = std::fabs(sum[p]);
}

// The response table's magnitudes at omega(p) = p*pi/500, p = 0..500. Since
// omega(2m) is exactly 2*omega(m), the angle of term k at point 2m is exactly
// that of term 2k at point m: for odd lengths (whole phases) half of the
// basis values of the lower terms are those of higher terms, computed first.
void table_amplitudes(const Series& s, const std::array<float, RESPONSE_POINTS>& omega,
                      std::array<float, RESPONSE_POINTS>& out) {
    constexpr std::size_t points = RESPONSE_POINTS;
    if (s.n < 1) {
        out.fill(0.0f);
        return;
    }
    if (!s.odd) {
        amplitudes(s, omega.data(), points, out.data());
        return;
    }
    // basis(k, p) at (k-1)*points + p, terms from the highest down.
    std::vector<float> values(static_cast<std::size_t>(s.terms) * points);
    std::array<float, points> theta{};
    std::array<float, points> b{};
    for (std::int32_t k = s.terms; k >= 1; --k) {
        float* row = &values[static_cast<std::size_t>(k - 1) * points];
        const float phi = s.phase(k);
        if (2 * k > s.terms) {
            scaled(omega.data(), phi, theta.data(), points);
            basis_many(theta.data(), row, points, s.antisymmetric);
            continue;
        }
        const float* twice = &values[static_cast<std::size_t>(2 * k - 1) * points];
        std::size_t odd_points = 0;
        for (std::size_t p = 1; p < points; p += 2) theta[odd_points++] = omega[p] * phi;
        basis_many(theta.data(), b.data(), odd_points, s.antisymmetric);
        for (std::size_t p = 0; p < points; p += 2) row[p] = twice[p / 2];
        for (std::size_t p = 1, q = 0; p < points; p += 2) row[p] = b[q++];
    }
    std::array<float, points> sum;
    sum.fill(s.h[s.mid]);
    for (std::int32_t k = 1; k <= s.terms; ++k) {
        const float* row = &values[static_cast<std::size_t>(k - 1) * points];
        accumulate(sum.data(), s.h[s.mid + k], row, points);
    }
    for (std::size_t p = 0; p < points; ++p) out[p] = std::fabs(sum[p]);
}

}  // namespace

float amplitude_response(float omega, const std::array<float, LENGTH_MAX + 1>& h, std::int32_t n,
                         std::int32_t kind) {
    if (n < 1) return 0.0f;
    const Series s(h, n, kind);
    float sum = s.odd ? h[s.mid] : h[s.mid] * basis(omega / 2.0f, s.antisymmetric) * 2.0f;
    for (std::int32_t k = 1; k <= s.terms; ++k) {
        const float theta = omega * s.phase(k);
        sum = sum + h[s.mid + k] * basis(theta, s.antisymmetric) * 2.0f;
    }
    return std::fabs(sum);
}

void evaluate_response_table(const FilterSpec& spec, DesignResult& result, double pi) {
    std::array<float, RESPONSE_POINTS> omega;
    for (std::size_t p = 0; p < RESPONSE_POINTS; ++p) {
        omega[p] = static_cast<float>(static_cast<double>(p) * pi / 500.0);
    }
    std::array<float, RESPONSE_POINTS> magnitude;
    table_amplitudes(Series(result.coefficients, spec.length, spec.response_kind), omega, magnitude);
    for (std::int32_t i = 1; i <= RESPONSE_POINTS; ++i) {
        result.magnitude[i] = magnitude[static_cast<std::size_t>(i - 1)];
        // NaN stays NaN here: the comparison below is false for it.
        const float floored = result.magnitude[i] < MAGNITUDE_FLOOR ? MAGNITUDE_FLOOR : result.magnitude[i];
        result.magnitude_db[i] = 20.0f * single_log10(floored);
    }
}

void measure_band_deviation(const FilterSpec& spec, DesignResult& result, double pi) {
    const float fs = spec.sampling_khz;
    const std::int32_t bands = std::clamp(spec.band_count, 0, MAX_BANDS);
    const bool differentiator = spec.response_kind == RESPONSE_DIFFERENTIATOR;
    const double two_pi = 2.0 * pi;
    const Series series(result.coefficients, spec.length, spec.response_kind);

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
        std::array<float, CHUNK> at;
        std::array<float, CHUNK> amplitude;
        for (std::int32_t done = 0; done < npts;) {
            const auto count = static_cast<std::size_t>(std::min<std::int32_t>(npts - done, CHUNK));
            for (std::size_t p = 0; p < count; ++p) {
                at[p] = omega;
                omega = omega + step;
            }
            if (series.n < 1) {
                amplitude.fill(0.0f);
            } else {
                amplitudes(series, at.data(), count, amplitude.data());
            }
            for (std::size_t p = 0; p < count; ++p) {
                float error;
                if (differentiator) {
                    // The slope times the frequency in kilohertz.
                    const float target = static_cast<float>(
                        divide(static_cast<double>(at[p]), two_pi) * static_cast<double>(v) *
                        static_cast<double>(fs));
                    error = divide(amplitude[p] - target, target + RELATIVE_ERROR_GUARD);
                } else {
                    error = amplitude[p] - v;
                }
                // A response that is not a number must fail the band, not
                // slip past the comparison.
                if (!std::isfinite(error)) {
                    worst = std::numeric_limits<double>::infinity();
                } else if (static_cast<double>(std::fabs(error)) > worst) {
                    worst = static_cast<double>(std::fabs(error));
                }
            }
            done += static_cast<std::int32_t>(count);
        }
    }
}

}  // namespace pmfir
