// A program on the library floor alone, as a command without a console would
// be: it checks a specification, estimates its length, designs it, measures
// it, and writes its coefficient file, its JSON export and its report. tests/core/core_symbols.sh links it against pmfir_core and
// checks that nothing of the dialogue came with it.
#include <cstdio>
#include <string>

#include "checks/spec_checks.h"
#include "design/design.h"
#include "design/length_estimate.h"
#include "design/response.h"
#include "formats/coefficient_file.h"
#include "formats/export_design.h"
#include "formats/export_formats.h"
#include "formats/report_text.h"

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
    FilterSpec read_spec;
    DesignResult read;
    const bool file_read = parse_coefficient_file(coefficient_file_text(spec, design.result), read_spec, read).status ==
                           FileReadStatus::Design;
    const exporter::LoadOutcome exported = exporter::design_for_export(spec, design.result);
    std::string json;
    std::string problem;
    const bool json_written = exported.ok && exporter::export_design(exported.design, exporter::ExportFormat::Json,
                                                                     "fir", json, problem);
    const std::string report = report_text(design_report(spec, design.result));
    std::printf("file read %d, json %zu bytes, report %zu bytes\n", file_read, json.size(), report.size());
    const bool designed = spec.length == 44 && design.result.warning == 0 && design.result.band_deviation[1] < 0.02;
    const bool written = file_read && read_spec.length == spec.length && json_written && !report.empty();
    return designed && written ? 0 : 1;
}
