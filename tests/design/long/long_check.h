// An independent check of a long design: the amplitude of the returned
// taps evaluated on a fine grid of the whole frequency axis (an FFT of at
// least 64 N points, written here) and exactly at the band edges, the
// weighted error's local extrema there, and the two figures of the
// alternation theorem: how many extrema of alternating sign reach the
// largest error within 0.1 %, and the peak ratio (a well resolved peak
// taken at the vertex of the parabola through its three grid values, a sharp
// one found by evaluating the amplitude directly between its neighbours), the largest error over the
// largest level that r+1 alternating extrema all reach. A filter whose
// alternations are at least r+1 at ratio 1 is the optimum; at ratio q its
// error is within the factor q of the optimum's.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "design/grid.h"
#include "design/long/long_design.h"

namespace pmfir::longfir::check {

struct Figures {
    std::int32_t terms = 0;        // r
    std::int32_t alternations = 0; // at 1/1.001 of the largest error
    double peak_ratio = INFINITY;
    double max_error = 0;
    std::vector<double> band_errors;  // max |D - A| by band
};

inline std::int32_t terms_for(std::int32_t n, LongKind kind) {
    if (kind == LongKind::Gains && n % 2 == 1) return (n - 1) / 2 + 1;
    return n / 2;
}

// In place, length a power of two: X(k) = sum x(j) e^(-2 pi i jk/n).
inline void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        for (std::size_t k = 0; k < len / 2; ++k) {
            const double ang = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(len);
            const std::complex<double> w(std::cos(ang), std::sin(ang));
            for (std::size_t s = 0; s < n; s += len) {
                const std::complex<double> u = a[s + k], v = a[s + k + len / 2] * w;
                a[s + k] = u + v;
                a[s + k + len / 2] = u - v;
            }
        }
    }
}

// The amplitude at f: sum h(m) cos(w (m - c)) for a symmetric filter,
// sum h(m) sin(w (m - c)) for an antisymmetric one (h(c + n) = -h(c - n) >= 0
// for a positive amplitude), c the centre.
inline double amplitude(const std::vector<double>& h, bool antisymmetric, double f) {
    const double c = (static_cast<double>(h.size()) - 1.0) / 2.0;
    double s = 0.0;
    for (std::size_t m = 0; m < h.size(); ++m) {
        const double a = 2.0 * std::numbers::pi * f * (static_cast<double>(m) - c);
        s += h[m] * (antisymmetric ? std::sin(a) : std::cos(a));
    }
    return s;
}

inline double desired(const LongSpec& s, const LongBand& b, double f) {
    return s.kind == LongKind::Differentiator ? b.value * f : b.value;
}

inline double weight(const LongSpec& s, const LongBand& b, double f) {
    const bool relative = s.kind == LongKind::Differentiator && b.value >= static_cast<double>(SLOPE_THRESHOLD);
    return relative ? b.weight / f : b.weight;
}

// The search edges: the zeros of the amplitude the case forces are left out
// by the engine's clearance.
inline void edges_of(const LongSpec& s, const LongBand& b, double& lo, double& hi) {
    const bool anti = s.kind != LongKind::Gains;
    const bool odd = s.length % 2 == 1;
    lo = anti ? std::max(b.lower, LONG_ZERO_CLEARANCE) : b.lower;
    hi = (anti == odd) ? std::min(b.upper, 0.5 - LONG_ZERO_CLEARANCE) : b.upper;
}

struct Extremum {
    double f, e;
};

// The largest t at which `count(t)` alternating extrema reach t.
inline std::int32_t alternations_at(const std::vector<Extremum>& x, double t) {
    std::int32_t count = 0;
    int last = 0;
    for (const Extremum& p : x) {
        if (std::fabs(p.e) < t) continue;
        const int sign = p.e > 0 ? 1 : -1;
        if (sign != last) ++count;
        last = sign;
    }
    return count;
}

