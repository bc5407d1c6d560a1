// The reference of the exchange: r+1 frequencies in increasing order, where
// the trial error alternates. A first reference spread over the bands, one
// scaled from a shorter design, and the multiple exchange that replaces the
// whole reference by the search's extrema.
#pragma once

#include <cstdint>
#include <vector>

#include "design/long/long_problem.h"
#include "design/long/long_search.h"

namespace pmfir::longfir {

struct Reference {
    std::vector<double> f;           // r+1 frequencies
    std::vector<std::int32_t> band;  // the band of each
};

// Where a region between the bands (or beyond the outer ones) is at least
// this many terms' spacing (1/r of the frequency) wide, a spread reference
// follows the bands' equilibrium measure; in narrower ones that measure
// differs little from even spacing in frequency.
constexpr double SPREAD_GAP_TERMS = 1.0;

// r+1 points at the quantiles of the bands' equilibrium measure
// (long_equilibrium.h), both edges of every band among them where there are
// enough. (Points evenly spaced in frequency inside a band that ends short
// of 0 or 1/2 make an interpolant of the Runge kind, whose values the
// rounding swamps once r is a few dozen.) Where no gap is SPREAD_GAP_TERMS
// wide, they are spread evenly over the bands' total width in frequency.
void spread_reference(const Problem& p, Reference& ref);

// The points of each band in a reference of r+1 points scaled from a
// shorter one: each band keeps its share.
void scaled_counts(const Problem& p, const Reference& shorter, std::vector<std::int32_t>& counts);

// The reference of a shorter design of the same bands, mapped band by band:
// counts[b] points in band b (adding up to r+1), placed at the same
// relative positions along the shorter reference's points in it. With
// `prior`, the reference of the design before the shorter one, each band
// angle moves on beyond the shorter one's by part of the change from
// prior's at the same relative position.
void scaled_reference(const Problem& p, const Reference& shorter, const std::vector<std::int32_t>& counts,
                      Reference& ref, const Reference* prior = nullptr);

// The multiple exchange: the extrema whose error is at least |delta| (all of
// them where those are too few) together with the reference's points (whose
// error is +-delta, so that r+1 alternating points are always there), one of each run of one sign (the largest),
// then the smallest dropped, keeping the signs alternating, until r+1 are
// left. Returns false where fewer than r+1 alternating extrema were found.
// `scratch` holds candidate_count entries.
bool exchange_reference(const Candidate* candidates, std::int32_t count, double delta, std::int32_t r,
                        std::vector<Candidate>& scratch, Reference& ref);

}  // namespace pmfir::longfir
