// From the exchange's interpolation data to the filter's impulse response:
// sample the optimal polynomial, transform the samples into a cosine series,
// undo the abscissa mapping where one was used, and unfold the half response
// of the symmetry case into the full impulse response.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "design/exchange.h"
#include "design/grid.h"
#include "design/records.h"

namespace pmfir {

// A first edge at most this far above 0 and a last edge at most this far from
// one half count as spanning the whole band, so no mapping is needed.
constexpr float ABSCISSA_TOLERANCE = 0.000001f;

// Whether the samples are placed on the sub-interval of the abscissa that the
// grid covers (AUTO: when the edges do not reach both 0 and one half, and the
// series has at least 3 terms). The forced modes are for checking the
// conversion.
enum class AbscissaMapping : std::int32_t { AUTO, OFF, ON };

// Whether the mapping is used for this grid and specification (edges
// normalised) under the given mode.
bool abscissa_mapping_on(const DenseGrid& grid, const FilterSpec& spec,
                         AbscissaMapping mode = AbscissaMapping::AUTO);

// The cosines of the inverse cosine transform's angles k*((j-1)*w0),
// j = 1..r, k = 1..r-1, each double_cos of its angle, computed together:
// each entry (j, k), at (j-1)*r + k-1, names its cosine in `cosines`. The
// cosine of k*((j-1)*w0) for even j-1 equals that of (2k)*((j-1)/2*w0) bit
// for bit (doubling is exact on both products), so half of those rows name
// the cosines of earlier ones. Of the others, angles of the same product
// m = k*(j-1) often round to the same double: the first angle of each
// product is kept, and a later one equal to it (bit for bit, as the double
// it is) names its cosine.
struct TransformCosines {
    std::vector<std::int32_t> from;  // by entry
    std::vector<double> cosines;     // the distinct angles, then their cosines

    TransformCosines(std::int32_t r, double omega0);
    double of(std::size_t entry) const { return cosines[static_cast<std::size_t>(from[entry])]; }
};

// Fills result.coefficients, result.unquantized_coefficients (h(1..N)),
// result.half_length, result.deviation and result.warning from the
// exchange's data (spec with its edges normalised). Returns whether the
// mapping was used.
bool recover_impulse_response(const DenseGrid& grid, const ExchangeResult& exchange, const FilterSpec& spec,
                              DesignResult& result, AbscissaMapping mode = AbscissaMapping::AUTO);

}  // namespace pmfir
