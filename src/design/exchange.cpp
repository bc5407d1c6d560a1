#include "design/exchange.h"

#include <algorithm>
#include <cmath>

namespace pmfir {

float barycentric_weight(const std::vector<double>& x, std::int32_t i, std::int32_t n, std::int32_t s) {
    const double q = x[i];
    double d = 1.0;
    for (std::int32_t m = 1; m <= s; ++m) {
        for (std::int32_t l = m; l <= n; l += s) {
            if (l != i) d = 2.0 * d * (q - x[l]);
        }
    }
    return static_cast<float>(1.0 / d);
}

float lagrange_interpolate(const ReferenceSet& ref, double xi, std::int32_t n) {
    double numerator = 0.0;
    double denominator = 0.0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const double t = ref.gamma[i] / (xi - ref.x[i]);
        numerator += t * ref.y[i];
        denominator += t;
    }
    return static_cast<float>(numerator / denominator);
}

float lagrange_interpolate(const DenseGrid& grid, const ReferenceSet& ref, std::int32_t l, std::int32_t n) {
    return lagrange_interpolate(ref, std::cos(grid.two_pi * static_cast<double>(grid.f[l])), n);
}

namespace {

#if defined(__GNUC__)
// Two doubles in one register of the vector unit; arithmetic on them is the
// scalar arithmetic, lane by lane.
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
typedef long long PairMask __attribute__((vector_size(2 * sizeof(long long))));
#endif

}  // namespace

// All barycentric weights of points 1..n, eight at a time: each weight's
// product is formed in exactly the order barycentric_weight uses, the eight
// products merely run side by side (in four register pairs, written out so
// that they stay in registers).
void barycentric_weights(const std::vector<double>& x, std::int32_t n, std::int32_t s,
                         std::vector<double>& gamma) {
    std::int32_t i0 = 1;
#if defined(__GNUC__)
    constexpr std::int32_t LANES = 8;
    for (; i0 + LANES - 1 <= n; i0 += LANES) {
        const Pair q0 = {x[i0], x[i0 + 1]};
        const Pair q1 = {x[i0 + 2], x[i0 + 3]};
        const Pair q2 = {x[i0 + 4], x[i0 + 5]};
        const Pair q3 = {x[i0 + 6], x[i0 + 7]};
        const PairMask n0 = {i0, i0 + 1};
        const PairMask n1 = {i0 + 2, i0 + 3};
        const PairMask n2 = {i0 + 4, i0 + 5};
        const PairMask n3 = {i0 + 6, i0 + 7};
        Pair d0 = {1.0, 1.0};
        Pair d1 = d0;
        Pair d2 = d0;
        Pair d3 = d0;
        // The lane whose own point l is keeps its product.
        auto skip_own = [](Pair d, Pair next, PairMask index, std::int32_t l) {
            const PairMask keep = index == static_cast<long long>(l);
            return (Pair)((keep & (PairMask)d) | (~keep & (PairMask)next));
        };
        for (std::int32_t m = 1; m <= s; ++m) {
            for (std::int32_t l = m; l <= n; l += s) {
                const double xl = x[l];
                const Pair e0 = 2.0 * d0 * (q0 - xl);
                const Pair e1 = 2.0 * d1 * (q1 - xl);
                const Pair e2 = 2.0 * d2 * (q2 - xl);
                const Pair e3 = 2.0 * d3 * (q3 - xl);
                if (l >= i0 && l < i0 + LANES) {
                    d0 = skip_own(d0, e0, n0, l);
                    d1 = skip_own(d1, e1, n1, l);
                    d2 = skip_own(d2, e2, n2, l);
                    d3 = skip_own(d3, e3, n3, l);
                } else {
                    d0 = e0;
                    d1 = e1;
                    d2 = e2;
                    d3 = e3;
                }
            }
        }
        const Pair one = {1.0, 1.0};
        const Pair g0 = one / d0;
        const Pair g1 = one / d1;
        const Pair g2 = one / d2;
        const Pair g3 = one / d3;
        const Pair g[4] = {g0, g1, g2, g3};
        for (std::int32_t v = 0; v < LANES; ++v) gamma[i0 + v] = static_cast<float>(g[v / 2][v % 2]);
    }
#endif
    for (; i0 <= n; ++i0) gamma[i0] = barycentric_weight(x, i0, n, s);
}

