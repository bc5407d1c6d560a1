#include "design/long/long_equilibrium.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pmfir::longfir {

namespace {

// Midpoint samples of the band angle per band or gap: the integrands are
// smooth in it (the square roots of the interval's own edges cancel), so
// the rule converges fast; the positions need a few digits.
constexpr std::int32_t ANGLE_SAMPLES = 512;

struct Interval {
    double alpha = 0, beta = 0;  // in x, alpha < beta
    double x_at(double theta) const { return 0.5 * (alpha + beta) + 0.5 * (beta - alpha) * std::cos(theta); }
};

// The bands (and between them the gaps) in x, band b at [cos 2 pi upper,
// cos 2 pi lower].
std::vector<Interval> band_intervals(const Problem& p) {
    std::vector<Interval> out;
    for (const SearchBand& b : p.bands) {
        out.push_back({std::cos(2.0 * std::numbers::pi * b.upper), std::cos(2.0 * std::numbers::pi * b.lower)});
    }
    return out;
}

// sqrt(|R(x)|) without the two edges of the interval x lies in: the edges
// of every band, skipping the `skip_a` and `skip_b` ones.
double rest_root(const std::vector<Interval>& bands, double x, const double* skip_a, const double* skip_b) {
    double product = 1.0;
    for (const Interval& b : bands) {
        for (const double* e : {&b.alpha, &b.beta}) {
            if (e != skip_a && e != skip_b) product *= std::fabs(x - *e);
        }
    }
    return std::sqrt(product);
}

// Chebyshev polynomials T_0..T_n at x.
void chebyshev_values(double x, std::int32_t n, std::vector<double>& t) {
    t.assign(static_cast<std::size_t>(n) + 1, 1.0);
    if (n >= 1) t[1] = x;
    for (std::int32_t i = 2; i <= n; ++i) t[i] = 2.0 * x * t[i - 1] - t[i - 2];
}

double series_at(const std::vector<double>& beta, double x, std::vector<double>& t) {
    chebyshev_values(x, static_cast<std::int32_t>(beta.size()) - 1, t);
    double s = 0.0;
    for (std::size_t i = 0; i < beta.size(); ++i) s += beta[i] * t[i];
    return s;
}

// Solves a x = y in place by elimination with partial pivoting; false where
// it is singular.
bool solve(std::vector<double>& a, std::vector<double>& y, std::int32_t n) {
    for (std::int32_t c = 0; c < n; ++c) {
        std::int32_t pivot = c;
        for (std::int32_t i = c + 1; i < n; ++i) {
            if (std::fabs(a[i * n + c]) > std::fabs(a[pivot * n + c])) pivot = i;
        }
        if (!(std::fabs(a[pivot * n + c]) > 0.0)) return false;
        if (pivot != c) {
            for (std::int32_t j = 0; j < n; ++j) std::swap(a[c * n + j], a[pivot * n + j]);
            std::swap(y[c], y[pivot]);
        }
        for (std::int32_t i = c + 1; i < n; ++i) {
            const double m = a[i * n + c] / a[c * n + c];
            for (std::int32_t j = c; j < n; ++j) a[i * n + j] -= m * a[c * n + j];
            y[i] -= m * y[c];
        }
    }
    for (std::int32_t c = n - 1; c >= 0; --c) {
        for (std::int32_t j = c + 1; j < n; ++j) y[c] -= a[c * n + j] * y[j];
        y[c] /= a[c * n + c];
    }
    return true;
}

// The Chebyshev coefficients of p (the last 1): every gap's measure 0.
bool gap_polynomial(const std::vector<Interval>& bands, std::vector<double>& beta) {
    const auto n = static_cast<std::int32_t>(bands.size()) - 1;  // gaps, and p's degree
    beta.assign(static_cast<std::size_t>(n) + 1, 0.0);
    beta[static_cast<std::size_t>(n)] = 1.0;
    if (n == 0) return true;
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0), y(static_cast<std::size_t>(n), 0.0), t;
    for (std::int32_t m = 0; m < n; ++m) {
        // Gap m lies between band m's upper edge (alpha) and band m+1's lower (beta).
        const Interval gap{bands[m + 1].beta, bands[m].alpha};
        for (std::int32_t j = 0; j < ANGLE_SAMPLES; ++j) {
            const double x = gap.x_at(std::numbers::pi * (j + 0.5) / ANGLE_SAMPLES);
            const double w = 1.0 / rest_root(bands, x, &bands[m + 1].beta, &bands[m].alpha);
            chebyshev_values(x, n, t);
            for (std::int32_t i = 0; i < n; ++i) a[m * n + i] += w * t[i];
            y[m] -= w * t[n];
        }
    }
    if (!solve(a, y, n)) return false;
    for (std::int32_t i = 0; i < n; ++i) beta[i] = y[i];
    return std::all_of(beta.begin(), beta.end(), [](double v) { return std::isfinite(v); });
}

// Band by band, the density's running integral over the band angle.
std::vector<BandMeasure> tabulate(const std::vector<Interval>& bands, const std::vector<double>* beta) {
    std::vector<BandMeasure> out(bands.size());
    std::vector<double> t;
    double total = 0.0;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        std::vector<double>& c = out[b].cumulative;
        c.assign(ANGLE_SAMPLES + 1, 0.0);
        for (std::int32_t j = 0; j < ANGLE_SAMPLES; ++j) {
            // theta = 0 at the band's lower edge in f, its largest x.
            const double x = bands[b].x_at(std::numbers::pi * (j + 0.5) / ANGLE_SAMPLES);
            const double density = beta == nullptr ? 1.0
                                                   : std::fabs(series_at(*beta, x, t)) /
                                                         rest_root(bands, x, &bands[b].alpha, &bands[b].beta);
            c[j + 1] = c[j] + density;
        }
        out[b].mass = c.back();
        total += c.back();
        for (double& v : c) v /= c.back();
    }
    for (BandMeasure& m : out) m.mass /= total;
    return out;
}

bool usable(const std::vector<BandMeasure>& measure) {
    return std::all_of(measure.begin(), measure.end(), [](const BandMeasure& m) {
        return std::isfinite(m.mass) && m.mass > 0.0 &&
               std::all_of(m.cumulative.begin(), m.cumulative.end(), [](double v) { return std::isfinite(v); });
    });
}

}  // namespace

std::vector<BandMeasure> equilibrium_measure(const Problem& p) {
    const std::vector<Interval> bands = band_intervals(p);
    std::vector<double> beta;
    if (gap_polynomial(bands, beta)) {
        std::vector<BandMeasure> measure = tabulate(bands, &beta);
        if (usable(measure)) return measure;
    }
    // Bands too many or too close for the system: each band by the arc sine
    // density, by its share of the width in frequency.
    std::vector<BandMeasure> measure = tabulate(bands, nullptr);
    double total = 0.0;
    for (const SearchBand& b : p.bands) total += b.upper - b.lower;
    for (std::size_t b = 0; b < measure.size(); ++b) measure[b].mass = (p.bands[b].upper - p.bands[b].lower) / total;
    return measure;
}

double angle_at_share(const BandMeasure& m, double q) {
    const std::vector<double>& c = m.cumulative;
    if (q <= 0.0) return 0.0;
    if (q >= 1.0) return std::numbers::pi;
    const auto above = std::upper_bound(c.begin(), c.end(), q);
    const auto j = static_cast<std::int32_t>(above - c.begin()) - 1;
    const double w = (q - c[j]) / (c[j + 1] - c[j]);
    return std::numbers::pi * (j + w) / (static_cast<double>(c.size()) - 1.0);
}

}  // namespace pmfir::longfir
