// A FilterSpec built directly as the dialogue would leave it (edges in
// kilohertz). Header-only, made of the shared records alone and free of the
// test framework, so that the benchmarks can use it too.
#pragma once

#include <cstdint>
#include <vector>

#include "design/records.h"

namespace pmfir::test {

// The response kind the entry of a filter type sets.
inline std::int32_t response_kind_of(std::int32_t type) {
    if (type == DIFFERENTIATOR) return RESPONSE_DIFFERENTIATOR;
    if (type == HILBERT_TRANSFORMER) return RESPONSE_HILBERT;
    return RESPONSE_PIECEWISE_CONSTANT;
}

// edges: 2*bands values in kHz; values and ripples one per band.
inline FilterSpec make_spec(std::int32_t type, float sampling_khz, const std::vector<float>& edges,
                            const std::vector<float>& values, const std::vector<float>& ripples,
                            std::int32_t length = 0) {
    FilterSpec s;
    s.type = type;
    s.sampling_khz = sampling_khz;
    s.nyquist_khz = sampling_khz / 2.0f;
    s.response_kind = response_kind_of(type);
    s.band_count = static_cast<std::int32_t>(values.size());
    s.edge_count = 2 * s.band_count;
    for (std::size_t i = 0; i < edges.size(); ++i) s.edges[i + 1] = edges[i];
    for (std::size_t i = 0; i < values.size(); ++i) {
        s.values[i + 1] = values[i];
        s.ripples[i + 1] = ripples[i];
    }
    s.grid_density = GRID_DENSITY;
    s.length = length;
    return s;
}

}  // namespace pmfir::test