namespace {

// The sums over the reference stay out of line, so that the search around
// them, which often finds the value already computed, stays compact.
#if defined(__GNUC__)
#define PMFIR_OUT_OF_LINE __attribute__((noinline))
#else
#define PMFIR_OUT_OF_LINE
#endif

// The weighted error of the current iteration's polynomial at grid points.
// Each grid point's abscissa is computed once per design and each point's
// error at most once per iteration (the search visits some points more than
// once). Where the search is about to need a neighbouring point as well, the
// two errors are computed side by side; each is still the same sum in the
// same order, so the values do not depend on how they were paired.
struct ErrorEvaluator {
    const DenseGrid& grid;
    const ReferenceSet& ref;
    std::int32_t n;  // reference size r+1
    std::vector<double> abscissa;
    std::vector<float> value;
    std::vector<std::int32_t> stamp;
    std::int32_t iteration = 0;

    ErrorEvaluator(const DenseGrid& g, const ReferenceSet& r, std::int32_t size)
        : grid(g), ref(r), n(size) {
        const auto points = static_cast<std::size_t>(g.npoints) + 2;
        abscissa.assign(points, 0.0);
        value.assign(points, 0.0f);
        stamp.assign(points, 0);
        for (std::int32_t j = 1; j <= g.npoints; ++j) {
            abscissa[j] = std::cos(g.two_pi * static_cast<double>(g.f[j]));
        }
    }

    bool known(std::int32_t l) const { return stamp[l] == iteration; }

    void store(std::int32_t l, double interpolated) {
        const float p = static_cast<float>(interpolated);
        value[l] = (p - grid.D[l]) * grid.W[l];
        stamp[l] = iteration;
    }

    PMFIR_OUT_OF_LINE void evaluate(std::int32_t l) {
        const double xi = abscissa[l];
        const double* gamma = ref.gamma.data();
        const double* x = ref.x.data();
        const double* y = ref.y.data();
        double numerator = 0.0;
        double denominator = 0.0;
        for (std::int32_t i = 1; i <= n; ++i) {
            const double t = gamma[i] / (xi - x[i]);
            numerator += t * y[i];
            denominator += t;
        }
        store(l, numerator / denominator);
    }

    PMFIR_OUT_OF_LINE void evaluate_pair(std::int32_t a, std::int32_t b) {
        const double* gamma = ref.gamma.data();
        const double* x = ref.x.data();
        const double* y = ref.y.data();
#if defined(__GNUC__)
        const Pair xi = {abscissa[a], abscissa[b]};
        Pair numerator = {0.0, 0.0};
        Pair denominator = {0.0, 0.0};
        for (std::int32_t i = 1; i <= n; ++i) {
            const Pair t = gamma[i] / (xi - x[i]);
            numerator += t * y[i];
            denominator += t;
        }
        const Pair interpolated = numerator / denominator;
#else
        const double xi[2] = {abscissa[a], abscissa[b]};
        double numerator[2] = {0.0, 0.0};
        double denominator[2] = {0.0, 0.0};
        for (std::int32_t i = 1; i <= n; ++i) {
            for (std::int32_t v = 0; v < 2; ++v) {
                const double t = gamma[i] / (xi[v] - x[i]);
                numerator[v] += t * y[i];
                denominator[v] += t;
            }
        }
        const double interpolated[2] = {numerator[0] / denominator[0], numerator[1] / denominator[1]};
#endif
        store(a, interpolated[0]);
        store(b, interpolated[1]);
    }

