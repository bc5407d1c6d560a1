// The checked reads of single values that the specification entries share:
// a band edge between two bounds, a ripple in its reasonable range.
#pragma once

#include <string_view>

#include "checks/spec_checks.h"
#include "console/console.h"

namespace pmfir {

// read_real until check_edge accepts the value as edge `edge` within
// `bounds`; each rejection shows the check's line and asks again. Stops at
// end of input.
float read_edge(Console& console, std::string_view prompt, std::string_view memory_key, const EdgeBounds& bounds,
                std::int32_t edge);

// read_real until check_ripple accepts the value as the ripple of `band`;
// each rejection shows the check's line and asks again. Stops at end of
// input.
float read_ripple(Console& console, std::string_view prompt, std::string_view memory_key, std::int32_t band);

}  // namespace pmfir
