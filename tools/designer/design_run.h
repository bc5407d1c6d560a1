// The design of a checked specification: the length the request asks for
// (given, the program's estimate, or the shortest that meets the
// specification), the engine, the quantization, and the evaluation the
// menus make before they report.
#pragma once

#include <cstdint>

#include "design/long/long_design.h"
#include "design/records.h"
#include "designer/request.h"
#include "designer/spec_build.h"

namespace pmfir::designer {

struct Designed {
    FilterSpec spec;  // as the menus hold it after the design: edges in kHz, the length
    DesignResult result;  // quantized when asked; response tables and band deviations measured
    double pi = 0.0;
    std::int32_t estimate = 0;  // the program's length estimate
    std::int32_t designs = 0;   // designs made (more than one for --length min)
    bool meets = false;         // the menus' specification test
    // A design of the long-filter engine: its taps, status, gap, iterations
    // and band errors (the record's result is then unused).
    bool long_engine = false;
    longfir::LongResult long_result;
};

// The design at a given length, as the menus make it from the same answers:
// the engine, then the quantization with `bits` (0: none), then the
// response table and the band deviations.
Designed design_at_length(const FilterSpec& spec, std::int32_t length, std::int32_t bits);

// The design at a given length with the long-filter engine, the taps scaled
// as the package scales them; `threads` 0 for every core. Its specification
// test compares each band's error with its ripple (not made for a
// differentiator, whose ripple is relative).
Designed design_long_at_length(const FilterSpec& spec, std::int32_t length, std::int32_t threads);

// The shortest length from 3 to `longest` whose design passes the
// specification test, searched from `estimate`: for each parity, down from
// the estimate while the designs pass, or up until one does (odd and even
// lengths both tried). false when no length up to `longest` passes; `out`
// then holds the last design and the number of designs tried.
bool shortest_meeting(const FilterSpec& spec, std::int32_t estimate, std::int32_t longest, std::int32_t bits,
                      Designed& out);

// The design of a built specification, with the length its mode asks for.
// A problem when the estimate is beyond the engine's lengths or, for min,
// when no length meets the specification.
bool design_request(const BuiltSpec& built, Designed& out, Problems& problems, std::int32_t long_threads = 0);

}  // namespace pmfir::designer