    // E(l); `next` is the point the search will most likely ask for after l
    // (0 for none).
    float operator()(std::int32_t l, std::int32_t next) {
        if (!known(l)) {
            if (next >= 1 && next <= grid.npoints && !known(next)) {
                evaluate_pair(l, next);
            } else {
                evaluate(l);
            }
        }
        return value[l];
    }
};

// The neighbour above l if it lies below `limit`, the one below l if it lies
// above `limit`; 0 otherwise.
std::int32_t above(std::int32_t l, std::int32_t limit) { return l + 1 < limit ? l + 1 : 0; }
std::int32_t beneath(std::int32_t l, std::int32_t limit) { return l - 1 > limit ? l - 1 : 0; }

// k(1..r+1) strictly increasing within 1..npoints.
bool valid_reference(const std::vector<std::int32_t>& k, std::int32_t r, std::int32_t npoints) {
    if (k.size() < static_cast<std::size_t>(r) + 2) return false;
    for (std::int32_t i = 1; i <= r + 1; ++i) {
        const std::int32_t here = k[static_cast<std::size_t>(i)];
        if (here < 1 || here > npoints) return false;
        if (i > 1 && here <= k[static_cast<std::size_t>(i - 1)]) return false;
    }
    return true;
}

}  // namespace

ExchangeResult remez_exchange(const DenseGrid& grid) { return remez_exchange(grid, {}); }

