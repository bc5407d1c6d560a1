// The weighted error of an exchange iteration's polynomial at grid points,
// E(l) = (P(l) - D(l)) * W(l), for the exchange's search. Each grid point's
// abscissa is computed once per design and each point's error at most once
// per iteration (the search visits some points more than once). Where the
// search is about to need further points, their errors are computed side by
// side with the one asked for: two at a time on the baseline unit, four or
// eight with AVX2, eight in one register with AVX-512. Each lane is still the same sum in the same order, with no
// fused multiply-add, so the values do not depend on how the points were
// grouped.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "design/exchange.h"
#include "design/grid.h"
#include "design/vector_unit.h"

namespace pmfir {

// Up to seven points the search will likely ask for after the current one,
// the likeliest first; 0 for none.
constexpr std::int32_t MAX_LANES = 8;
using Lookahead = std::array<std::int32_t, MAX_LANES - 1>;

struct WeightedError {
    const DenseGrid& grid;
    const ReferenceSet& ref;
    std::int32_t n;             // reference size r+1
    VectorUnit unit;            // the unit the lanes run on
    std::int32_t lanes;         // points computed together: 2, 4 or 8
    std::int32_t iteration = 0;
    std::vector<double> abscissa;        // cos(2*pi*f(l)), l = 1..npoints
    std::vector<float> value;            // E(l) of the iteration stamp(l)
    std::vector<std::int32_t> stamp;

    // Sized for the grid, the lanes on usable_unit(wanted): with AVX-512
    // eight in one register; with AVX2 avx2_lanes (4 or 8), or where it is
    // REFERENCE_CHOOSES_LANES eight in two registers for references of up
    // to EIGHT_LANE_REFERENCE points, where the sums are short enough for
    // the time to go into waiting for their results, four for longer ones;
    // two on the baseline.
    WeightedError(const DenseGrid& g, const ReferenceSet& r, VectorUnit wanted, std::int32_t avx2_lanes);

    // Starts an iteration: the polynomial is the one ref now holds.
    void begin_iteration(std::int32_t number) { iteration = number; }

    // cos(2*pi*f(l)) in double precision.
    double abscissa_of(std::int32_t l) const { return abscissa[l]; }

    // E(l); ahead() gives the points the search will likely ask for next.
    template <typename Ahead>
    float operator()(std::int32_t l, Ahead ahead) {
        if (stamp[l] != iteration) evaluate(l, ahead());
        return value[l];
    }

    void evaluate(std::int32_t l, const Lookahead& ahead);

    // Whether E(l) is known in this iteration, and then its value.
    bool known(std::int32_t l, float& e) const {
        if (l < 1 || l > grid.npoints || stamp[static_cast<std::size_t>(l)] != iteration) return false;
        e = value[static_cast<std::size_t>(l)];
        return true;
    }
};

constexpr std::int32_t EIGHT_LANE_REFERENCE = 40;

// The barycentric quotient of ref's points 1..n (numerator over denominator,
// before lagrange_interpolate rounds it to single) at xi(0..count-1), several
// at a time (four with AVX2, two on the baseline) on usable_unit(unit).
void interpolate_many(const ReferenceSet& ref, std::int32_t n, const double* xi, double* out, std::size_t count,
                      VectorUnit unit = processor_unit());

}  // namespace pmfir
