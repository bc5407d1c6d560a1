// The design engine's entry point: specification in, design result out.
// Pure computation; nothing here reads or writes anything but the records.
#pragma once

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

// Designs the filter of `spec`, whose edges are fractions of the sampling
// frequency (normalise_edges), and returns the edges to kilohertz
// (edges_to_khz). Sets every field of
// `result` the design owns: coefficients and unquantized coefficients
// h(1..N), half length, symmetry flags, term and reference counts, deviation,
// warning (falling deviation, iteration limit or a coefficient that is not a
// finite number); quantization bits and flag are 0. `pi` receives the
// design's double-precision pi.
void design_filter(FilterSpec& spec, DesignResult& result, double& pi);
void design_filter(FilterSpec& spec, DesignResult& result, double& pi, DesignDiagnostics& diagnostics);

// Normalises the edges of a specification in kilohertz, then designs.
void design_filter_khz(FilterSpec& spec, DesignResult& result, double& pi);
void design_filter_khz(FilterSpec& spec, DesignResult& result, double& pi, DesignDiagnostics& diagnostics);

}  // namespace pmfir
