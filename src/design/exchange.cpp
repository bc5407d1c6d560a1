#include "design/exchange.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "design/lanes.h"
#include "design/weighted_error.h"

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
    double quotient = 0.0;
    interpolate_many(ref, n, &xi, &quotient, 1);
    return static_cast<float>(quotient);
}

namespace {

#if defined(PMFIR_VECTOR_TYPES)
// Two lanes in the baseline register, eight weights a block.
namespace baseline {
using namespace baseline_lanes;
#define LANES_TARGET
#include "design/exchange_lanes.inc"
#undef LANES_TARGET
}  // namespace baseline
#endif

#if defined(PMFIR_X86_VECTOR_UNITS)
// Four lanes in an AVX2 register, sixteen weights a block.
namespace avx2 {
using namespace avx2_lanes;
#define LANES_TARGET PMFIR_AVX2
#include "design/exchange_lanes.inc"
#undef LANES_TARGET
}  // namespace avx2
#endif

}  // namespace

// Blocks of weights side by side, then the rest one by one: the same
// products in the same order.
void barycentric_weights(const std::vector<double>& x, std::int32_t n, std::int32_t s,
                         std::vector<double>& gamma, VectorUnit unit) {
    std::int32_t i0 = 1;
#if defined(PMFIR_X86_VECTOR_UNITS)
    if (usable_unit(unit) >= VectorUnit::AVX2) {
        constexpr std::int32_t BLOCK = avx2::WEIGHT_REGISTERS * avx2::W;
        for (; i0 + BLOCK - 1 <= n; i0 += BLOCK) avx2::weights_block(x, n, s, i0, gamma);
    }
#else
    (void)unit;
#endif
#if defined(PMFIR_VECTOR_TYPES)
    constexpr std::int32_t BLOCK = baseline::WEIGHT_REGISTERS * baseline::W;
    for (; i0 + BLOCK - 1 <= n; i0 += BLOCK) baseline::weights_block(x, n, s, i0, gamma);
#endif
    for (; i0 <= n; ++i0) gamma[i0] = barycentric_weight(x, i0, n, s);
}

namespace {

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

// The first reference: spread evenly over the grid, ending at its last point,
// unless a valid one is given.
void initial_reference(const DenseGrid& grid, const std::vector<std::int32_t>& initial, std::vector<std::int32_t>& k) {
    const std::int32_t r = grid.r;
    const std::int32_t npoints = grid.npoints;
    const float spread = static_cast<float>(npoints - 1) / static_cast<float>(r);
    for (std::int32_t i = 1; i <= r; ++i) {
        const float pos = static_cast<float>(i - 1) * spread + 1.0f;
        k[i] = std::clamp(static_cast<std::int32_t>(pos), 1, npoints);
    }
    k[r + 1] = npoints;
    if (valid_reference(initial, r, npoints)) {
        for (std::int32_t i = 1; i <= r + 1; ++i) k[i] = initial[static_cast<std::size_t>(i)];
    }
}

// The deviation of one iteration: the abscissae and barycentric weights of
// the reference, the deviation delta that the alternating error takes on it
// (made non-negative, its sign kept in nu), and the values y the polynomial
// takes there.
void compute_deviation(const DenseGrid& grid, WeightedError& error, ReferenceSet& ref, float& delta,
                       std::int32_t& nu) {
    const std::int32_t n = grid.r + 1;
    const auto& k = ref.k;
    const auto& D = grid.D;
    const auto& W = grid.W;
    for (std::int32_t i = 1; i <= n; ++i) ref.x[i] = error.abscissa_of(k[i]);
    barycentric_weights(ref.x, n, weight_stride(grid.r), ref.gamma, error.unit);

    double numerator = 0.0;
    double denominator = 0.0;
    float sigma = 1.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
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
    for (std::int32_t i = 1; i <= n; ++i) {
        const float u = sigma / W[k[i]];
        ref.y[i] = static_cast<double>(D[k[i]]) + static_cast<double>(u) * static_cast<double>(delta);
        sigma = -sigma;
    }
}

// The search of one iteration: the sign t and comparison value c of the peak
// being followed, the lower limit of the next reference point's interval and
// the count of points moved.
struct Search {
    WeightedError& error;
    std::vector<std::int32_t>& k;
    float t = 0.0f;
    float c = 0.0f;
    std::int32_t lim_lo = 0;
    std::int32_t changes = 0;
    // The reference point being followed and its value t*E, delta in
    // theory: a known value at the foot of the lobe.
    std::int32_t anchor = 0;
    float anchor_value = 0.0f;

    // Does point l beat the comparison value under sign t? A point that does
    // becomes the new comparison value. ahead() gives the points likely to
    // be probed after l.
    template <typename Ahead>
    bool beats(std::int32_t l, Ahead ahead) {
        const float te = t * error(l, ahead);
        // (As decisive as the sign of their difference in double precision,
        // which is never rounded to zero or across it.)
        if (te > c) {
            c = te;
            return true;
        }
        return false;
    }

    static bool inside(std::int32_t l, std::int32_t step, std::int32_t limit) {
        return step > 0 ? l < limit : l > limit;
    }

