/*
 * Checks a design specification and turns it into the approximation problem: symmetry case,
 * cosine-term count, and search bands kept off the points where the amplitude is forced to zero.
 * The specification must pass invalid_reason first, because make_problem does not repeat those
 * checks and only reports conflicts that depend on the symmetry case or on touching bands. The
 * desired value and weight functions serve both the setup here and later evaluation of the error.
 */
#include "design/long/long_problem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "design/grid.h"

namespace pmfir::longfir {

double amplitude_factor(std::int32_t symmetry_case, double f) {
    switch (symmetry_case) {
    case 1: return 1.0;
    case 2: return std::cos(std::numbers::pi * f);
    case 3: return std::sin(2.0 * std::numbers::pi * f);
    default: return std::sin(std::numbers::pi * f);
    }
}

double desired_at(const SearchBand& b, double f) { return b.slope ? b.value * f : b.value; }

// A relative band must never be evaluated at f = 0. make_problem sets the flag only for
// differentiators, whose cases 3 and 4 have their lower edge raised to the clearance.
double weight_at(const SearchBand& b, double f) { return b.relative ? b.weight / f : b.weight; }

namespace {

// Length 7 gives 4 terms in case 1 but 3 in case 3; length 8 gives 4 in either even case.
std::int32_t terms_of(std::int32_t length, std::int32_t symmetry_case) {
    return symmetry_case == 1 ? (length - 1) / 2 + 1 : length / 2;
}

std::int32_t case_of(std::int32_t length, LongKind kind) {
    const bool odd = length % 2 == 1;
    if (kind == LongKind::Gains) return odd ? 1 : 2;
    return odd ? 3 : 4;
}

}  // namespace

// Reports the first failure only. The range tests on floating-point fields are written as negated
// conditions so that a NaN, which fails every comparison, is rejected too.
std::string invalid_reason(const LongSpec& spec) {
    std::ostringstream why;
    if (spec.length < LONG_LENGTH_MIN || spec.length > LONG_LENGTH_MAX) {
        why << "the length " << spec.length << " is outside " << LONG_LENGTH_MIN << ".." << LONG_LENGTH_MAX;
    } else if (spec.bands.empty() || spec.bands.size() > static_cast<std::size_t>(LONG_BANDS_MAX)) {
        why << "a design needs 1 to " << LONG_BANDS_MAX << " bands, not " << spec.bands.size();
    } else if (spec.grid_density < 1 || spec.grid_density > 256) {
        why << "the grid density " << spec.grid_density << " is outside 1..256";
    } else if (!(spec.tolerance > 0.0 && spec.tolerance < 1.0)) {
        why << "the tolerance must lie between 0 and 1";
    } else if (spec.max_iterations < 0 || spec.threads < 0) {
        why << "the iteration limit and the thread count must not be negative";
    } else if (spec.kind != LongKind::Gains && spec.kind != LongKind::Differentiator &&
               spec.kind != LongKind::Hilbert) {
        why << "unknown response kind";
    }
    // Runs only while no reason has been found, so a bad length or count is not followed by band
    // messages.
    for (std::size_t b = 0; why.str().empty() && b < spec.bands.size(); ++b) {
        const LongBand& band = spec.bands[b];
        if (!(band.lower >= 0.0 && band.lower < band.upper && band.upper <= 0.5)) {
            why << "band " << b + 1 << " needs 0 <= lower < upper <= 0.5";
        } else if (!std::isfinite(band.value)) {
            why << "band " << b + 1 << " has a value that is not a finite number";
        } else if (!(band.weight > 0.0 && std::isfinite(band.weight))) {
            // Bands that merely touch pass this check; make_problem reports them as degenerate.
            why << "band " << b + 1 << " needs a positive finite weight";
        } else if (b > 0 && band.lower < spec.bands[b - 1].upper) {
            why << "band " << b + 1 << " overlaps band " << b << " or comes before it";
        }
    }
    return why.str();
}

Problem make_problem(const LongSpec& spec, std::string& degenerate) {
    Problem p;
    p.length = spec.length;
    p.symmetry_case = case_of(spec.length, spec.kind);
    p.r = terms_of(spec.length, p.symmetry_case);
    const bool zero_at_0 = p.symmetry_case >= 3;
    const bool zero_at_half = p.symmetry_case == 2 || p.symmetry_case == 3;
    std::ostringstream why;
    for (std::size_t i = 0; i < spec.bands.size(); ++i) {
        const LongBand& in = spec.bands[i];
        SearchBand b;
        b.lower = in.lower;
        b.upper = in.upper;
        b.value = in.value;
        b.weight = in.weight;
        b.slope = spec.kind == LongKind::Differentiator;
        b.relative = b.slope && in.value >= static_cast<double>(SLOPE_THRESHOLD);
        // The error where Q is zero is W * D there, which no taps change:
        // a band may reach such a point only where that is 0.
        if (zero_at_0 && b.lower < LONG_ZERO_CLEARANCE) {
            // A sloped band is exempt because its desired value, value * f, is already 0 at f = 0.
            if (!b.slope && b.value != 0.0 && why.str().empty()) {
                why << "band " << i + 1 << " asks for " << b.value
                    << " at f = 0, where an antisymmetric filter's amplitude is 0";
            }
            b.lower = LONG_ZERO_CLEARANCE;
        }
        if (zero_at_half && b.upper > 0.5 - LONG_ZERO_CLEARANCE) {
            // Evaluated at 0.5 itself, not at the band edge: a differentiator of slope 2 and odd
            // length asks for 1 there and is refused.
            if (desired_at(b, 0.5) != 0.0 && why.str().empty()) {
                why << "band " << i + 1 << " asks for " << desired_at(b, 0.5) << " at f = 0.5, where the amplitude of "
                    << (p.symmetry_case == 2 ? "an even-length symmetric" : "an odd-length antisymmetric")
                    << " filter is 0";
            }
            b.upper = 0.5 - LONG_ZERO_CLEARANCE;
        }
        // Moving the edges inward can leave a very narrow band empty or reversed.
        if (!(b.lower < b.upper) && why.str().empty()) why << "band " << i + 1 << " is too narrow to search";
        // Compares the edges as specified, since the moved ones could hide a contact.
        if (i > 0 && in.lower == spec.bands[i - 1].upper && why.str().empty()) {
            why << "bands " << i << " and " << i + 1 << " touch at f = " << in.lower
                << "; a design needs a transition band between them";
        }
        // The desired value is constant or linear in f, so its largest magnitude lies at an edge:
        // slope 2 over 0.1..0.4 gives 0.8.
        p.scale = std::max(p.scale, std::max(std::fabs(desired_at(b, b.lower)), std::fabs(desired_at(b, b.upper))));
        p.bands.push_back(b);
    }
    degenerate = why.str();
    return p;
}

// The bands and scale are copied unchanged, and their edges were moved for this symmetry case, so
// the new length must keep the parity.
Problem problem_with_length(const Problem& p, std::int32_t length) {
    Problem q = p;
    q.length = length;
    q.r = terms_of(length, p.symmetry_case);
    return q;
}

double floor_level(const Problem& p, double delta) {
    double level = INFINITY;
    for (const SearchBand& b : p.bands) {
        // For a relative band f cancels between weight / f and value * f, leaving weight times
        // slope. With delta 0.01 and scale 1, weights 1 and 10 give 0.01 and 0.001, and the
        // smaller is returned.
        const double unit = b.relative ? b.weight * std::fabs(b.value) : b.weight * p.scale;
        level = std::min(level, unit > 0.0 ? std::fabs(delta) / unit : 0.0);
    }
    return level;
}

}  // namespace pmfir::longfir
