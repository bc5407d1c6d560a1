/*
 * Repeats a console read until a specification check finds no problem, writing the check's message
 * after each rejection; storing the accepted value is left to the caller.
 */
#include "entry/checked_reads.h"

#include "entry/layout.h"

namespace pmfir {

float read_edge(Console& console, std::string_view prompt, std::string_view memory_key, const EdgeBounds& bounds,
                std::int32_t edge) {
    for (;;) {
        const float value = read_real(console, prompt, memory_key);
        // At end of input the value goes back unchecked, so the caller must test end_of_input
        // before relying on it.
        if (console.end_of_input) return value;
        const SpecCheck problem = check_edge(value, bounds, edge);
        if (!problem) return value;
        write_line(console, problem->message);
    }
}

float read_ripple(Console& console, std::string_view prompt, std::string_view memory_key, std::int32_t band) {
    for (;;) {
        const float value = read_real(console, prompt, memory_key);
        if (console.end_of_input) return value;
        const SpecCheck problem = check_ripple(value, band);
        if (!problem) return value;
        write_line(console, problem->message);
    }
}

}  // namespace pmfir
