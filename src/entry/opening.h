// The start of every specification entry (sampling frequency, grid density,
// dispatch by filter type), the checked reads of single values, and the
// final check over the whole specification.
#pragma once

#include <string_view>

#include "session/session.h"
#include "session/stage.h"

namespace pmfir {

// Clears the screen and reads the sampling frequency (greater than 0); sets
// the Nyquist frequency. Leads to the entry start.
Stage spec_opening(Session& session);

// The entry start, also where a failed final check, the multiband restart and
// the Hilbert transformer's DC restart come back to: grid density 15, then
// the entry of session.spec.type.
Stage entry_start(Session& session);

// read_real until lower < value < upper; each rejection shows the
// inconsistent-frequency line and asks again. Stops at end of input.
float read_edge(Console& console, std::string_view prompt, std::string_view memory_key, float lower, float upper);

// read_real until 0 < value < RIPPLE_LIMIT; each rejection shows the
// unreasonable-ripple line and asks again. Stops at end of input.
float read_ripple(Console& console, std::string_view prompt, std::string_view memory_key);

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