    // The points after l in direction step that are short of limit.
    static Lookahead onward(std::int32_t l, std::int32_t step, std::int32_t limit) {
        Lookahead ahead{};
        for (std::int32_t v = 0; v < MAX_LANES - 1; ++v) {
            const std::int32_t p = l + (v + 1) * step;
            ahead[static_cast<std::size_t>(v)] = inside(p, step, limit) ? p : 0;
        }
        return ahead;
    }

    // From l on in direction step (+1 or -1) while short of limit: the first
    // point that beats c, or the first point not short of limit.
    std::int32_t scan(std::int32_t l, std::int32_t step, std::int32_t limit) {
        while (inside(l, step, limit) && !beats(l, [&] { return onward(l, step, limit); })) l += step;
        return l;
    }

    // t*E(p) where known: evaluated in this iteration, or the anchor's.
    bool known(std::int32_t p, float& te) const {
        float e = 0.0f;
        if (error.known(p, e)) {
            te = t * e;
            return true;
        }
        if (p == anchor) {
            te = anchor_value;
            return true;
        }
        return false;
    }

    // How many points from l on in direction step the climb that has just
    // beaten l-step will likely probe: up to the one nearest the vertex of
    // the parabola through the last three known values behind l (the point
    // past it, which ends the climb, is often already known or cheaper
    // fetched later than guessed), or all the lanes where there are not
    // three or they do not bend down.
    std::int32_t climb_length(std::int32_t l, std::int32_t step) const {
        float u[3];
        float v[3];
        std::int32_t found = 0;
        for (std::int32_t back = 1; back <= 4 && found < 3; ++back) {
            float te = 0.0f;
            if (known(l - back * step, te)) {
                u[found] = static_cast<float>(-back);
                v[found] = te;
                ++found;
            }
        }
        if (found < 3) return MAX_LANES;
        const float d1 = (v[0] - v[1]) / (u[0] - u[1]);
        const float d2 = (v[1] - v[2]) / (u[1] - u[2]);
        const float a = (d1 - d2) / (u[0] - u[2]);
        if (!(a < 0.0f)) return MAX_LANES;
        const float b = d1 - a * (u[0] + u[1]);
        const float vertex = -b / (2.0f * a);
        if (!(vertex < static_cast<float>(MAX_LANES))) return MAX_LANES;
        if (!(vertex > -1.0f)) return 1;  // the peak is behind: l will not beat it
        return static_cast<std::int32_t>(vertex + 0.5f) + 1;
    }

    // The points after l in direction step that are short of limit, as many
    // as the climb will likely need (all of them where eight lanes take no
    // longer than four: fewer than eight lanes, or eight in one register).
    Lookahead climb_ahead(std::int32_t l, std::int32_t step, std::int32_t limit) const {
        Lookahead ahead = onward(l, step, limit);
        if (error.lanes < MAX_LANES || error.unit == VectorUnit::AVX512) return ahead;
        const std::int32_t wanted = climb_length(l, step) <= MAX_LANES / 2 ? MAX_LANES / 2 : MAX_LANES;
        for (std::int32_t v = wanted - 1; v < MAX_LANES - 1; ++v) ahead[static_cast<std::size_t>(v)] = 0;
        return ahead;
    }

