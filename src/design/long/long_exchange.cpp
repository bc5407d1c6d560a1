#include "design/long/long_exchange.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/long/long_equilibrium.h"

namespace pmfir::longfir {

namespace {

// How far a continued reference goes beyond the shorter design, as a share
// of the step a position's offset would take if it fell as 1/(r+1) from the
// design before to the shorter one: near the transition bands the offsets
// change also with the ratio of the bands' width to a ripple's, so the
// continuation is damped (0.25 measured on the lowpass designs of 16,001 to
// 32,001 taps at 80 dB; 0.5 and 1 overshoot at 24,001).
constexpr double CONTINUATION = 0.25;

// The edges of band b for the points of a first reference: a quarter of a
// ripple off the zeros of Q, where a trial would have to be huge to reach
// the level.
void start_edges(const Problem& p, const SearchBand& b, double& lo, double& hi) {
    const double off = 0.25 / (p.r + 1);
    lo = b.lower;
    hi = b.upper;
    if (p.symmetry_case >= 3 && lo < off) lo = std::min(off, 0.5 * (b.lower + b.upper));
    if ((p.symmetry_case == 2 || p.symmetry_case == 3) && hi > 0.5 - off) hi = std::max(0.5 - off, 0.5 * (b.lower + b.upper));
}

// f, or the band's edge where f has the edge's abscissa: the search
// samples the edge at the edge's own frequency, and a reference point a
// rounding away from it would be a second point on the same abscissa.
double onto_edge(const SearchBand& b, double f) {
    const double x = std::cos(2.0 * std::numbers::pi * f);
    if (x == std::cos(2.0 * std::numbers::pi * b.lower)) return b.lower;
    if (x == std::cos(2.0 * std::numbers::pi * b.upper)) return b.upper;
    return f;
}

}  // namespace

namespace {

// Band b's points in a reference: [first, last).
void band_span(const Reference& ref, std::int32_t b, std::int32_t from, std::int32_t& last) {
    last = from;
    while (last < static_cast<std::int32_t>(ref.f.size()) && ref.band[static_cast<std::size_t>(last)] == b) ++last;
}

// The band's Chebyshev angle: the band's abscissae [cos 2 pi upper,
// cos 2 pi lower] mapped onto [-1, 1] and their arc cosine, a variable in
// which the extrema of a band lie about evenly, edges included.
struct BandAngle {
    double mid = 0, half = 0;
    explicit BandAngle(const SearchBand& b) {
        const double xl = std::cos(2.0 * std::numbers::pi * b.lower);
        const double xu = std::cos(2.0 * std::numbers::pi * b.upper);
        mid = 0.5 * (xl + xu);
        half = 0.5 * (xl - xu);
    }
    double of(double f) const {
        return std::acos(std::clamp((std::cos(2.0 * std::numbers::pi * f) - mid) / half, -1.0, 1.0));
    }
    double frequency(double theta) const {
        return std::acos(std::clamp(mid + half * std::cos(theta), -1.0, 1.0)) / (2.0 * std::numbers::pi);
    }
};

}  // namespace

namespace {

bool has_gap_of(const Problem& p, double terms) {
    double lower = 0.0;
    for (const SearchBand& b : p.bands) {
        if ((b.lower - lower) * p.r >= terms) return true;
        lower = b.upper;
    }
    return (0.5 - lower) * p.r >= terms;
}

void even_reference(const Problem& p, Reference& ref) {
    const std::int32_t points = p.r + 1;
    double total = 0.0;
    for (const SearchBand& b : p.bands) total += b.upper - b.lower;
    std::size_t b = 0;
    double start = 0.0;  // the total width of the bands before band b
    for (std::int32_t j = 0; j < points; ++j) {
        const double s = points == 1 ? 0.0 : total * j / (points - 1);
        while (b + 1 < p.bands.size() && s > start + (p.bands[b].upper - p.bands[b].lower)) {
            start += p.bands[b].upper - p.bands[b].lower;
            ++b;
        }
        const SearchBand& band = p.bands[b];
        double lo = 0, hi = 0;
        start_edges(p, band, lo, hi);
        const double f = band.lower + (s - start);
        ref.f[static_cast<std::size_t>(j)] =
            onto_edge(band, std::clamp(lo + (f - band.lower) * (hi - lo) / (band.upper - band.lower), lo, hi));
        ref.band[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(b);
    }
}

}  // namespace

void spread_reference(const Problem& p, Reference& ref) {
    const std::int32_t points = p.r + 1;
    ref.f.resize(static_cast<std::size_t>(points));
    ref.band.resize(static_cast<std::size_t>(points));
    if (!has_gap_of(p, SPREAD_GAP_TERMS)) {
        even_reference(p, ref);
        return;
    }
    const std::vector<BandMeasure> measure = equilibrium_measure(p);
    std::size_t at = 0;
    double mass_before = 0.0;
    for (std::size_t b = 0; b < p.bands.size(); ++b) {
        const SearchBand& band = p.bands[b];
        // Cumulative rounding: the counts add up to r+1 exactly.
        mass_before += measure[b].mass;
        const auto placed = static_cast<std::int32_t>(at);
        const std::int32_t count = b + 1 == p.bands.size()
                                       ? points - placed
                                       : std::min(points - placed,
                                                  static_cast<std::int32_t>(std::llround(points * mass_before)) - placed);
        const BandAngle angle(band);
        double lo = 0, hi = 0;
        start_edges(p, band, lo, hi);
        for (std::int32_t j = 0; j < count; ++j) {
            const double share = count == 1 ? 0.5 : static_cast<double>(j) / (count - 1);
            const double f = std::clamp(angle.frequency(angle_at_share(measure[b], share)), lo, hi);
            ref.f[at] = onto_edge(band, f);
            ref.band[at] = static_cast<std::int32_t>(b);
            ++at;
        }
    }
}

void scaled_counts(const Problem& p, const Reference& shorter, std::vector<std::int32_t>& counts) {
    const std::int32_t points = p.r + 1;
    const auto old_points = static_cast<std::int32_t>(shorter.f.size());
    const auto bands = static_cast<std::int32_t>(p.bands.size());
    counts.assign(static_cast<std::size_t>(bands), 0);
    std::int32_t first = 0, old_seen = 0, placed = 0;
    for (std::int32_t b = 0; b < bands; ++b) {
        std::int32_t last = first;
        band_span(shorter, b, first, last);
        old_seen += last - first;
        // Cumulative rounding: the counts add up to r+1 exactly.
        const auto target = static_cast<std::int32_t>(
            std::llround(static_cast<double>(old_seen) * points / static_cast<double>(old_points)));
        const std::int32_t count = b + 1 == bands ? points - placed : target - placed;
        counts[static_cast<std::size_t>(b)] = count;
        placed += count;
        first = last;
    }
}

namespace {
// The band angle at relative position s (0..1) along the points
// [first, first + m) of ref.
double angle_at(const BandAngle& angle, const Reference& ref, std::int32_t first, std::int32_t m, double s) {
    const double t = s * (m - 1);
    const auto i = std::min(static_cast<std::int32_t>(t), m - 2);
    const double w = t - i;
    const double a = angle.of(ref.f[static_cast<std::size_t>(first + i)]);
    const double z = angle.of(ref.f[static_cast<std::size_t>(first + i + 1)]);
    return a + w * (z - a);
}
}  // namespace

void scaled_reference(const Problem& p, const Reference& shorter, const std::vector<std::int32_t>& counts,
                      Reference& ref, const Reference* prior) {
    std::int32_t prior_first = 0;
    // The continuation's factor on the offset from the design before.
    const double inv_new = 1.0 / (p.r + 1), inv_old = 1.0 / static_cast<double>(shorter.f.size());
    const double gain = prior == nullptr ? 0.0
                                         : CONTINUATION * (inv_new - inv_old) /
                                               (inv_old - 1.0 / static_cast<double>(prior->f.size()));
    const auto bands = static_cast<std::int32_t>(p.bands.size());
    std::size_t at = 0;
    std::int32_t first = 0;
    for (std::int32_t b = 0; b < bands; ++b) {
        std::int32_t last = first;
        band_span(shorter, b, first, last);
        const std::int32_t old_count = last - first;
        const std::int32_t count = counts[static_cast<std::size_t>(b)];
        const SearchBand& band = p.bands[static_cast<std::size_t>(b)];
        const BandAngle angle(band);
        std::int32_t prior_last = prior_first;
        if (prior != nullptr) band_span(*prior, b, prior_first, prior_last);
        const std::int32_t prior_count = prior_last - prior_first;
        for (std::int32_t j = 0; j < count; ++j) {
            double f;
            if (old_count >= 2 && count >= 2) {
                const double t = static_cast<double>(j) * (old_count - 1) / (count - 1);
                const auto i = std::min(static_cast<std::int32_t>(t), old_count - 2);
                const double w = t - i;
                const double a = angle.of(shorter.f[static_cast<std::size_t>(first + i)]);
                const double z = angle.of(shorter.f[static_cast<std::size_t>(first + i + 1)]);
                double phi = a + w * (z - a);
                if (prior_count >= 2) {
                    const double s = static_cast<double>(j) / (count - 1);
                    const double phi1 = angle_at(angle, *prior, prior_first, prior_count, s);
                    phi = std::clamp(phi + gain * (phi - phi1), 0.0, std::numbers::pi);
                }
                f = angle.frequency(phi);
            } else {
                f = band.lower + (band.upper - band.lower) * (count == 1 ? 0.5 : static_cast<double>(j) / (count - 1));
            }
            double lo = 0, hi = 0;
            start_edges(p, band, lo, hi);
            ref.f[at] = onto_edge(band, std::clamp(f, lo, hi));
            ref.band[at] = b;
            ++at;
        }
        prior_first = prior_last;
        first = last;
    }
}

namespace {

// Keeps, of each run of extrema of one sign, the largest; returns the count.
std::int32_t merge_runs(Candidate* c, std::int32_t n) {
    std::int32_t m = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (m > 0 && (c[m - 1].e > 0) == (c[i].e > 0)) {
            if (std::fabs(c[i].e) > std::fabs(c[m - 1].e)) c[m - 1] = c[i];
        } else {
            c[m++] = c[i];
        }
    }
    return m;
}

void erase_at(Candidate* c, std::int32_t& n, std::int32_t i) {
    std::copy(c + i + 1, c + n, c + i);
    --n;
}

// Drops extrema until `keep` are left with alternating signs: one at an end
// where one too many, else the smallest with the smaller of its neighbours.
void trim(Candidate* c, std::int32_t& n, std::int32_t keep) {
    while (n > keep) {
        if (n - keep == 1) {
            erase_at(c, n, std::fabs(c[0].e) < std::fabs(c[n - 1].e) ? 0 : n - 1);
            continue;
        }
        std::int32_t smallest = 0;
        for (std::int32_t i = 1; i < n; ++i) {
            if (std::fabs(c[i].e) < std::fabs(c[smallest].e)) smallest = i;
        }
        if (smallest == 0 || smallest == n - 1) {
            erase_at(c, n, smallest);
            continue;
        }
        const std::int32_t neighbour =
            std::fabs(c[smallest - 1].e) < std::fabs(c[smallest + 1].e) ? smallest - 1 : smallest + 1;
        erase_at(c, n, std::max(smallest, neighbour));
        erase_at(c, n, std::min(smallest, neighbour));
    }
}

}  // namespace

bool exchange_reference(const Candidate* candidates, std::int32_t count, double delta, std::int32_t r,
                        std::vector<Candidate>& scratch, Reference& ref) {
    Candidate* c = scratch.data();
    const double level = std::fabs(delta);
    // The candidates at or above the level merged in frequency order with
    // the reference's points, whose error is (-1)^i delta.
    std::int32_t n = 0;
    std::int32_t i = 0;
    for (std::int32_t k = 0; k <= r || i < count;) {
        const bool take_reference =
            k <= r && (i >= count || ref.f[static_cast<std::size_t>(k)] <= candidates[i].f);
        if (take_reference && i < count && ref.f[static_cast<std::size_t>(k)] == candidates[i].f) {
            c[n++] = candidates[i];  // the search's value there stands for the reference point
            ++k;
            ++i;
        } else if (take_reference) {
            c[n++] = Candidate{ref.f[static_cast<std::size_t>(k)], k % 2 == 0 ? delta : -delta,
                               ref.band[static_cast<std::size_t>(k)]};
            ++k;
        } else {
            if (std::fabs(candidates[i].e) >= level) c[n++] = candidates[i];
            ++i;
        }
    }
    n = merge_runs(c, n);
    if (n < r + 1) return false;
    trim(c, n, r + 1);
    for (std::int32_t i = 0; i <= r; ++i) {
        ref.f[static_cast<std::size_t>(i)] = c[i].f;
        ref.band[static_cast<std::size_t>(i)] = c[i].band;
    }
    return true;
}

}  // namespace pmfir::longfir
