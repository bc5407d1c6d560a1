// A program on the library floor alone, as a command without a console would
// be: it checks a specification, estimates its length, designs it and
// measures it. tests/core/core_symbols.sh links it against pmfir_core and
// checks that nothing of the dialogue came with it.
#include <cstdio>

#include "checks/spec_checks.h"
#include "design/design.h"
#include "design/length_estimate.h"
#include "design/response.h"

int main() {
    using namespace pmfir;
    FilterSpec spec;
    spec.type = LOWPASS;
    spec.sampling_khz = 8.0f;
    spec.nyquist_khz = 4.0f;
    spec.band_count = 2;
    spec.edge_count = 4;
    spec.edges[2] = 1.0f;
    spec.edges[3] = 1.5f;
    spec.edges[4] = 4.0f;
    spec.values[1] = 1.0f;
    spec.ripples[1] = 0.01f;
    spec.ripples[2] = 0.001f;
    spec.length = compute_length_estimate(spec).length;
    if (!specification_problems(spec).empty()) return 1;
    Design design = design_filter(spec);
    measure_band_deviation(spec, design.result, design.pi);
    std::printf("length %d, warning %d, passband deviation %.4f\n", spec.length, design.result.warning,
                design.result.band_deviation[1]);
    return spec.length == 44 && design.result.warning == 0 && design.result.band_deviation[1] < 0.02 ? 0 : 1;
}
