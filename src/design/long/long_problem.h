// The approximation problem of a long design: the symmetry case, the number
// of cosine terms, and the bands the search covers with their desired
// values and weights. The amplitude of every case is Q(f) P(f), P a cosine
// series of r terms, so the weighted error is E(f) = W(f) (D(f) - Q(f) P(f)).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/long/long_design.h"

namespace pmfir::longfir {

struct SearchBand {
    double lower = 0, upper = 0;  // the search's edges (kept off the zeros of Q)
    double value = 0, weight = 1;
    bool slope = false;           // the differentiator: D = value * f
    bool relative = false;        // W = weight / f
};

struct Problem {
    std::int32_t length = 0;
    std::int32_t r = 0;               // cosine terms
    std::int32_t symmetry_case = 1;   // 1 odd symmetric, 2 even symmetric, 3 odd antisymmetric, 4 even antisymmetric
    std::vector<SearchBand> bands;
    double scale = 0;                 // the largest |D| over the bands
};

// Q(f) of the case: 1, cos(pi f), sin(2 pi f), sin(pi f).
double amplitude_factor(std::int32_t symmetry_case, double f);
double desired_at(const SearchBand& b, double f);
double weight_at(const SearchBand& b, double f);

// Checks the specification: an empty string, or why it is invalid.
std::string invalid_reason(const LongSpec& spec);
// The problem of a valid specification; `degenerate` says why none can be
// solved (bands that touch, a band that asks for a nonzero amplitude where
// the case forces it to zero), or stays empty.
Problem make_problem(const LongSpec& spec, std::string& degenerate);
// The same problem for another length of the same parity.
Problem problem_with_length(const Problem& p, std::int32_t length);

// The smallest levelled error relative to the band's scale (the slope for a
// band of relative error, the largest desired value otherwise) at its weight.
double floor_level(const Problem& p, double delta);

}  // namespace pmfir::longfir
