// The band edges' round trip: the design works on edges as fractions of the
// sampling frequency; the specification holds them in kilohertz before and
// after.
#pragma once

#include "design/records.h"

namespace pmfir {

// Divides edges(1..edge_count) by the sampling frequency.
void normalise_edges(FilterSpec& spec);

// Multiplies edges(1..edge_count) by the sampling frequency again.
void edges_to_khz(FilterSpec& spec);

}  // namespace pmfir
