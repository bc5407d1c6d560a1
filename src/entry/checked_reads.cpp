/*
 * Asks for one value again and again until it lies strictly between its two bounds or the input
 * ends, with a message line after each rejected value.
 */
#include "entry/checked_reads.h"

#include "design/records.h"
#include "entry/layout.h"

namespace pmfir {

float read_edge(Console& console, std::string_view prompt, std::string_view memory_key, float lower, float upper) {
    for (;;) {
        const float value = read_real(console, prompt, memory_key);
        // End of input wins over the range test, so the value returned then may lie outside the
        // bounds; callers look at console.end_of_input before they go on.
        if (console.end_of_input || (lower < value && value < upper)) return value;
        write_line(console, MESSAGE_INCONSISTENT_FREQUENCY);
    }
}

float read_ripple(Console& console, std::string_view prompt, std::string_view memory_key) {
    for (;;) {
        const float value = read_real(console, prompt, memory_key);
        if (console.end_of_input || (0.0f < value && value < RIPPLE_LIMIT)) return value;
        write_line(console, MESSAGE_UNREASONABLE_RIPPLE);
    }
}

}  // namespace pmfir
