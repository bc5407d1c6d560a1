// The filter length: the estimate from the band edges and ripples, the
// user's length, the summary of the desired filter, the change-specs and
// quantize questions, and the hand-over to the design.
#pragma once

#include <cstdint>

#include "design/length_estimate.h"
#include "session/session.h"
#include "session/outcome.h"

namespace pmfir {

// Shows the estimate (and keeps it in spec.estimated_length). Done.
Outcome estimate_length(Session& session);

enum class LengthMode {
    FIRST_PASS,     // after a new specification: summary and change-specs question follow
    CHANGE_LENGTH,  // from the post-design menu: the present length first, no summary
};

// The length note of the current record and the length prompt; then, on the
// first pass, the summary and the change-specs question; then the quantize
// question is asked and the working label shown.
// Done, or SpecsToChange when the user wants to change the specification.
Outcome enter_length(Session& session, LengthMode mode);

// Runs the design engine and keeps its design (take_design): the edges as
// designed, the result, pi. QuantizationAsked when the quantize answer was
// yes, otherwise Done.
Outcome run_design(Session& session);

}  // namespace pmfir