    // From a point l that has beaten c, on in direction step while the next
    // point is short of limit and beats c: the top of the lobe.
    std::int32_t climb(std::int32_t l, std::int32_t step, std::int32_t limit) {
        do {
            l += step;
        } while (inside(l, step, limit) && beats(l, [&] { return climb_ahead(l, step, limit); }));
        return l - step;
    }
};

// The points the search will likely ask for after the first probe of
// reference point i, just above it: the one just below it, then the probes
// of the next reference points (not moved yet), each strictly between its
// neighbours.
Lookahead after_first_probe(const Search& s, std::int32_t i) {
    const auto& k = s.k;
    const auto last = static_cast<std::int32_t>(k.size()) - 2;  // r+1
    Lookahead ahead{};
    ahead[0] = k[i] - 1 > s.lim_lo ? k[i] - 1 : 0;
    for (std::int32_t m = i + 1, v = 1; m <= last && v + 1 < MAX_LANES; ++m, v += 2) {
        ahead[static_cast<std::size_t>(v)] = k[m] + 1 < k[m + 1] ? k[m] + 1 : 0;
        ahead[static_cast<std::size_t>(v + 1)] = k[m] - 1 > k[m - 1] + 1 ? k[m] - 1 : 0;
    }
    return ahead;
}

// Follows reference point i, whose interval ends below lim_hi, to the peak of
// its error lobe: up from it, else down to the previous point's limit, else
// (with nothing moved yet in this search) up beyond its neighbour.
void follow_reference_point(Search& s, std::int32_t i, std::int32_t lim_hi) {
    auto& k = s.k;
    s.anchor = k[i];
    s.anchor_value = s.c;
    std::int32_t l = k[i] + 1;
    if (l < lim_hi && s.beats(l, [&] { return after_first_probe(s, i); })) {
        k[i] = s.lim_lo = s.climb(l, 1, lim_hi);
        ++s.changes;
        return;
    }
    for (l = k[i] - 1; l > s.lim_lo; --l) {
        if (s.beats(l, [&] { return Search::onward(l, -1, s.lim_lo); })) {
            const std::int32_t peak = s.climb(l, -1, s.lim_lo);
            s.lim_lo = k[i];
            k[i] = peak;
            ++s.changes;
            return;
        }
        if (s.changes > 0) {
            s.lim_lo = k[i];
            return;
        }
    }
    if (s.changes > 0) {
        s.lim_lo = k[i];
        ++s.changes;
        return;
    }
    l = s.scan(k[i] + 2, 1, lim_hi);
    if (l < lim_hi) {
        k[i] = s.lim_lo = s.climb(l, 1, lim_hi);
        ++s.changes;
    } else {
        s.lim_lo = k[i];
    }
}

// The comparison values the interior search left at the first and the last
// reference point, which the end search must beat.
struct LobePeaks {
    float first = 0.0f;
    float last = 0.0f;
};

// The interior search: every reference point in turn follows its lobe.
LobePeaks interior_search(Search& s, std::int32_t r, float delta, std::int32_t nu) {
    LobePeaks peaks;
    s.t = static_cast<float>(-nu);
    for (std::int32_t i = 1; i <= r + 1; ++i) {
        s.t = -s.t;
        if (i == 2) peaks.first = s.c;
        s.c = delta;
        follow_reference_point(s, i, s.k[i + 1]);
    }
    peaks.last = s.c;
    return peaks;
}

// The end search: a peak below the first or above the last point (as they
// stood before and after the interior search) enters at that end and pushes
// out the point at the other end; a high-end peak wins over a low-end one.
// Returns whether the reference changed in this iteration.
bool end_search(Search& s, const DenseGrid& grid, std::int32_t k_lo, std::int32_t k_hi, LobePeaks peaks,
                std::int32_t nu) {
    const std::int32_t r = grid.r;
    auto& k = s.k;
    k_lo = std::min(k_lo, k[1]);
    k_hi = std::max(k_hi, k[r + 1]);
    const float t_end = s.t;

    bool low_found = false;
    s.anchor = 0;
    s.t = static_cast<float>(-nu);
    s.c = peaks.last * END_SEARCH_MARGIN;
    std::int32_t l = s.scan(1, 1, k_lo);
    if (l < k_lo) {
        k[r + 2] = s.climb(l, 1, k_lo);
        ++s.changes;
        if (s.c > peaks.first) peaks.first = s.c;
        k_lo = k[r + 2];
        low_found = true;
    }

    s.t = -t_end;
    s.c = peaks.first * END_SEARCH_MARGIN;
    l = s.scan(grid.npoints, -1, k_hi);
    if (l > k_hi) {
        k[r + 2] = s.climb(l, -1, k_hi);
        ++s.changes;
        for (std::int32_t i = 1; i <= r; ++i) k[i] = k[i + 1];
        k[r + 1] = k[r + 2];
        return true;
    }
    if (low_found) {
        for (std::int32_t i = r + 1; i >= 2; --i) k[i] = k[i - 1];
        k[1] = k_lo;
        return true;
    }
    return s.changes > 0;
}

}  // namespace

std::int32_t weight_stride(std::int32_t r) { return (r - 1) / TERMS_PER_WEIGHT_STRIDE + 1; }

ExchangeResult remez_exchange(const DenseGrid& grid) { return remez_exchange(grid, {}); }

ExchangeResult remez_exchange(const DenseGrid& grid, const std::vector<std::int32_t>& initial) {
    return remez_exchange(grid, initial, processor_unit());
}

ExchangeResult remez_exchange(const DenseGrid& grid, const std::vector<std::int32_t>& initial, VectorUnit unit,
                              std::int32_t avx2_lanes) {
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
    initial_reference(grid, initial, ref.k);

    WeightedError error(grid, ref, unit, avx2_lanes);
    double delta_prev = -1.0;
    std::int32_t iteration = 0;
    for (;;) {
        ref.k[r + 2] = npoints + 1;
        ++iteration;
        if (iteration > MAX_ITERATIONS) {
            // The data of the last full iteration stand; the warning tells the
            // user the exchange did not settle.
            out.stop = ExchangeStop::ITERATION_LIMIT;
            out.warning = 1;
            break;
        }
        error.begin_iteration(iteration);
        compute_deviation(grid, error, ref, out.deviation, out.nu);
        if (static_cast<double>(out.deviation) < delta_prev) {
            out.stop = ExchangeStop::FALLING_DEVIATION;
            out.warning = 1;
            break;
        }
        delta_prev = out.deviation;

        Search search{error, ref.k};
        const std::int32_t k_lo = ref.k[1];
        const std::int32_t k_hi = ref.k[r + 1];
        const LobePeaks peaks = interior_search(search, r, out.deviation, out.nu);
        if (!end_search(search, grid, k_lo, k_hi, peaks, out.nu)) {
            out.stop = ExchangeStop::CONVERGED;
            break;
        }
    }
    out.iterations = std::min(iteration, MAX_ITERATIONS);
    return out;
}

}  // namespace pmfir
