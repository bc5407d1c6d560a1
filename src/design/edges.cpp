#include "design/edges.h"

#include <algorithm>
#include <cstdint>

namespace pmfir {

namespace {

// The edges a specification holds, whatever its count says.
std::int32_t edge_slots(const FilterSpec& spec) { return std::clamp<std::int32_t>(spec.edge_count, 0, MAX_EDGES); }

}  // namespace

void normalise_edges(FilterSpec& spec) {
    for (std::int32_t i = 1; i <= edge_slots(spec); ++i) spec.edges[i] = spec.edges[i] / spec.sampling_khz;
}

void edges_to_khz(FilterSpec& spec) {
    for (std::int32_t i = 1; i <= edge_slots(spec); ++i) spec.edges[i] = spec.edges[i] * spec.sampling_khz;
}

}  // namespace pmfir
