/*
 * Turns a specification into filter coefficients in one pass: dense grid, exchange, impulse
 * response, then a check for non-finite numbers. The steps share `spec`, whose edges must be
 * fractions on entry to design_filter and are kilohertz on return, so a second design from the
 * same record has to go through design_filter_khz.
 */
#include "design/design.h"

#include <algorithm>
#include <cmath>

#include "design/edges.h"
#include "design/grid.h"
#include "design/impulse.h"

namespace pmfir {

void design_filter(FilterSpec& spec, DesignResult& result, double& pi, DesignDiagnostics& diagnostics) {
    const DenseGrid grid = build_dense_grid(spec);
    pi = grid.pi;

    const ExchangeResult exchange = remez_exchange(grid);
    diagnostics.mapping = recover_impulse_response(grid, exchange, spec, result);
    // Comes after the grid and the recovery, which both receive the spec with its edges still as
    // fractions.
    edges_to_khz(spec);

    const std::int32_t n = design_length(spec);
    result.antisymmetric = grid.antisymmetric;
    result.odd_length = grid.odd_length;
    result.function_count = grid.r;
    // One more reference than functions, because the deviation is an unknown too: 10 functions
    // need 11.
    result.extremal_count = grid.r + 1;
    result.quantization_bits = 0;
    result.is_quantized = 0;

    // Arithmetic that overflowed must not pass for a finished design.
    bool finite = std::isfinite(result.deviation);
    // Coefficients count from 1, so slot 0 is not tested.
    for (std::int32_t i = 1; i <= n; ++i) finite = finite && std::isfinite(result.unquantized_coefficients[i]);
    // Only raises the warning; one already set stays when every number is finite.
    if (!finite) result.warning = 1;

    diagnostics.stop = exchange.stop;
    diagnostics.iterations = exchange.iterations;
    diagnostics.npoints = grid.npoints;
    diagnostics.symmetry_case = grid.symmetry_case;
    diagnostics.finite = finite;
}

void design_filter(FilterSpec& spec, DesignResult& result, double& pi) {
    DesignDiagnostics diagnostics;
    design_filter(spec, result, pi, diagnostics);
}

void design_filter_khz(FilterSpec& spec, DesignResult& result, double& pi, DesignDiagnostics& diagnostics) {
    normalise_edges(spec);
    design_filter(spec, result, pi, diagnostics);
}

void design_filter_khz(FilterSpec& spec, DesignResult& result, double& pi) {
    DesignDiagnostics diagnostics;
    design_filter_khz(spec, result, pi, diagnostics);
}

}  // namespace pmfir
