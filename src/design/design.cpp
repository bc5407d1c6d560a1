/*
 * Runs one design from start to finish: edges to fractions, grid, exchange, coefficients, then
 * edges back to kilohertz. Each stage feeds the next, and the counts and flags come from the grid
 * actually used. take_design later merges such a design into the records a run keeps.
 */
#include "design/design.h"

#include <algorithm>
#include <cmath>

#include "design/edges.h"
#include "design/grid.h"
#include "design/impulse.h"

namespace pmfir {

Design design_filter(const FilterSpec& spec) {
    Design design;
    DesignResult& result = design.result;
    DesignDiagnostics& diagnostics = design.diagnostics;

    // The engine works on edges as fractions of the sampling frequency.
    FilterSpec normal = spec;
    normalise_edges(normal);
    const DenseGrid grid = build_dense_grid(normal);
    design.pi = grid.pi;

    const ExchangeResult exchange = remez_exchange(grid);
    // The only call here that is handed result, so the coefficients and deviation tested for
    // finiteness below come from it.
    diagnostics.mapping = recover_impulse_response(grid, exchange, normal, result);
    FilterSpec back = normal;
    edges_to_khz(back);
    design.edges = back.edges;

    const std::int32_t n = design_length(spec);
    result.antisymmetric = grid.antisymmetric;
    result.odd_length = grid.odd_length;
    result.function_count = grid.r;
    // The r coefficients and the deviation are r + 1 unknowns, which takes r + 1 reference points.
    result.extremal_count = grid.r + 1;
    result.quantization_bits = 0;
    result.is_quantized = 0;

    // Arithmetic that overflowed must not pass for a finished design.
    bool finite = std::isfinite(result.deviation);
    for (std::int32_t i = 1; i <= n; ++i) finite = finite && std::isfinite(result.unquantized_coefficients[i]);
    // Only ever raises the warning; one set earlier stays.
    if (!finite) result.warning = 1;

    diagnostics.stop = exchange.stop;
    diagnostics.iterations = exchange.iterations;
    diagnostics.npoints = grid.npoints;
    diagnostics.symmetry_case = grid.symmetry_case;
    diagnostics.finite = finite;
    return design;
}

// Copies field by field, since assigning the whole record would wipe the fields that must survive.
// A new field owned by the design has to be added here too.
void take_design(const Design& design, FilterSpec& spec, DesignResult& result, double& pi) {
    const DesignResult& d = design.result;
    spec.edges = design.edges;
    result.coefficients = d.coefficients;
    result.unquantized_coefficients = d.unquantized_coefficients;
    result.half_length = d.half_length;
    result.antisymmetric = d.antisymmetric;
    result.odd_length = d.odd_length;
    result.function_count = d.function_count;
    result.extremal_count = d.extremal_count;
    result.deviation = d.deviation;
    result.warning = d.warning;
    result.is_quantized = d.is_quantized;
    result.quantization_bits = d.quantization_bits;
    pi = design.pi;
}

}  // namespace pmfir
