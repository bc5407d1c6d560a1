// From the exchange's interpolation data to the filter's impulse response:
// sample the optimal polynomial, transform the samples into a cosine series,
// undo the abscissa mapping where one was used, and unfold the half response
// of the symmetry case into the full impulse response.
#pragma once

#include <cstdint>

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

// Fills result.coefficients, result.unquantized_coefficients (h(1..N)),
// result.half_length, result.deviation and result.warning from the
// exchange's data (spec with its edges normalised). Returns whether the
// mapping was used.
bool recover_impulse_response(const DenseGrid& grid, const ExchangeResult& exchange, const FilterSpec& spec,
                              DesignResult& result, AbscissaMapping mode = AbscissaMapping::AUTO);

}  // namespace pmfir
