#include "design/long/long_search.h"

#include <algorithm>
#include <cmath>

#include "design/long/long_fft.h"

namespace pmfir::longfir {

namespace {

constexpr std::int32_t MIN_DENSITY = 8;
constexpr std::int32_t MIN_GRID = 64;
constexpr std::int32_t CHUNK_SAMPLES = 4096;
// Golden-section steps of the refinement: the bracket of two grid steps
// shrinks to 1e-4 of one, which leaves the value of a peak within 1e-9 of
// itself.
constexpr std::int32_t GOLDEN_STEPS = 20;
constexpr double GOLDEN = 0.6180339887498949;
// Steps of the parabolic refinement, and the move (in grid steps) below
// which it has converged: the value is then within about 1e-12 of the peak.
constexpr std::int32_t PARABOLA_STEPS = 8;
constexpr double PARABOLA_TOLERANCE = 1e-6;
// Grid steps within which a refined peak is moved onto its bracket's end.
constexpr double SNAP = 1e-3;

// The equispaced barycentric weights of 12 nodes: (-1)^j C(11, j).
constexpr double STENCIL_WEIGHT[12] = {1, -11, 55, -165, 330, -462, 462, -330, 165, -55, 11, -1};
constexpr std::int32_t STENCIL_BEFORE = 5;

std::int32_t reflect(std::int32_t i, std::int32_t K) {
    if (i < 0) return -i;
    if (i > K) return 2 * K - i;
    return i;
}

double error_at(const SearchGrid& s, const Problem& p, const SearchBand& b, double pos) {
    const double f = pos / (2.0 * s.K);
    return weight_at(b, f) * (desired_at(b, f) - amplitude_factor(p.symmetry_case, f) * local_value(s.u, s.K, pos));
}

// The extremum of sign `sign` between grid positions lo and hi, better than
// (best_pos, best) or that one: golden-section search, for a peak next to a
// band edge (which may be the peak itself).
void refine_golden(const SearchGrid& s, const Problem& p, const SearchBand& b, double lo, double hi, double sign,
                   double& best_pos, double& best) {
    if (!(hi > lo)) return;
    double a = lo, z = hi;
    double c = z - GOLDEN * (z - a), d = a + GOLDEN * (z - a);
    double gc = sign * error_at(s, p, b, c), gd = sign * error_at(s, p, b, d);
    for (std::int32_t it = 0; it < GOLDEN_STEPS; ++it) {
        if (gc >= gd) {
            z = d;
            d = c;
            gd = gc;
            c = z - GOLDEN * (z - a);
            gc = sign * error_at(s, p, b, c);
        } else {
            a = c;
            c = d;
            gc = gd;
            d = a + GOLDEN * (z - a);
            gd = sign * error_at(s, p, b, d);
        }
    }
    double pos = gc >= gd ? c : d;
    const double g = gc >= gd ? gc : gd;
    // A peak at the bracket's end is that end: a point a hair from a band
    // edge at f = 0 or 1/2 would share the edge's abscissa.
    if (pos - lo < SNAP) pos = lo;
    if (hi - pos < SNAP) pos = hi;
    if (g > sign * best) {
        best_pos = pos;
        best = sign * g;
    }
}

// The same for a peak at an interior sample b between samples a and c
// (g = sign * E known at all three): successive parabolic interpolation,
// a few evaluations where golden section takes twenty.
void refine_parabolic(const SearchGrid& s, const Problem& p, const SearchBand& band, double a, double ga, double b,
                      double gb, double c, double gc, double sign, double& best_pos, double& best) {
    for (std::int32_t it = 0; it < PARABOLA_STEPS; ++it) {
        const double u = (b - a) * (gb - gc), w = (b - c) * (gb - ga);
        const double den = u - w;
        if (den == 0.0) break;
        const double v = b - 0.5 * ((b - a) * u - (b - c) * w) / den;
        if (!(v > a && v < c) || std::fabs(v - b) < PARABOLA_TOLERANCE) break;
        const double gv = sign * error_at(s, p, band, v);
        if (v < b) {
            if (gv > gb) {
                c = b, gc = gb, b = v, gb = gv;
            } else {
                a = v, ga = gv;
            }
        } else {
            if (gv > gb) {
                a = b, ga = gb, b = v, gb = gv;
            } else {
                c = v, gc = gv;
            }
        }
    }
    if (gb > sign * best) {
        best_pos = b;
        best = sign * gb;
    }
}

struct SearchJob {
    SearchGrid* s;
    const Problem* p;
};

void error_task(void* context, std::int32_t chunk) {
    const SearchJob& job = *static_cast<SearchJob*>(context);
    SearchGrid& s = *job.s;
    const std::int32_t begin = chunk * s.chunk_size;
    const std::int32_t end = std::min<std::int32_t>(begin + s.chunk_size, static_cast<std::int32_t>(s.f.size()));
    for (std::int32_t k = begin; k < end; ++k) {
        const std::int32_t g = s.grid[static_cast<std::size_t>(k)];
        const double P = g >= 0 ? s.u[static_cast<std::size_t>(g)] : local_value(s.u, s.K, s.f[k] * 2.0 * s.K);
        s.e[k] = s.wd[k] - s.wq[k] * P;
    }
}

// Whether sample k is a local extremum of its band's error (a maximum of a
// positive error, a minimum of a negative one; on a plateau the first of
// its samples).
bool is_extremum(const SearchGrid& s, std::int32_t k, std::int32_t first, std::int32_t last) {
    const double ek = s.e[k];
    if (ek == 0.0) return false;
    const double sign = ek > 0 ? 1.0 : -1.0;
    if (k > first && !(sign * ek > sign * s.e[k - 1])) return false;
    if (k < last && !(sign * ek >= sign * s.e[k + 1])) return false;
    return true;
}

void extrema_task(void* context, std::int32_t chunk) {
    const SearchJob& job = *static_cast<SearchJob*>(context);
    SearchGrid& s = *job.s;
    const Problem& p = *job.p;
    const auto bands = static_cast<std::int32_t>(p.bands.size());
    const std::int32_t begin = chunk * s.chunk_size;
    const std::int32_t end = std::min<std::int32_t>(begin + s.chunk_size, static_cast<std::int32_t>(s.f.size()));
    double* band_error = &s.chunk_band_error[static_cast<std::size_t>(chunk) * bands];
    for (std::int32_t b = 0; b < bands; ++b) band_error[b] = 0.0;
    double max_error = 0.0;
    std::int32_t count = 0;
    const double to_pos = 2.0 * s.K;
    for (std::int32_t k = begin; k < end; ++k) {
        const std::int32_t b = s.band[k];
        band_error[b] = std::max(band_error[b], std::fabs(s.e[k]) * s.inverse_w[k]);
        // A value that is not a number makes the maximum one too: no
        // comparison may pass over it.
        max_error = std::isnan(s.e[k]) ? s.e[k] : std::max(max_error, std::fabs(s.e[k]));
        if (std::isnan(max_error)) break;
        const std::int32_t first = s.band_begin[b];
        const std::int32_t last = s.band_begin[b + 1] - 1;
        if (!is_extremum(s, k, first, last)) continue;
        const SearchBand& band = p.bands[static_cast<std::size_t>(b)];
        const double sign = s.e[k] > 0 ? 1.0 : -1.0;
        double pos = s.f[k] * to_pos;
        double best = s.e[k];
        const double lo = k > first ? s.f[k - 1] * to_pos : pos;
        const double hi = k < last ? s.f[k + 1] * to_pos : pos;
        if (k > first && k < last) {
            refine_parabolic(s, p, band, lo, sign * s.e[k - 1], pos, sign * s.e[k], hi, sign * s.e[k + 1], sign, pos,
                             best);
        } else {
            refine_golden(s, p, band, lo, hi, sign, pos, best);
        }
        Candidate& c = s.found[static_cast<std::size_t>(begin + count++)];
        c.f = pos == s.f[k] * to_pos ? s.f[k] : pos / to_pos;
        c.e = best;
        c.band = b;
        max_error = std::max(max_error, std::fabs(best));
        band_error[b] = std::max(band_error[b], std::fabs(best) / weight_at(band, c.f));
    }
    s.found_count[chunk] = count;
    s.chunk_max[chunk] = std::isnan(max_error) ? INFINITY : max_error;
}

}  // namespace

std::int32_t search_density(std::int32_t requested) { return std::max(requested, MIN_DENSITY); }

double local_value(const std::vector<double>& u, std::int32_t K, double pos) {
    const auto base = static_cast<std::int32_t>(std::floor(pos)) - STENCIL_BEFORE;
    const double t = pos - base;
    if (t == STENCIL_BEFORE) return u[static_cast<std::size_t>(reflect(base + STENCIL_BEFORE, K))];
    double num = 0.0, den = 0.0;
    for (std::int32_t j = 0; j < 12; ++j) {
        const double q = STENCIL_WEIGHT[j] / (t - j);
        num += q * u[static_cast<std::size_t>(reflect(base + j, K))];
        den += q;
    }
    return num / den;
}

void make_search_grid(SearchGrid& s, const Problem& p, std::int32_t density) {
    s.K = std::max(MIN_GRID, power_of_two_at_least(static_cast<std::int64_t>(search_density(density)) * p.r));
    const double two_k = 2.0 * s.K;
    s.f.clear();
    s.grid.clear();
    s.band.clear();
    s.band_begin.assign(1, 0);
    for (std::size_t b = 0; b < p.bands.size(); ++b) {
        const SearchBand& band = p.bands[b];
        auto add = [&](double f, std::int32_t g) {
            s.f.push_back(f);
            s.grid.push_back(g);
            s.band.push_back(static_cast<std::int32_t>(b));
        };
        add(band.lower, -1);
        const auto i0 = static_cast<std::int32_t>(std::floor(band.lower * two_k)) + 1;
        const auto i1 = static_cast<std::int32_t>(std::ceil(band.upper * two_k)) - 1;
        for (std::int32_t i = i0; i <= i1; ++i) {
            const double f = i / two_k;
            if (f > band.lower && f < band.upper) add(f, i);
        }
        add(band.upper, -1);
        s.band_begin.push_back(static_cast<std::int32_t>(s.f.size()));
    }
    const std::size_t n = s.f.size();
    s.wd.resize(n);
    s.wq.resize(n);
    s.inverse_w.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const SearchBand& band = p.bands[static_cast<std::size_t>(s.band[k])];
        const double w = weight_at(band, s.f[k]);
        s.wd[k] = w * desired_at(band, s.f[k]);
        s.wq[k] = w * amplitude_factor(p.symmetry_case, s.f[k]);
        s.inverse_w[k] = 1.0 / w;
    }
    s.u.assign(static_cast<std::size_t>(s.K) + 1, 0.0);
    s.e.assign(n, 0.0);
    s.chunk_size = CHUNK_SAMPLES;
    s.chunks = static_cast<std::int32_t>((n + CHUNK_SAMPLES - 1) / CHUNK_SAMPLES);
    s.found.assign(n, Candidate{});
    s.found_count.assign(static_cast<std::size_t>(s.chunks), 0);
    s.chunk_max.assign(static_cast<std::size_t>(s.chunks), 0.0);
    s.chunk_band_error.assign(static_cast<std::size_t>(s.chunks) * p.bands.size(), 0.0);
    s.candidates.assign(n, Candidate{});
    s.band_errors.assign(p.bands.size(), 0.0);
}

void search_extrema(SearchGrid& s, const Problem& p, Workers* workers) {
    SearchJob job{&s, &p};
    if (workers != nullptr) {
        run_tasks(*workers, error_task, &job, s.chunks);
        run_tasks(*workers, extrema_task, &job, s.chunks);
    } else {
        for (std::int32_t c = 0; c < s.chunks; ++c) error_task(&job, c);
        for (std::int32_t c = 0; c < s.chunks; ++c) extrema_task(&job, c);
    }
    const std::size_t bands = p.bands.size();
    std::int32_t count = 0;
    s.max_error = 0.0;
    for (std::size_t b = 0; b < bands; ++b) s.band_errors[b] = 0.0;
    for (std::int32_t c = 0; c < s.chunks; ++c) {
        const std::int32_t begin = c * s.chunk_size;
        for (std::int32_t i = 0; i < s.found_count[c]; ++i) s.candidates[count++] = s.found[begin + i];
        s.max_error = std::max(s.max_error, s.chunk_max[c]);
        for (std::size_t b = 0; b < bands; ++b) {
            s.band_errors[b] = std::max(s.band_errors[b], s.chunk_band_error[c * bands + b]);
        }
    }
    s.candidate_count = count;
}

}  // namespace pmfir::longfir
