// Where the extrema of a long design's error lie, before any trial: the
// equilibrium measure of the bands' abscissae x = cos(2 pi f). The extrema
// of the best approximations of growing degree on a union of intervals
// spread by it (a Chebyshev polynomial's by the arc sine density on one
// interval), so a first reference placed at its quantiles is nearly an
// alternant, and its interpolant is as well conditioned as the bands allow.
//
// On bands [a_i, b_i] in x the density is |p(x)| / sqrt(|R(x)|), R the
// product of x minus every edge and p of degree (bands - 1) with a zero in
// each gap, fixed by the measure of every gap being 0 (a linear system).
#pragma once

#include <cstdint>
#include <vector>

#include "design/long/long_problem.h"

namespace pmfir::longfir {

// One band's share: its mass (the shares of all bands add up to 1) and its
// distribution over the band angle theta (x = mid + half cos theta, theta
// = 0 at the band's lower edge, pi at its upper), tabulated.
struct BandMeasure {
    double mass = 0;
    std::vector<double> cumulative;  // at theta = pi j / (size - 1), from 0 to 1
};

std::vector<BandMeasure> equilibrium_measure(const Problem& p);

// The band angle below which the share q (0..1) of the band's mass lies.
double angle_at_share(const BandMeasure& m, double q);

}  // namespace pmfir::longfir
