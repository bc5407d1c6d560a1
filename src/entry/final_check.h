// The final check over a whole specification, after its entry and before the
// length estimate.
#pragma once

#include "session/session.h"
#include "session/stage.h"

namespace pmfir {

// The flags of the final check, in the order their messages are shown.
enum SpecFlag : unsigned {
    SPEC_EDGES_NOT_INCREASING = 1u << 0,  // F1
    SPEC_RIPPLE_NOT_POSITIVE = 1u << 1,   // F2
    SPEC_GAIN_NEGATIVE = 1u << 2,         // F3
    SPEC_EDGE_NEGATIVE = 1u << 3,         // F4
    SPEC_UPPER_EDGE_TOO_LARGE = 1u << 4,  // F5
    SPEC_RIPPLE_TOO_LARGE = 1u << 5,      // F6
};

// The flags a specification sets (0 when it passes).
unsigned spec_flags(const FilterSpec& spec);

// Passes to the length estimate, or shows the messages of the set flags on
// one open line and restarts the entry of the same type.
Stage final_spec_check(Session& session);

}  // namespace pmfir
