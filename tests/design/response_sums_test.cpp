// The response's sums bit for bit: the amplitude at one frequency, the
// 501-point table and the band measurement against the single-precision
// evaluation of the rules written out here term by term (one point at a
// time, every product and sum rounded to single), for every length and
// kind. The fast paths (terms of many points at once, the table's reuse of
// the basis values of doubled angles) must give the very same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>

#include "design/response.h"
#include "design/single_math.h"

namespace pmfir {
namespace {

constexpr double PI = std::numbers::pi;

using Coefficients = std::array<float, LENGTH_MAX + 1>;

// |A(omega)| in single precision: for odd N the sum starts at h(mid), for
// even N at h(mid) c(omega / 2) 2; then h(mid + k) c(omega phi) 2 is added
// for k = 1 .. N - mid, phi = k (odd N) or k + 0.5 (even N); c is cos for
// kind 1 and -sin for kinds 2 and 3.
float expected_amplitude(float omega, const Coefficients& h, int n, int kind) {
    const bool antisymmetric = kind != 1;
    const auto c = [antisymmetric](float theta) { return antisymmetric ? -single_sin(theta) : single_cos(theta); };
    const bool odd = n % 2 == 1;
    const int mid = (n + 2) / 2;
    float sum;
    if (odd) {
        sum = h[static_cast<std::size_t>(mid)];
    } else {
        const float half = omega / 2.0f;
        const float term = h[static_cast<std::size_t>(mid)] * c(half);
        sum = term * 2.0f;
    }
    for (int k = 1; k <= n - mid; ++k) {
        const float phi = odd ? static_cast<float>(k) : static_cast<float>(k) + 0.5f;
        const float theta = omega * phi;
        const float product = h[static_cast<std::size_t>(mid + k)] * c(theta);
        const float term = product * 2.0f;
        sum = sum + term;
    }
    return std::fabs(sum);
}

// The worst |error| of a band over npts points from 2 e1 pi / fs in steps
// of 2 (e2 - e1) pi / ((npts - 1) fs), the angle summed in single precision.
double expected_deviation(const FilterSpec& spec, const Coefficients& h, int b) {
    const float e1 = spec.edges[static_cast<std::size_t>(2 * b - 1)];
    const float e2 = spec.edges[static_cast<std::size_t>(2 * b)];
    const float fs = spec.sampling_khz;
    const float v = spec.values[static_cast<std::size_t>(b)];
    const float width = (e2 - e1) / (fs / 2.0f);
    const int npts = std::max(2, static_cast<int>(width * 500.0f));
    const float twice_width = 2.0f * (e2 - e1);
    const float points_fs = static_cast<float>(npts - 1) * fs;
    const float step = static_cast<float>(static_cast<double>(twice_width) * PI / static_cast<double>(points_fs));
    const float twice_e1 = 2.0f * e1;
    float omega = static_cast<float>(static_cast<double>(twice_e1) * PI / static_cast<double>(fs));
    double worst = 0.0;
    for (int k = 1; k <= npts; ++k) {
        const float a = expected_amplitude(omega, h, spec.length, spec.response_kind);
        float error;
        if (spec.response_kind == RESPONSE_DIFFERENTIATOR) {
            const float target =
                static_cast<float>(static_cast<double>(omega) / (2.0 * PI) * static_cast<double>(v) *
                                   static_cast<double>(fs));
            const float guarded = target + RELATIVE_ERROR_GUARD;
            error = (a - target) / guarded;
        } else {
            error = a - v;
        }
        omega = omega + step;
        if (static_cast<double>(std::fabs(error)) > worst) worst = static_cast<double>(std::fabs(error));
    }
    return worst;
}

std::uint32_t bits(float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

std::uint64_t bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Random coefficients in -1 .. 1 for N taps, and three bands at 10 kHz
// (one from 0 kHz, one ending at the Nyquist frequency).
FilterSpec random_filter(int n, int kind, std::mt19937& rng, Coefficients& h) {
    std::uniform_real_distribution<float> tap(-1.0f, 1.0f);
    h.fill(0.0f);
    for (int i = 1; i <= n; ++i) h[static_cast<std::size_t>(i)] = tap(rng);
    FilterSpec spec;
    spec.length = n;
    spec.response_kind = kind;
    spec.sampling_khz = 10.0f;
    spec.nyquist_khz = 5.0f;
    spec.band_count = 3;
    spec.edge_count = 6;
    const float edges[] = {0.0f, 1.1f, 1.7f, 2.9f, 3.3f, 5.0f};
    for (int i = 0; i < 6; ++i) spec.edges[static_cast<std::size_t>(i + 1)] = edges[i];
    const float values[] = {1.0f, 0.0f, 0.5f};
    for (int b = 0; b < 3; ++b) spec.values[static_cast<std::size_t>(b + 1)] = values[b];
    return spec;
}

TEST(ResponseSums, EqualTheTermByTermSingleSumsBitForBit) {
    std::mt19937 rng(21);
    int compared = 0;
    for (int kind = 1; kind <= 3; ++kind) {
        for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 30, 31, 64, 65, 127, 128, 129, 130}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", " + std::to_string(n) + " taps");
            Coefficients h;
            const FilterSpec spec = random_filter(n, kind, rng, h);
            DesignResult result;
            result.coefficients = h;

            evaluate_response_table(spec, result, PI);
            int table_mismatches = 0, single_mismatches = 0;
            for (int i = 1; i <= RESPONSE_POINTS; ++i) {
                const float omega = static_cast<float>(static_cast<double>(i - 1) * PI / 500.0);
                const float expected = expected_amplitude(omega, h, n, kind);
                table_mismatches += bits(result.magnitude[static_cast<std::size_t>(i)]) != bits(expected);
                single_mismatches += bits(amplitude_response(omega, h, n, kind)) != bits(expected);
                ++compared;
            }
            EXPECT_EQ(table_mismatches, 0);
            EXPECT_EQ(single_mismatches, 0);

            measure_band_deviation(spec, result, PI);
            for (int b = 1; b <= spec.band_count; ++b)
                EXPECT_EQ(bits(result.band_deviation[static_cast<std::size_t>(b)]), bits(expected_deviation(spec, h, b)))
                    << "band " << b << ": " << result.band_deviation[static_cast<std::size_t>(b)] << " against "
                    << expected_deviation(spec, h, b);
        }
    }
    EXPECT_EQ(compared, 3 * 19 * RESPONSE_POINTS);
}

}  // namespace
}  // namespace pmfir
