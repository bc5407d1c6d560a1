// The empirical length estimate of an equiripple filter: from the narrowest
// transition band and the ripples, the length a design is likely to need.
#pragma once

#include <cstdint>

#include "design/records.h"

namespace pmfir {

struct LengthEstimate {
    std::int32_t length = 0;
    // Shown as the "(ODD)" estimate: a differentiator whose band stops short
    // of the Nyquist frequency.
    bool odd_form = false;
};

// The estimate of a specification in kilohertz (ripples positive, edges
// increasing: a specification that passes the checks). Single precision
// where the values are kept, the final expression in double, truncated with
// saturation; at least LENGTH_MIN except for the "(ODD)" form, which is
// given as it comes (it may even be negative).
LengthEstimate compute_length_estimate(const FilterSpec& spec);

}  // namespace pmfir
