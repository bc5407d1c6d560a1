// The checked reads of single values that the specification entries share:
// a band edge between two bounds, a ripple in its reasonable range.
#pragma once

#include <string_view>

#include "console/console.h"

namespace pmfir {

// read_real until lower < value < upper; each rejection shows the
// inconsistent-frequency line and asks again. Stops at end of input.
float read_edge(Console& console, std::string_view prompt, std::string_view memory_key, float lower, float upper);

// read_real until 0 < value < RIPPLE_LIMIT; each rejection shows the
// unreasonable-ripple line and asks again. Stops at end of input.
float read_ripple(Console& console, std::string_view prompt, std::string_view memory_key);

}  // namespace pmfir
