// The design engine's entry point: a specification in kilohertz in, the
// designed filter out. Pure computation; nothing here reads or writes
// anything but the records.
#pragma once

#include <array>
#include <cstdint>

#include "design/exchange.h"
#include "design/records.h"

namespace pmfir {

// What a design went through, for tests and benchmarks; the program itself
// only needs DesignResult.warning.
struct DesignDiagnostics {
    ExchangeStop stop = ExchangeStop::CONVERGED;
    std::int32_t iterations = 0;
    std::int32_t npoints = 0;           // grid points in use
    std::int32_t symmetry_case = 0;     // 1..4
    bool mapping = false;               // samples placed on the grid's sub-interval
    bool finite = true;                 // every coefficient a finite number
};

struct Design {
    // The fields the design owns: coefficients and unquantized coefficients
    // h(1..N), half length, symmetry flags, term and reference counts,
    // deviation, warning (falling deviation, iteration limit or a coefficient
    // that is not a finite number); quantization bits and flag 0. The other
    // fields are as a new record has them: the response tables and the band
    // deviations come from response.h, the quantization from quantize.h.
    DesignResult result;
    // The band edges edges(1..edge_count) in kilohertz as the design leaves
    // them: divided by the sampling frequency for the design and multiplied
    // by it again, both in single precision, which can move an edge by a unit
    // in its last place. These are the edges a run keeps (its report, its
    // coefficient file and its next design use them); the entries beyond
    // edge_count are the specification's own.
    std::array<float, MAX_EDGES + 1> edges{};
    // The design's double-precision pi, which the response evaluation of this
    // design (and of a coefficient file read after it) uses.
    double pi = 0.0;
    DesignDiagnostics diagnostics;
};

// Designs the filter of `spec`: its edges in kilohertz, its length 3..130,
// the grid density it asks for (kept within the grid's bounds). A
// specification that passes the checks (checks/spec_checks.h) gives a
// finite design; any other one still returns, with the warning set when the
// arithmetic did not give finite coefficients.
Design design_filter(const FilterSpec& spec);

// What a run keeps of a design: the edges as designed into spec.edges, the
// fields the design owns into `result` (an earlier quantization's codes and
// exponent, the response tables, the band deviations and the reserved value
// stay as they were, as the coefficient file then writes them), and the
// design's pi.
void take_design(const Design& design, FilterSpec& spec, DesignResult& result, double& pi);

}  // namespace pmfir
