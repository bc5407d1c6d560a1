// Discrete Fourier transforms for the long-filter engine: a radix-2 complex
// transform, Bluestein's chirp transform for any other length, and the two
// cosine transforms the engine needs (cosine-series coefficients from values
// at the Chebyshev points, and a series evaluated on a uniform frequency
// grid). Plans hold every table and scratch buffer, so that a transform
// allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "design/long/long_workers.h"
#include "design/vector_unit.h"

namespace pmfir::longfir {

// The transform of a power-of-two length n: X(k) = sum_j x(j) e^(-2 pi i jk/n).
struct Radix2Plan {
    std::int32_t n = 0;
    // The twiddles of every stage side by side: for the stage of span len,
    // cos and -sin of 2 pi k / len, k < len/2, from index len/2 - 1 on.
    std::vector<double> cos_w, sin_w;
    std::vector<std::int32_t> reversed;     // bit-reversed index
    VectorUnit unit = processor_unit();     // the unit the butterflies run on (every one gives the same bits)
};

void make_radix2_plan(Radix2Plan& plan, std::int32_t n);
// In place on re[0..n-1], im[0..n-1]; with workers, long transforms in
// parallel (the same bits).
void radix2_forward(const Radix2Plan& plan, double* re, double* im, Workers* workers = nullptr);

// The transform of any length m through a convolution of power-of-two
// length (Bluestein).
struct ChirpPlan {
    std::int32_t m = 0;
    Radix2Plan inner;
    std::vector<double> chirp_re, chirp_im;        // e^(-i pi j^2/m), j < m
    std::vector<double> kernel_re, kernel_im;      // transform of the conjugate chirp, wrapped
    std::vector<double> work_re, work_im;
};

void make_chirp_plan(ChirpPlan& plan, std::int32_t m);
// In place on re[0..m-1], im[0..m-1].
void chirp_forward(ChirpPlan& plan, double* re, double* im, Workers* workers = nullptr);

// Cosine-series coefficients c(0..L) of the polynomial of degree at most L
// in cos(w) whose values at w = pi j / L, j = 0..L, are v(0..L) (the
// Chebyshev points of the second kind, in the frequency variable).
struct SeriesFromValuesPlan {
    std::int32_t L = 0;
    ChirpPlan dft;                  // length L: the even extension's real transform of length 2L
    std::vector<double> re, im;
    std::vector<double> cos_t, sin_t;  // cos, sin of pi k / L, k <= L
};

void make_series_from_values_plan(SeriesFromValuesPlan& plan, std::int32_t L);
void series_from_values(SeriesFromValuesPlan& plan, const double* v, double* c, Workers* workers = nullptr);

// Values u(i) = sum_{k<terms} c(k) cos(pi i k / K), i = 0..K, of a cosine
// series of fewer than K terms on the uniform grid of K+1 points over
// [0, pi] (K a power of two): the even extension's real transform, taken as
// a complex transform of half its length.
struct SeriesOnGridPlan {
    std::int32_t K = 0;
    Radix2Plan half;                // length K
    std::vector<double> re, im;
    std::vector<double> cos_t, sin_t;  // cos, sin of pi k / K, k <= K/2
};

void make_series_on_grid_plan(SeriesOnGridPlan& plan, std::int32_t K);
void series_on_grid(SeriesOnGridPlan& plan, const double* c, std::int32_t terms, double* u,
                    Workers* workers = nullptr);

// The least power of two >= n.
std::int32_t power_of_two_at_least(std::int64_t n);

}  // namespace pmfir::longfir
