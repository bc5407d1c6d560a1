// The long engine's search for the error's extrema: the trial series on a
// dense uniform grid (K+1 points over [0, 1/2], K a power of two, by one
// transform), the weighted error at the grid points inside the bands and at
// the band edges, and every local extremum refined between its neighbours
// on a local interpolant of the grid values (12 points, exact for the
// polynomial to far below the error at 8 or more points per term).
#pragma once

#include <cstdint>
#include <vector>

#include "design/long/long_problem.h"
#include "design/long/long_workers.h"

namespace pmfir::longfir {

struct Candidate {
    double f = 0;  // frequency, fraction of the sampling frequency
    double e = 0;  // the weighted error there
    std::int32_t band = 0;
};

struct SearchGrid {
    std::int32_t K = 0;
    // By sample: the band edges and the grid points strictly inside each
    // band, band after band.
    std::vector<double> f, wd, wq, inverse_w;  // f, W*D, W*Q, 1/W
    std::vector<std::int32_t> grid;            // grid index, or -1 for an edge
    std::vector<std::int32_t> band;
    std::vector<std::int32_t> band_begin;      // band b's samples: [band_begin[b], band_begin[b+1])
    std::vector<double> u;                     // the trial series P at the K+1 grid points
    std::vector<double> e;                     // the weighted error by sample

    // The work in chunks of samples; each chunk's extrema go to the
    // candidates from its first sample on.
    std::int32_t chunk_size = 0;
    std::int32_t chunks = 0;
    std::vector<Candidate> found;
    std::vector<std::int32_t> found_count;
    std::vector<double> chunk_max, chunk_band_error;

    // The result: the extrema in frequency order, max |E| and max |D - A|
    // by band.
    std::vector<Candidate> candidates;
    std::int32_t candidate_count = 0;
    double max_error = 0;
    std::vector<double> band_errors;
};

// The grid points per term the search uses for a requested density.
std::int32_t search_density(std::int32_t requested);
// The samples of the problem at that density; every buffer the search needs.
void make_search_grid(SearchGrid& s, const Problem& p, std::int32_t density);
// The extrema of the weighted error of the series whose grid values are in
// s.u; with workers, in parallel (the same result).
void search_extrema(SearchGrid& s, const Problem& p, Workers* workers);

// P at grid position pos (in grid steps, f = pos / (2K)) from the grid
// values, by the 12-point interpolant around it.
double local_value(const std::vector<double>& u, std::int32_t K, double pos);

}  // namespace pmfir::longfir