inline Figures check_design(const LongSpec& spec, const std::vector<double>& h) {
    Figures out;
    out.terms = terms_for(spec.length, spec.kind);
    const bool anti = spec.kind != LongKind::Gains;
    const auto n = static_cast<std::int64_t>(h.size());
    std::size_t m = 1;
    while (static_cast<std::int64_t>(m) < 64 * n) m <<= 1;
    std::vector<std::complex<double>> a(m, 0.0);
    for (std::int64_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = h[static_cast<std::size_t>(i)];
    fft(a);
    const double c = (static_cast<double>(n) - 1.0) / 2.0;
    std::vector<Extremum> extrema;
    out.band_errors.assign(spec.bands.size(), 0.0);
    for (std::size_t bi = 0; bi < spec.bands.size(); ++bi) {
        const LongBand& b = spec.bands[bi];
        const LongBand& b_band = b;
        double lo = 0, hi = 0;
        edges_of(spec, b, lo, hi);
        std::vector<Extremum> e;
        auto add = [&](double f, double amp) {
            const double err = desired(spec, b, f) - amp;
            e.push_back({f, weight(spec, b, f) * err});
            out.band_errors[bi] = std::max(out.band_errors[bi], std::fabs(err));
        };
        add(lo, amplitude(h, anti, lo));
        const auto k0 = static_cast<std::size_t>(std::floor(lo * static_cast<double>(m))) + 1;
        for (std::size_t k = k0; static_cast<double>(k) < hi * static_cast<double>(m); ++k) {
            const double f = static_cast<double>(k) / static_cast<double>(m);
            const std::complex<double> s = a[k] * std::polar(1.0, 2.0 * std::numbers::pi * f * c);
            add(f, anti ? -s.imag() : s.real());
        }
        add(hi, amplitude(h, anti, hi));
        for (std::size_t i = 0; i < e.size(); ++i) {
            const double s = e[i].e > 0 ? 1.0 : -1.0;
            const bool left = i == 0 || s * e[i].e > s * e[i - 1].e;
            const bool right = i + 1 == e.size() || s * e[i].e >= s * e[i + 1].e;
            if (e[i].e == 0.0 || !left || !right) continue;
            Extremum peak = e[i];
            if (i > 0 && i + 1 < e.size()) {
                const double a = e[i - 1].e, b = e[i].e, z = e[i + 1].e;
                const double curve = a - 2.0 * b + z;
                const bool resolved = std::fabs(a - b) < 0.01 * std::fabs(b) && std::fabs(z - b) < 0.01 * std::fabs(b);
                if (resolved && i >= 2 && i + 2 < e.size() && curve != 0.0) {
                    // A well resolved peak between grid points (not next to
                    // an edge, whose spacing differs): the vertex of the
                    // parabola through the three values.
                    const double offset = 0.5 * (a - z) / curve;
                    if (std::fabs(offset) <= 0.5) peak.e = b - 0.25 * (a - z) * offset;
                } else {
                    // A sharp one: golden-section search on the amplitude
                    // evaluated directly.
                    auto err = [&](double f) {
                        return s * weight(spec, b_band, f) * (desired(spec, b_band, f) - amplitude(h, anti, f));
                    };
                    double lo_f = e[i - 1].f, hi_f = e[i + 1].f;
                    const double g = 0.6180339887498949;
                    double c1 = hi_f - g * (hi_f - lo_f), c2 = lo_f + g * (hi_f - lo_f);
                    double v1 = err(c1), v2 = err(c2);
                    for (int it = 0; it < 30; ++it) {
                        if (v1 >= v2) {
                            hi_f = c2; c2 = c1; v2 = v1; c1 = hi_f - g * (hi_f - lo_f); v1 = err(c1);
                        } else {
                            lo_f = c1; c1 = c2; v1 = v2; c2 = lo_f + g * (hi_f - lo_f); v2 = err(c2);
                        }
                    }
                    peak.e = s * std::max({v1, v2, s * b});
                }
            }
            out.max_error = std::max(out.max_error, std::fabs(peak.e));
            extrema.push_back(peak);
        }
        for (const Extremum& p : e) out.max_error = std::max(out.max_error, std::fabs(p.e));
    }
    out.alternations = alternations_at(extrema, out.max_error / 1.001);
    std::vector<double> levels;
    for (const Extremum& p : extrema) levels.push_back(std::fabs(p.e));
    std::sort(levels.begin(), levels.end());
    // alternations_at falls as t rises: the largest level with r+1.
    std::size_t lo = 0, hi = levels.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (alternations_at(extrema, levels[mid]) >= out.terms + 1) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo > 0) out.peak_ratio = out.max_error / levels[lo - 1];
    return out;
}

// A lowpass of pass edge `pass`, transition `width`, weights 1 and `stop_weight`.
inline LongSpec lowpass(std::int32_t n, double pass, double width, double stop_weight = 10.0) {
    LongSpec s;
    s.length = n;
    s.bands = {{0.0, pass, 1.0, 1.0}, {pass + width, 0.5, 0.0, stop_weight}};
    return s;
}

// The usual length estimate solved for the transition width: ripples d1, d2.
inline double width_for(std::int32_t n, double d1, double d2) {
    return (-20.0 * std::log10(std::sqrt(d1 * d2)) - 13.0) / (14.6 * (n - 1));
}

}  // namespace pmfir::longfir::check
