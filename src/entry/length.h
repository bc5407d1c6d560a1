// The filter length: the estimate from the band edges and ripples, the
// user's length, the summary of the desired filter, the change-specs and
// quantize questions, and the hand-over to the design.
#pragma once

#include <cstdint>

#include "session/session.h"
#include "session/stage.h"

namespace pmfir {

struct LengthEstimate {
    std::int32_t length = 0;
    // Shown as the "(ODD)" estimate: a differentiator whose band stops short
    // of the Nyquist frequency.
    bool odd_form = false;
};

// The empirical length estimate of a specification in kilohertz (ripples
// positive, edges increasing). Single precision where the values are kept,
// the final expression in double, truncated with saturation.
LengthEstimate compute_length_estimate(const FilterSpec& spec);

// Shows the estimate (and keeps it in spec.estimated_length); leads to the
// length entry.
Stage estimate_length(Session& session);

enum class LengthMode {
    FIRST_PASS,     // after a new specification: summary and change-specs question follow
    CHANGE_LENGTH,  // from the post-design menu: the present length first, no summary
};

// The length note of the current record and the length prompt; then, on the
// first pass, the summary and the change-specs question; then the edges are
// normalised, the quantize question is asked and the working label shown.
// Leads to the design, or to the main menu when the user wants to change
// the specification.
Stage enter_length(Session& session, LengthMode mode);

// Runs the design engine on the normalised specification (it returns the
// edges to kilohertz).
Stage run_design(Session& session);

}  // namespace pmfir
