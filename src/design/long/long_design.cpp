#include "design/long/long_design.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <utility>

#include "design/grid.h"
#include "design/long/long_barycentric.h"
#include "design/long/long_exchange.h"
#include "design/long/long_fft.h"
#include "design/long/long_problem.h"
#include "design/long/long_search.h"
#include "design/long/long_workers.h"

namespace pmfir::longfir {

namespace {

// Designs with more terms start from a design of a shorter length, by this
// factor: the reference of a design much shorter than this scales too
// roughly, and the first trials of the full length vary so widely that
// double precision loses the levelled error.
constexpr std::int32_t SCALED_START_TERMS = 96;
// The first attempt starts from half the length; where it does not
// converge, attempts with designs closer to the length follow (1.75 and
// 1.5 land between the lengths of the first attempt's chain, so that
// every link of the next chain differs). The last attempt (ratio 0)
// starts from a spread reference.
constexpr double SHORTER_RATIOS[] = {2.0, 1.75, 1.5, 1.25, 0.0};
// The shorter designs need only a reference, not the last digits.
constexpr double SHORTER_TOLERANCE = 1e-3;
// Designs of at least this many terms start from a reference that continues
// the chain's last step; in shorter ones the transition bands span few
// ripples, the offsets change with that ratio more than with the terms and
// the continuation overshoots.
constexpr std::int32_t CONTINUED_TERMS = 1024;
// The Lebesgue function above which a trial value comes from the first
// barycentric formula: the second's denominator then loses more than
// log10 of it digits.
constexpr double LEBESGUE_SWITCH = 1e3;
// Designs with at least this many terms use the threads.
constexpr std::int32_t THREADED_TERMS = 1024;
// Nodes (or Chebyshev points) of one task.
constexpr std::int32_t NODE_TASK = 64;
// Iterations without a rise of the levelled error after which the exchange
// has stalled.
constexpr std::int32_t STALL_ITERATIONS = 5;
// A levelled error below this fraction of the largest before it ends an
// attempt that is not the last.
constexpr double LEVEL_COLLAPSE = 0.1;
// A design is taken to be below the precision floor only where its last
// trial's error is below this too (relative, as the floor).
constexpr double FLOOR_EVIDENCE = 1e-6;
// A design that does not converge is taken to be below the floor where the
// chain's errors continue to this factor below it.
constexpr double FLOOR_MARGIN = 100.0;
// The share of the smallest band error that the rounding of the taps may
// move the response by before the design counts as degenerate.
constexpr double SWAMPED_SHARE = 1e-3;
// The shorter designs that look for the floor of a design that does not
// converge: each this much shorter than the one before, at most this many.
constexpr double PROBE_RATIO = 0.7;
constexpr std::int32_t PROBES = 16;


std::int32_t padded(std::int32_t n) { return (n + BARY_LANES - 1) / BARY_LANES * BARY_LANES; }

// The trial of one reference and every buffer the iteration uses, sized
// once for the problem.
struct Trial {
    const Problem* p = nullptr;
    VectorUnit unit = VectorUnit::BASELINE;
    std::int32_t L = 0;  // Chebyshev points 0..L
    Reference ref;
    std::vector<double> x_nan;  // the reference's abscissae, padded with NaN (node products)
    std::vector<double> x_far;  // the first r, padded with an abscissa outside [-1, 1]
    std::vector<double> dd, ww;  // D / Q and W * Q at the reference
    std::vector<double> mantissa;
    std::vector<std::int64_t> exponent;
    std::vector<double> a;       // barycentric weights of the r+1 points, largest about 1
    std::int64_t top = 0;        // a = the true weights times 2^-top
    std::vector<double> y;       // the trial's values at the reference
    std::vector<double> b, by;   // weights of the first r points, and times y
    double delta = 0;
    std::vector<double> cheb_x;  // cos(pi j / L)
    std::vector<double> values;  // the trial at cheb_x
    std::vector<double> series;  // its cosine series, L+1 terms (r used)
    std::vector<double> change;  // the series of the change from the previous trial
    // The smallest error (relative, as the floor) a shorter design of the
    // chain reached: the optimum of this length is at most that.
    double shorter_bound = INFINITY;
    // The converged designs of the chain, shortest first: length and error
    // (relative, as the floor).
    std::vector<std::pair<std::int32_t, double>> chain;
    SeriesFromValuesPlan to_series;
    SeriesOnGridPlan on_grid;
    SearchGrid search;
    std::vector<Candidate> scratch;
};

void make_trial(Trial& t, const Problem& p, std::int32_t density, VectorUnit unit) {
    t.p = &p;
    t.unit = unit;
    const std::int32_t r = p.r;
    t.L = std::max(r - 1, 2);
    t.ref.f.assign(static_cast<std::size_t>(r) + 1, 0.0);
    t.ref.band.assign(static_cast<std::size_t>(r) + 1, 0);
    t.x_nan.assign(static_cast<std::size_t>(padded(r + 1)), std::numeric_limits<double>::quiet_NaN());
    t.x_far.assign(static_cast<std::size_t>(padded(r)), 4.0);
    t.b.assign(t.x_far.size(), 0.0);
    t.by.assign(t.x_far.size(), 0.0);
    for (auto* v : {&t.dd, &t.ww, &t.mantissa, &t.a, &t.y}) v->assign(static_cast<std::size_t>(r) + 1, 0.0);
    t.exponent.assign(static_cast<std::size_t>(r) + 1, 0);
    t.cheb_x.resize(static_cast<std::size_t>(t.L) + 1);
    for (std::int32_t j = 0; j <= t.L; ++j) t.cheb_x[j] = std::cos(std::numbers::pi * j / t.L);
    t.values.assign(static_cast<std::size_t>(t.L) + 1, 0.0);
    t.series.assign(static_cast<std::size_t>(t.L) + 1, 0.0);
    t.change.assign(static_cast<std::size_t>(t.L) + 1, 0.0);
    make_series_from_values_plan(t.to_series, t.L);
    make_search_grid(t.search, p, density);
    make_series_on_grid_plan(t.on_grid, t.search.K);
    t.scratch.assign(t.search.candidates.size() + static_cast<std::size_t>(r) + 1, Candidate{});
}

void run(Workers* workers, TaskFunction fn, void* context, std::int32_t tasks) {
    if (workers != nullptr) {
        run_tasks(*workers, fn, context, tasks);
    } else {
        for (std::int32_t i = 0; i < tasks; ++i) fn(context, i);
    }
}

std::int32_t task_count(std::int32_t items) { return (items + NODE_TASK - 1) / NODE_TASK; }

// The reference's abscissae, desired values and weights; false where two
// abscissae coincide.
bool set_reference(Trial& t) {
    const Problem& p = *t.p;
    const std::int32_t r = p.r;
    for (std::int32_t i = 0; i <= r; ++i) {
        const double f = t.ref.f[i];
        const SearchBand& band = p.bands[static_cast<std::size_t>(t.ref.band[i])];
        const double q = amplitude_factor(p.symmetry_case, f);
        const double x = std::cos(2.0 * std::numbers::pi * f);
        if (i > 0 && !(x < t.x_nan[i - 1])) return false;
        t.x_nan[i] = x;
        if (i < r) t.x_far[i] = x;
        // The data relative to the previous trial (whose grid values are in
        // the search's grid): D/Q - P_previous, of the size of the error,
        // so that neither the levelled error's sum nor the interpolation
        // cancels values of the size of D.
        t.dd[i] = desired_at(band, f) / q - local_value(t.search.u, t.search.K, f * 2.0 * t.search.K);
        t.ww[i] = weight_at(band, f) * q;
    }
    return true;
}

void product_task(void* context, std::int32_t task) {
    Trial& t = *static_cast<Trial*>(context);
    const std::int32_t n = t.p->r + 1;
    const std::int32_t end = std::min(n, (task + 1) * NODE_TASK);
    for (std::int32_t i = task * NODE_TASK; i < end; ++i) {
        node_product(t.x_nan.data(), padded(n), i, t.mantissa[i], t.exponent[i], t.unit);
    }
}

// Barycentric weights from the node products, scaled so that the largest
// is about 1 (a weight far below it may become 0, where it counts for
// nothing), then the levelled error and the trial's values.
bool level_error(Trial& t, Workers* workers) {
    const std::int32_t r = t.p->r;
    run(workers, product_task, &t, task_count(r + 1));
    std::int64_t top = std::numeric_limits<std::int64_t>::min();
    for (std::int32_t i = 0; i <= r; ++i) top = std::max(top, -t.exponent[i]);
    double num = 0.0, den = 0.0;
    for (std::int32_t i = 0; i <= r; ++i) {
        const std::int64_t shift = std::max<std::int64_t>(-t.exponent[i] - top, -2000);
        t.a[i] = std::ldexp(1.0 / t.mantissa[i], static_cast<int>(shift));
        if (t.a[i] == 0.0) return false;  // the weights span more than the doubles do
        num += t.a[i] * t.dd[i];
        den += (i % 2 == 0 ? t.a[i] : -t.a[i]) / t.ww[i];
    }
    t.top = top;
    t.delta = num / den;
    if (!std::isfinite(t.delta)) return false;
    const double xr = t.x_nan[r];
    for (std::int32_t i = 0; i <= r; ++i) {
        t.y[i] = t.dd[i] - (i % 2 == 0 ? t.delta : -t.delta) / t.ww[i];
        if (i < r) {
            t.b[i] = t.a[i] * (t.x_nan[i] - xr);
            t.by[i] = t.b[i] * t.y[i];
        }
    }
    return true;
}

// The trial at Chebyshev point j from the second formula's sums there.
void finish_value(Trial& t, std::int32_t j, const BarycentricSums& sums) {
    if (!(sums.s0_abs > LEBESGUE_SWITCH * std::fabs(sums.s0))) {
        t.values[j] = sums.s1 / sums.s0;
        return;
    }
    // Where the nodes' Lagrange functions are large (between bands far
    // apart, a stretch of a band the exchange left with few points, the end
    // beyond the last node) the second formula's denominator cancels by
    // the Lebesgue function: the first formula there, prod (x - x_i) sum
    // w_i y_i / (x - x_i), the product over the r nodes as the r+1 nodes'
    // one over (x - x_r).
    const std::int32_t r = t.p->r;
    const double target = t.cheb_x[j];
    double m = 0.0;
    std::int64_t e = 0;
    abscissa_product(t.x_nan.data(), padded(r + 1), target, m, e, t.unit);
    const double scaled = m / (target - t.x_nan[r]) * sums.s1;
    t.values[j] = std::ldexp(scaled, static_cast<int>(std::clamp<std::int64_t>(e + t.top, -4000, 4000)));
}

// The trial at the Chebyshev points of one task, two at a time.
void values_task(void* context, std::int32_t task) {
    Trial& t = *static_cast<Trial*>(context);
    const std::int32_t r = t.p->r;
    const std::int32_t end = std::min(t.L + 1, (task + 1) * NODE_TASK);
    const double* x = t.x_far.data();
    std::int32_t waiting = -1;  // a point whose sums wait for a second
    for (std::int32_t j = task * NODE_TASK; j < end; ++j) {
        const double target = t.cheb_x[j];
        // A Chebyshev point on a node takes the node's value.
        const double* hit = std::lower_bound(x, x + r, target, [](double a, double v) { return a > v; });
        if (hit != x + r && *hit == target) {
            t.values[j] = t.y[static_cast<std::size_t>(hit - x)];
            continue;
        }
        if (target == t.x_nan[r]) {
            t.values[j] = t.y[static_cast<std::size_t>(r)];
            continue;
        }
        if (waiting < 0) {
            waiting = j;
            continue;
        }
        BarycentricSums first, second;
        barycentric_sums_pair(x, t.b.data(), t.by.data(), padded(r), t.cheb_x[waiting], target, first, second,
                              t.unit);
        finish_value(t, waiting, first);
        finish_value(t, j, second);
        waiting = -1;
    }
    if (waiting >= 0) {
        BarycentricSums sums, same;
        barycentric_sums_pair(x, t.b.data(), t.by.data(), padded(r), t.cheb_x[waiting], t.cheb_x[waiting], sums,
                              same, t.unit);
        finish_value(t, waiting, sums);
    }
}

// The trial's cosine series and its values on the search grid.
void trial_series(Trial& t, Workers* workers) {
    run(workers, values_task, &t, task_count(t.L + 1));
    series_from_values(t.to_series, t.values.data(), t.change.data(), workers);
    for (std::int32_t k = 0; k < t.p->r; ++k) t.series[static_cast<std::size_t>(k)] += t.change[static_cast<std::size_t>(k)];
    series_on_grid(t.on_grid, t.series.data(), t.p->r, t.search.u.data(), workers);
}

// The taps h(1..N) of the series c(0..r-1) of the symmetry case, the second
// half as the amplitude's sine or cosine terms, the first half mirrored
// (negated for an antisymmetric filter).
std::vector<double> taps_of(const Problem& p, const std::vector<double>& c) {
    const std::int32_t n = p.length;
    const std::int32_t r = p.r;
    std::vector<double> h(static_cast<std::size_t>(n), 0.0);
    auto coef = [&](std::int32_t k) { return k >= 0 && k < r ? c[static_cast<std::size_t>(k)] : 0.0; };
    const std::int32_t m = n / 2;  // taps on each side of the centre
    switch (p.symmetry_case) {
    case 1:
        h[static_cast<std::size_t>(m)] = coef(0);
        for (std::int32_t k = 1; k <= m; ++k) h[m + k] = h[m - k] = 0.5 * coef(k);
        break;
    case 2:
        for (std::int32_t k = 1; k <= m; ++k) {
            const double bk = k == 1 ? coef(0) + 0.5 * coef(1) : 0.5 * (coef(k - 1) + coef(k));
            h[m - 1 + k] = h[m - k] = 0.5 * bk;
        }
        break;
    case 3:
        for (std::int32_t k = 1; k <= m; ++k) {
            const double bk = k == 1 ? coef(0) - 0.5 * coef(2) : 0.5 * (coef(k - 1) - coef(k + 1));
            h[m + k] = 0.5 * bk;
            h[m - k] = -0.5 * bk;
        }
        break;
    default:
        for (std::int32_t k = 1; k <= m; ++k) {
            const double bk = k == 1 ? coef(0) - 0.5 * coef(1) : 0.5 * (coef(k - 1) - coef(k));
            h[m - 1 + k] = 0.5 * bk;
            h[m - k] = -0.5 * bk;
        }
        break;
    }
    return h;
}

struct Outcome {
    LongStatus status = LongStatus::NotConverged;
    std::string reason;
    std::int32_t iterations = 0;
    double gap = INFINITY;  // until a trial is searched
    double best_delta = 0;  // the largest levelled error of any reference: a lower bound of the optimum's
};

// The largest |P| of a trial over the whole grid, bands and gaps, and where.
struct Peak {
    double value = 0;
    double at = 0;
};

// The trial of the smallest gap an exchange has seen, with its figures:
// what a design that does not converge returns (its last trial may have
// lost everything to the rounding).
struct BestTrial {
    bool found = false;
    double gap = INFINITY;
    double delta = 0;
    double max_error = 0;
    std::vector<double> series;
    std::vector<double> band_errors;
    Peak peak;
};

void keep_if_best(const Trial& t, double gap, BestTrial& best) {
    if (!(gap < best.gap)) return;
    best.found = true;
    best.gap = gap;
    best.delta = std::fabs(t.delta);
    best.max_error = t.search.max_error;
    best.series.assign(t.series.begin(), t.series.begin() + t.p->r);
    best.band_errors = t.search.band_errors;
    best.peak = Peak{};
    for (std::size_t i = 0; i < t.search.u.size(); ++i) {
        if (std::fabs(t.search.u[i]) > best.peak.value) best.peak = {std::fabs(t.search.u[i]), 0.5 * static_cast<double>(i) / t.search.K};
    }
}

// The exchange from the trial's reference until the gap is below the
// tolerance, the iterations run out or it stalls; with `give_up` also
// where the levelled error collapses (another attempt follows).
Outcome exchange(Trial& t, double tolerance, std::int32_t max_iterations, Workers* workers, BestTrial& kept,
                 bool give_up = false) {
    const Problem& p = *t.p;
    Outcome out;
    double best_delta = 0.0;
    double best_gap = INFINITY;
    std::int32_t stalled = 0;
    for (std::int32_t it = 1;; ++it) {
        out.iterations = it;
        if (!set_reference(t)) {
            out.reason = "two reference frequencies fell onto one abscissa";
            return out;
        }
        if (!level_error(t, workers)) {
            out.reason = "the levelled error is lost: the barycentric weights span more than double precision's "
                         "range, or the level is not a finite number";
            return out;
        }
        out.best_delta = std::max(out.best_delta, std::fabs(t.delta));
        trial_series(t, workers);
        search_extrema(t.search, p, workers);
        const double level = std::fabs(t.delta);
        if (!std::isfinite(t.search.max_error)) {
            out.reason = "the trial's values overflowed";
            return out;
        }
        out.gap = level > 0.0 ? std::max(0.0, (t.search.max_error - level) / level) : INFINITY;
        out.best_delta = std::max(best_delta, level);
        keep_if_best(t, out.gap, kept);
        if (out.gap <= tolerance) {
            out.status = LongStatus::Converged;
            return out;
        }
        if (it >= max_iterations) {
            std::ostringstream why;
            why << "the gap is " << out.gap << " after " << it << " iterations, the limit";
            out.reason = why.str();
            return out;
        }
        // Each exchange onto extrema of at least the level raises the level;
        // one that falls this far has lost the reference to the rounding.
        if (give_up && level < LEVEL_COLLAPSE * best_delta) {
            std::ostringstream why;
            why << "the levelled error fell from " << best_delta << " to " << level
                << " (the trial is lost in the rounding)";
            out.reason = why.str();
            return out;
        }
        stalled = level > best_delta || out.gap < best_gap ? 0 : stalled + 1;
        best_delta = std::max(best_delta, level);
        best_gap = std::min(best_gap, out.gap);
        out.best_delta = best_delta;
        if (stalled >= STALL_ITERATIONS) {
            std::ostringstream why;
            why << "the levelled error stopped rising at a gap of " << out.gap << " (rounding limits the search)";
            out.reason = why.str();
            return out;
        }
        if (!exchange_reference(t.search.candidates.data(), t.search.candidate_count, t.delta, p.r, t.scratch,
                                t.ref)) {
            std::ostringstream why;
            why << "the search found fewer than the " << p.r + 1 << " alternating extrema the exchange needs";
            out.reason = why.str();
            return out;
        }
    }
}


// The largest error of the first trial of the trial's reference (infinite
// where it has none), the trial starting from the series in `seed`.
double first_trial_error(Trial& t, const std::vector<double>& seed, Workers* workers) {
    std::copy(seed.begin(), seed.end(), t.series.begin());
    series_on_grid(t.on_grid, t.series.data(), t.p->r, t.search.u.data(), workers);
    if (!set_reference(t) || !level_error(t, workers)) return INFINITY;
    trial_series(t, workers);
    search_extrema(t.search, *t.p, workers);
    return std::isfinite(t.search.max_error) ? t.search.max_error : INFINITY;
}

// The reference scaled from a shorter one, with the points of each band
// counted so that the first trial's largest error is smallest: the
// proportional counts, then, boundary by boundary, one point moved across
// it either way, and a second the way the first helped. (A reference with a point too many in a
// band makes the trial oscillate once too often there; the exchange can
// only push that ripple out at a band's end, and a high-degree trial
// without its end point shoots up there by about r^2 times the level.)
// With `prior` (the design before the shorter one) the positions continue
// the chain's last step.
void best_scaled_reference(Trial& t, const Reference& shorter, const Reference& prior, Workers* workers) {
    const Problem& p = *t.p;
    const std::vector<double> seed = t.series;
    std::vector<std::int32_t> counts;
    scaled_counts(p, shorter, counts);
    const Reference* pr = prior.f.empty() ? nullptr : &prior;
    scaled_reference(p, shorter, counts, t.ref, pr);
    double best = first_trial_error(t, seed, workers);
    // Whether moving `shift` points across boundary b lowers the error.
    auto better = [&](std::size_t b, std::int32_t shift) {
        std::vector<std::int32_t> trial = counts;
        trial[b] += shift;
        trial[b + 1] -= shift;
        if (trial[b] < 1 || trial[b + 1] < 1) return false;
        scaled_reference(p, shorter, trial, t.ref, pr);
        const double error = first_trial_error(t, seed, workers);
        if (!(error < best)) return false;
        best = error;
        return true;
    };
    for (std::size_t b = 0; b + 1 < counts.size(); ++b) {
        // One point each way; a second only where the first helped.
        for (std::int32_t direction : {1, -1}) {
            if (!better(b, direction)) continue;
            const std::int32_t chosen = better(b, 2 * direction) ? 2 * direction : direction;
            counts[b] += chosen;
            counts[b + 1] -= chosen;
            break;
        }
    }
    scaled_reference(p, shorter, counts, t.ref, pr);
    std::copy(seed.begin(), seed.end(), t.series.begin());
    series_on_grid(t.on_grid, t.series.data(), p.r, t.search.u.data(), workers);
}

// What the chain of shorter designs leaves for the next length: the last
// one's reference and series, the chain's converged errors and its
// smallest error.
struct Seed {
    bool scaled = false;  // false: start from a spread reference
    Reference ref;
    Reference prior;  // the reference of the design before (empty where there is none)
    std::vector<double> series;
    double shorter_bound = INFINITY;
    std::vector<std::pair<std::int32_t, double>> chain;
};

// The first reference of t: spread over the bands, or scaled from the
// seed's, the first trial starting from the seed's series (of fewer terms).
void start_from(Trial& t, const Seed& seed, bool continued, Workers* workers) {
    const Problem& p = *t.p;
    if (!seed.scaled) {
        spread_reference(p, t.ref);
        return;
    }
    t.chain = seed.chain;
    t.shorter_bound = seed.shorter_bound;
    std::fill(t.series.begin(), t.series.end(), 0.0);
    std::copy(seed.series.begin(), seed.series.end(), t.series.begin());
    series_on_grid(t.on_grid, t.series.data(), p.r, t.search.u.data(), workers);
    best_scaled_reference(t, seed.ref, continued && p.r >= CONTINUED_TERMS ? seed.prior : Reference{}, workers);
}

// The seed of a design of p: for many terms, the design of the length
// shorter by `ratio` (itself seeded so), which ends before p's buffers are
// made, so that one design's buffers exist at a time.
Seed seed_for(const Problem& p, std::int32_t density, double ratio, VectorUnit unit, Workers* workers) {
    Seed seed;
    if (p.r <= SCALED_START_TERMS || ratio == 0.0) return seed;
    std::int32_t length = static_cast<std::int32_t>(p.length / ratio);
    if ((length - p.length) % 2 != 0) ++length;
    const Problem q = problem_with_length(p, length);
    Workers* pool = q.r >= THREADED_TERMS ? workers : nullptr;
    const Seed inner = seed_for(q, density, SHORTER_RATIOS[0], unit, pool);
    Trial shorter;
    make_trial(shorter, q, density, unit);
    start_from(shorter, inner, false, pool);
    BestTrial unused;
    const Outcome done = exchange(shorter, SHORTER_TOLERANCE, LONG_DEFAULT_ITERATIONS, pool, unused);
    seed.scaled = true;
    seed.ref = shorter.ref;
    if (inner.scaled && done.status == LongStatus::Converged) seed.prior = inner.ref;
    seed.series.assign(shorter.series.begin(), shorter.series.begin() + q.r);
    seed.chain = shorter.chain;
    if (done.status == LongStatus::Converged) seed.chain.emplace_back(q.length, floor_level(q, shorter.search.max_error));
    seed.shorter_bound = shorter.shorter_bound;
    if (shorter.search.max_error > 0.0 && std::isfinite(shorter.search.max_error)) {
        seed.shorter_bound = std::min(seed.shorter_bound, floor_level(q, shorter.search.max_error));
    }
    return seed;
}

LongResult with_status(LongStatus status, std::string reason) {
    LongResult r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}


// The error at `length` continued from the last two converged designs of
// the chain: for fixed bands the optimum's error falls about exponentially
// with the length (infinite where the chain has fewer than two).
double extrapolated_level(const std::vector<std::pair<std::int32_t, double>>& chain, std::int32_t length) {
    if (chain.size() < 2) return INFINITY;
    const auto& [n1, e1] = chain[chain.size() - 2];
    const auto& [n2, e2] = chain.back();
    if (!(e1 > 0.0 && e2 > 0.0 && e2 < e1) || n2 <= n1) return INFINITY;
    const double per_tap = std::log(e2 / e1) / (n2 - n1);
    return e2 * std::exp(per_tap * (length - n2));
}

// Where nothing bounds the response (a wide region without a band beside a
// band edge, more so the longer the filter) the best trial, and the optimum
// with it, may grow there to many orders above the bands. Where the last
// bits of its taps alone move the bands' response by more than a thousandth
// of its error there, that rounding limits the exchange (said in the
// reason); where by more than the error, double precision cannot hold the
// filter at all, and the design is degenerate.
void swamped_between_bands(const Peak& peak, LongResult& result) {
    // The error the taps must hold: the trial's in its best band, or the
    // levelled error (a lower bound of the optimum's) where that is less.
    double smallest = result.delta;
    for (double e : result.band_errors) smallest = std::min(smallest, e);
    const double moved = std::numeric_limits<double>::epsilon() * peak.value;
    if (!(moved > SWAMPED_SHARE * smallest)) return;
    std::ostringstream why;
    why << "the response between the bands grows to about " << peak.value << " near f = " << peak.at
        << " (of the sampling frequency), where no band bounds it";
    if (moved > smallest) {
        why << ": the taps would have to cancel beyond double precision; a band of small weight there, or fewer "
               "taps, bounds it ("
            << result.reason << ")";
        result.status = LongStatus::Degenerate;
        result.reason = why.str();
        result.taps.clear();
        return;
    }
    result.reason += "; " + why.str() + ", and the rounding of so large a response limits the exchange";
}

// One attempt at the design of p, its chain of shorter designs scaled by
// `ratio`.
// `estimate` receives the error the chain's designs continue to at this
// length, `chain_note` the last of them.
LongResult attempt(const Problem& p, const LongSpec& spec, VectorUnit unit, Workers* pool, double ratio,
                   double& estimate, std::string& chain_note, Peak& peak) {
    LongResult result;
    result.terms = p.r;
    const Seed seed = seed_for(p, spec.grid_density, ratio, unit, pool);
    Trial t;
    make_trial(t, p, spec.grid_density, unit);
    start_from(t, seed, true, pool);
    const std::int32_t limit = spec.max_iterations > 0 ? spec.max_iterations : LONG_DEFAULT_ITERATIONS;
    BestTrial kept;
    const Outcome out = exchange(t, spec.tolerance, limit, pool, kept, ratio != 0.0);

    result.status = out.status;
    result.reason = out.reason;
    result.iterations = out.iterations;
    if (out.status == LongStatus::Converged || !kept.found) {
        result.gap = out.gap;
        // The last level, or where the last reference had none the largest seen.
        result.delta = std::isfinite(t.delta) ? std::fabs(t.delta) : out.best_delta;
        result.max_error = t.search.max_error;
        result.band_errors = t.search.band_errors;
        result.taps = taps_of(p, t.series);
    } else {
        result.gap = kept.gap;
        result.delta = kept.delta;
        result.max_error = kept.max_error;
        result.band_errors = kept.band_errors;
        result.taps = taps_of(p, kept.series);
        result.reason += "; the taps are the trial of the smallest gap";
        peak = kept.peak;
    }
    // Every reference's levelled error is at most the optimum's: only where
    // even the largest of them is below the floor is the optimum taken to be.
    // The largest error of the last trial bounds the optimum's from above:
    // a trial far from it is no evidence of where the optimum lies.
    const double level = floor_level(p, out.best_delta);
    const double upper = floor_level(p, result.max_error);
    const bool below = (result.max_error > 0.0 && level < LONG_PRECISION_FLOOR && upper < FLOOR_EVIDENCE) ||
                       t.shorter_bound < LONG_PRECISION_FLOOR;
    estimate = extrapolated_level(t.chain, p.length);
    if (!t.chain.empty()) {
        std::ostringstream from;
        from << t.chain.back().second << " at " << t.chain.back().first << " taps";
        chain_note = from.str();
    }
    if (below) {
        std::ostringstream why;
        why << "the optimum's error (" << level << " of the desired scale) lies below double precision's floor of "
            << LONG_PRECISION_FLOOR << "; the taps are the trial of the smallest gap";
        result.status = LongStatus::BelowPrecisionFloor;
        result.reason = why.str();
    }
    // Taps that are not all numbers are no filter: none are returned.
    bool finite = std::isfinite(result.delta) && std::isfinite(result.max_error);
    for (double h : result.taps) finite = finite && std::isfinite(h);
    if (!finite) {
        if (result.status != LongStatus::NotConverged) result.reason = "the arithmetic overflowed";
        result.status = LongStatus::NotConverged;
        result.reason += "; no trial had finite taps";
        result.taps.clear();
        result.gap = INFINITY;
        result.max_error = INFINITY;
    }
    return result;
}

// The attempts at the design of p, each with its chain of shorter designs,
// until one converges or is below the floor; otherwise the one of the
// smallest gap.
LongResult best_attempt(const Problem& p, const LongSpec& spec, VectorUnit unit, Workers* pool, Peak& peak) {
    LongResult best;
    for (double ratio : SHORTER_RATIOS) {
        double estimate = INFINITY;
        std::string chain_note;
        Peak trial_peak;
        LongResult r = attempt(p, spec, unit, pool, ratio, estimate, chain_note, trial_peak);
        if (r.status == LongStatus::NotConverged && estimate < LONG_PRECISION_FLOOR / FLOOR_MARGIN) {
            std::ostringstream why;
            why << "the errors of the shorter designs (" << chain_note << ") fall towards about " << estimate
                << " of the desired scale at this length, below double precision's floor of "
                << LONG_PRECISION_FLOOR << ": the optimum is out of reach (" << r.reason << ")";
            r.status = LongStatus::BelowPrecisionFloor;
            r.reason = why.str();
        }
        const bool done = r.status == LongStatus::Converged || r.status == LongStatus::BelowPrecisionFloor;
        if (done || best.taps.empty() || (std::isfinite(r.gap) && !(r.gap >= best.gap))) {
            best = std::move(r);
            peak = trial_peak;
        }
        // A design that starts from a spread reference has no other start.
        if (done || p.r <= SCALED_START_TERMS) break;
    }
    return best;
}

// The taps of a shorter design of the same symmetry as a filter of `length`
// taps: the same filter, centred (its terms are some of the longer one's).
std::vector<double> centred(const std::vector<double>& taps, std::int32_t length) {
    std::vector<double> out(static_cast<std::size_t>(length), 0.0);
    const std::size_t pad = (out.size() - taps.size()) / 2;
    std::copy(taps.begin(), taps.end(), out.begin() + static_cast<std::ptrdiff_t>(pad));
    return out;
}

// For a design that did not reach its optimum with its levelled errors
// deep down: designs of the same symmetry, shorter by PROBE_RATIO after
// PROBE_RATIO, until two have converged. A shorter design's terms are some
// of this one's, so its largest error bounds this optimum's from above:
// below the floor, that proves this optimum is too; above it, the two
// errors continued to this length (as the chain's) may still fall far
// below it. Where the longest of them does better than the result's own
// trial, the result takes its taps, centred.
void probe_floor(const Problem& p, const LongSpec& spec, VectorUnit unit, Workers* pool, LongResult& result) {
    std::vector<std::pair<std::int32_t, double>> converged;
    LongResult longest;
    double length = p.length;
    for (std::int32_t probe = 0; probe < PROBES && converged.size() < 2; ++probe) {
        length *= PROBE_RATIO;
        std::int32_t n = static_cast<std::int32_t>(length);
        if ((n - p.length) % 2 != 0) --n;
        if (n < LONG_LENGTH_MIN) break;
        const Problem q = problem_with_length(p, n);
        Peak unused;
        LongResult shorter = best_attempt(q, spec, unit, q.r >= THREADED_TERMS ? pool : nullptr, unused);
        const bool reached = shorter.status == LongStatus::Converged ||
                             (shorter.status == LongStatus::BelowPrecisionFloor && shorter.max_error > 0.0 &&
                              floor_level(q, shorter.max_error) < LONG_PRECISION_FLOOR);
        if (!reached) continue;
        converged.insert(converged.begin(), {n, floor_level(q, shorter.max_error)});
        if (converged.size() == 1) longest = std::move(shorter);
        if (converged.back().second < LONG_PRECISION_FLOOR) break;
    }
    if (converged.empty()) return;
    const auto& [n, error] = converged.back();
    std::ostringstream why;
    if (error < LONG_PRECISION_FLOOR) {
        why << "the design of " << n << " taps reaches an error of " << error
            << " of the desired scale, and more taps do no worse: the optimum lies below double precision's floor of "
            << LONG_PRECISION_FLOOR << " (the exchange at this length: " << result.reason << ")";
    } else if (result.status == LongStatus::BelowPrecisionFloor) {
        why << result.reason;
    } else {
        const double estimate = extrapolated_level(converged, p.length);
        if (!(estimate < LONG_PRECISION_FLOOR / FLOOR_MARGIN)) return;
        why << "the errors of the shorter designs (" << converged.front().second << " at " << converged.front().first
            << " taps, " << error << " at " << n << ") fall towards about " << estimate
            << " of the desired scale at this length, below double precision's floor of " << LONG_PRECISION_FLOOR
            << ": the optimum is out of reach (the exchange at this length: " << result.reason << ")";
    }
    result.status = LongStatus::BelowPrecisionFloor;
    result.reason = why.str();
    if (!result.taps.empty() && !(longest.max_error < result.max_error)) return;
    result.reason += "; the taps are the design of " + std::to_string(n) + " taps, centred";
    result.taps = centred(longest.taps, p.length);
    result.gap = longest.gap;
    result.delta = longest.delta;
    result.max_error = longest.max_error;
    result.band_errors = longest.band_errors;
}

}  // namespace

LongResult design_long(const LongSpec& spec, VectorUnit unit) {
    const std::string invalid = invalid_reason(spec);
    if (!invalid.empty()) return with_status(LongStatus::InvalidSpec, invalid);
    std::string degenerate;
    const Problem p = make_problem(spec, degenerate);
    if (!degenerate.empty()) return with_status(LongStatus::Degenerate, degenerate);
    {
        SearchGrid probe;
        make_search_grid(probe, p, spec.grid_density);
        if (static_cast<std::int32_t>(probe.f.size()) < p.r + 1) {
            return with_status(LongStatus::Degenerate, "the bands are too narrow for the reference of r+1 points");
        }
    }
    if (p.scale == 0.0) {
        LongResult result;
        result.terms = p.r;
        result.status = LongStatus::BelowPrecisionFloor;
        result.reason = "every desired value is 0: the optimum is the zero filter";
        result.taps.assign(static_cast<std::size_t>(p.length), 0.0);
        result.band_errors.assign(p.bands.size(), 0.0);
        return result;
    }
    Workers workers;
    Workers* pool = nullptr;
    if (p.r >= THREADED_TERMS && thread_count(spec.threads) > 1) {
        start_workers(workers, thread_count(spec.threads));
        pool = &workers;
    }
    Peak peak;
    LongResult best = best_attempt(p, spec, unit, pool, peak);
    const bool deep = best.status == LongStatus::NotConverged && floor_level(p, best.delta) < FLOOR_EVIDENCE;
    if (deep || best.status == LongStatus::BelowPrecisionFloor) probe_floor(p, spec, unit, pool, best);
    if (best.status == LongStatus::NotConverged && !best.taps.empty()) swamped_between_bands(peak, best);
    return best;
}

LongResult design_long(const LongSpec& spec) { return design_long(spec, processor_unit()); }

LongSpec long_spec_from_filter_spec(const FilterSpec& spec) {
    LongSpec out;
    out.length = spec.length;
    out.kind = spec.response_kind == RESPONSE_DIFFERENTIATOR ? LongKind::Differentiator
               : spec.response_kind == RESPONSE_HILBERT      ? LongKind::Hilbert
                                                             : LongKind::Gains;
    out.grid_density = std::max<std::int32_t>(out.grid_density, spec.grid_density);
    const std::int32_t bands = std::clamp<std::int32_t>(spec.band_count, 0, MAX_BANDS);
    const double fs = spec.sampling_khz;
    for (std::int32_t b = 1; b <= bands; ++b) {
        LongBand band;
        band.lower = static_cast<double>(spec.edges[2 * b - 1]) / fs;
        band.upper = static_cast<double>(spec.edges[2 * b]) / fs;
        band.value = spec.values[b];
        const double ripple = spec.ripples[b];
        band.weight = out.kind == LongKind::Hilbert          ? 1.0
                      : out.kind == LongKind::Differentiator ? ripple
                                                             : 1.0 / ripple;
        out.bands.push_back(band);
    }
    return out;
}

double long_tap_scale(const FilterSpec& spec) {
    return spec.response_kind == RESPONSE_DIFFERENTIATOR ? static_cast<double>(spec.sampling_khz) : 1.0;
}

LongResult design_long_filter(const FilterSpec& spec) {
    LongResult r = design_long(long_spec_from_filter_spec(spec));
    const double scale = long_tap_scale(spec);
    for (double& h : r.taps) h *= scale;
    return r;
}

const char* long_status_name(LongStatus status) {
    switch (status) {
    case LongStatus::Converged: return "converged";
    case LongStatus::NotConverged: return "not converged";
    case LongStatus::BelowPrecisionFloor: return "below the precision floor";
    case LongStatus::Degenerate: return "degenerate";
    case LongStatus::InvalidSpec: return "invalid specification";
    }
    return "unknown";
}

}  // namespace pmfir::longfir
