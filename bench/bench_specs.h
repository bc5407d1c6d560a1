// The specifications the engine's benchmarks design: the reference designs
// of the tests, and a few well-posed specifications per filter type for the
// sweep over every length.
#pragma once

#include <utility>
#include <vector>

#include "design/records.h"
#include "support/spec_builder.h"

namespace pmfir::bench {

using test::make_spec;

// The list is a function-local static, so it is built at the first call and every later caller
// shares it; the benchmarks can therefore use it while their own statics are still being set up.
// In each entry the edges come in pairs, one pair per band: lowpass_31 has four edges, two desired
// values and two deviations. The last argument is the filter length. The name becomes part of the
// benchmark's name, and design_bench.cpp picks out "lowpass_129" by its text, so renaming that
// entry drops its design-and-report benchmark without an error.
inline const std::vector<std::pair<const char*, FilterSpec>>& references() {
    static const std::vector<std::pair<const char*, FilterSpec>> specs = {
        {"lowpass_31", make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.25f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 31)},
        {"lowpass_44", make_spec(LOWPASS, 8.0f, {0, 1, 1.5f, 4}, {1, 0}, {0.01f, 0.001f}, 44)},
        {"lowpass_129", make_spec(LOWPASS, 1.0f, {0, 0.2f, 0.21f, 0.5f}, {1, 0}, {0.01f, 0.001f}, 129)},
        {"highpass_45", make_spec(HIGHPASS, 8.0f, {0, 1, 1.5f, 4}, {0, 1}, {0.001f, 0.01f}, 45)},
        {"bandpass_51", make_spec(BANDPASS, 10.0f, {0, 1, 1.5f, 3, 3.5f, 5}, {0, 1, 0}, {0.001f, 0.01f, 0.001f}, 51)},
        {"multiband_61", make_spec(MULTIBAND, 1.0f, {0, 0.08f, 0.12f, 0.18f, 0.22f, 0.28f, 0.32f, 0.38f, 0.42f, 0.5f},
                              {1, 0, 0.5f, 0, 1}, {0.01f, 0.001f, 0.01f, 0.001f, 0.01f}, 61)},
        {"multiband_128", make_spec(MULTIBAND, 2.0f, {0, 0.1f, 0.15f, 0.3f, 0.35f, 0.6f, 0.65f, 0.8f, 0.85f, 1.0f},
                               {0, 1, 0, 0.25f, 0}, {0.001f, 0.01f, 0.001f, 0.01f, 0.001f}, 128)},
        {"differentiator_20", make_spec(DIFFERENTIATOR, 10.0f, {0, 5}, {1}, {0.01f}, 20)},
        {"hilbert_31", make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}, 31)},
    };
    return specs;
}

// Every length 3..130 of each is designed.
inline const std::vector<FilterSpec>& sweep_specs() {
    // The length of 0 only holds the place: BM_Sweep copies an entry and sets the length in the
    // copy before each design. Seven entries at 128 lengths make 896 designs per pass, and the
    // sweep's registered name states the seven types.
    static const std::vector<FilterSpec> specs = {
        make_spec(LOWPASS, 10.0f, {0, 1.5f, 2.5f, 5}, {1, 0}, {0.01f, 0.001f}, 0),
        make_spec(HIGHPASS, 10.0f, {0, 2, 3, 5}, {0, 1}, {0.001f, 0.01f}, 0),
        make_spec(BANDPASS, 10.0f, {0, 1, 2, 3, 4, 5}, {0, 1, 0}, {0.001f, 0.01f, 0.001f}, 0),
        make_spec(BANDSTOP, 10.0f, {0, 1, 2, 3, 4, 5}, {1, 0, 1}, {0.01f, 0.001f, 0.01f}, 0),
        make_spec(MULTIBAND, 10.0f, {0.5f, 1.5f, 2, 3}, {1, 0}, {0.01f, 0.001f}, 0),
        make_spec(DIFFERENTIATOR, 10.0f, {0, 4}, {1}, {0.01f}, 0),
        make_spec(HILBERT_TRANSFORMER, 10.0f, {0.5f, 4.5f}, {1}, {0.01f}, 0),
    };
    return specs;
}

}  // namespace pmfir::bench