ExchangeResult remez_exchange(const DenseGrid& grid, const std::vector<std::int32_t>& initial) {
    ExchangeResult out;
    const std::int32_t r = grid.r;
    const std::int32_t npoints = grid.npoints;
    ReferenceSet& ref = out.ref;
    const auto slots = static_cast<std::size_t>(r) + 3;
    ref.k.assign(slots, 0);
    ref.x.assign(slots, 0.0);
    ref.gamma.assign(slots, 0.0);
    ref.y.assign(slots, 0.0);
    if (r < 1 || npoints < 1) {
        out.warning = 1;
        out.deviation = std::nanf("");
        return out;
    }
    auto& k = ref.k;
    const auto& D = grid.D;
    const auto& W = grid.W;

    // Initial reference: spread evenly over the grid, ending at its last point.
    const float spread = static_cast<float>(npoints - 1) / static_cast<float>(r);
    for (std::int32_t i = 1; i <= r; ++i) {
        const float pos = static_cast<float>(i - 1) * spread + 1.0f;
        k[i] = std::clamp(static_cast<std::int32_t>(pos), 1, npoints);
    }
    k[r + 1] = npoints;
    if (valid_reference(initial, r, npoints)) {
        for (std::int32_t i = 1; i <= r + 1; ++i) k[i] = initial[static_cast<std::size_t>(i)];
    }

    ErrorEvaluator error(grid, ref, r + 1);
    double delta_prev = -1.0;
    std::int32_t iteration = 0;
    const std::int32_t stride = (r - 1) / 15 + 1;
    float delta = 0.0f;
    std::int32_t nu = 1;

    for (;;) {
        k[r + 2] = npoints + 1;
        ++iteration;
        if (iteration > MAX_ITERATIONS) {
            // The data of the last full iteration stand; the warning tells the
            // user the exchange did not settle.
            out.stop = ExchangeStop::ITERATION_LIMIT;
            out.warning = 1;
            break;
        }
        error.iteration = iteration;

        for (std::int32_t i = 1; i <= r + 1; ++i) ref.x[i] = error.abscissa[k[i]];
        barycentric_weights(ref.x, r + 1, stride, ref.gamma);

        double numerator = 0.0;
        double denominator = 0.0;
        float sigma = 1.0f;
        for (std::int32_t i = 1; i <= r + 1; ++i) {
            const float u = sigma / W[k[i]];
            numerator += ref.gamma[i] * static_cast<double>(D[k[i]]);
            denominator += ref.gamma[i] * static_cast<double>(u);
            sigma = -sigma;
        }
        delta = static_cast<float>(numerator / denominator);
        nu = delta > 0.0f ? -1 : 1;
        delta = static_cast<float>(-nu) * delta;
        if (delta == 0.0f) delta = 0.0f;  // a zero deviation is +0, not the negated 0

        sigma = static_cast<float>(nu);
        for (std::int32_t i = 1; i <= r + 1; ++i) {
            const float u = sigma / W[k[i]];
            ref.y[i] = static_cast<double>(D[k[i]]) + static_cast<double>(u) * static_cast<double>(delta);
            sigma = -sigma;
        }

        if (static_cast<double>(delta) < delta_prev) {
            out.stop = ExchangeStop::FALLING_DEVIATION;
            out.warning = 1;
            break;
        }
        delta_prev = delta;

        // The search: follow each reference point to the peak of its error
        // lobe.
        std::int32_t changes = 0;
        std::int32_t k_lo = k[1];
        std::int32_t k_hi = k[r + 1];
        std::int32_t lim_lo = 0;
        float t = static_cast<float>(-nu);
        float c = 0.0f;
        float y_first = 0.0f;
        float y_last = 0.0f;
        // Does point l beat the comparison value under sign t? A point that
        // does becomes the new comparison value.
        // `next` is the point likely to be probed after l, or 0.
        auto beats = [&](std::int32_t l, std::int32_t next) {
            const float te = t * error(l, next);
            const double diff = static_cast<double>(te) - static_cast<double>(c);
            if (diff > 0.0) {
                c = te;
                return true;
            }
            return false;
        };

        for (std::int32_t i = 1;; ++i) {
            if (i == r + 2) y_last = c;
            if (i >= r + 2) break;
            const std::int32_t lim_hi = k[i + 1];
            t = -t;
            if (i == 2) y_first = c;
            c = delta;

            std::int32_t l = k[i] + 1;
            const std::int32_t below = k[i] - 1 > lim_lo ? k[i] - 1 : 0;
            if (l < lim_hi && beats(l, below)) {
                do {
                    ++l;
                } while (l < lim_hi && beats(l, above(l, lim_hi)));
                k[i] = l - 1;
                lim_lo = l - 1;
                ++changes;
                continue;
            }

            bool recorded = false;
            for (l = k[i] - 1; l > lim_lo; --l) {
                if (beats(l, beneath(l, lim_lo))) {
                    do {
                        --l;
                    } while (l > lim_lo && beats(l, beneath(l, lim_lo)));
                    lim_lo = k[i];
                    k[i] = l + 1;
                    ++changes;
                    recorded = true;
                    break;
                }
                if (changes > 0) {
                    lim_lo = k[i];
                    recorded = true;
                    break;
                }
            }
            if (recorded) continue;

            if (changes > 0) {
                lim_lo = k[i];
                ++changes;
                continue;
            }
            for (l = k[i] + 2; l < lim_hi; ++l) {
                if (beats(l, above(l, lim_hi))) break;
            }
            if (l < lim_hi) {
                do {
                    ++l;
                } while (l < lim_hi && beats(l, above(l, lim_hi)));
                k[i] = l - 1;
                lim_lo = l - 1;
                ++changes;
            } else {
                lim_lo = k[i];
            }
        }

        // The end search: a peak below the first or above the last point
        // enters at that end and pushes out the point at the other end.
        k_lo = std::min(k_lo, k[1]);
        k_hi = std::max(k_hi, k[r + 1]);
        const float t_end = t;

        bool low_found = false;
        t = static_cast<float>(-nu);
        c = y_last * END_SEARCH_MARGIN;
        std::int32_t l = 1;
        while (l < k_lo && !beats(l, above(l, k_lo))) ++l;
        if (l < k_lo) {
            do {
                ++l;
            } while (l < k_lo && beats(l, above(l, k_lo)));
            k[r + 2] = l - 1;
            ++changes;
            if (c > y_first) y_first = c;
            k_lo = k[r + 2];
            low_found = true;
        }

        t = -t_end;
        c = y_first * END_SEARCH_MARGIN;
        l = npoints;
        while (l > k_hi && !beats(l, beneath(l, k_hi))) --l;
        if (l > k_hi) {
            do {
                --l;
            } while (l > k_hi && beats(l, beneath(l, k_hi)));
            k[r + 2] = l + 1;
            ++changes;
            for (std::int32_t i = 1; i <= r; ++i) k[i] = k[i + 1];
            k[r + 1] = k[r + 2];
            continue;
        }
        if (low_found) {
            for (std::int32_t i = r + 1; i >= 2; --i) k[i] = k[i - 1];
            k[1] = k_lo;
            continue;
        }
        if (changes > 0) continue;
        out.stop = ExchangeStop::CONVERGED;
        break;
    }

    out.iterations = std::min(iteration, MAX_ITERATIONS);
    out.deviation = delta;
    out.nu = nu;
    return out;
}

}  // namespace pmfir
