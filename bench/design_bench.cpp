// Speed of the design engine: each reference design, the design of the
// 129-tap lowpass with the report's evaluation of it, and a sweep over every
// filter type and length.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_specs.h"
#include "design/design.h"
#include "design/response.h"

namespace pmfir {
namespace {

void BM_Reference(benchmark::State& state, FilterSpec spec) {
    DesignResult result;
    double pi = 0.0;
    for (auto _ : state) {
        FilterSpec s = spec;
        take_design(design_filter(s), s, result, pi);
        benchmark::DoNotOptimize(result.coefficients.data());
    }
}

// What the program does between the length entry and the report.
void BM_DesignAndReport(benchmark::State& state, FilterSpec spec) {
    DesignResult result;
    double pi = 0.0;
    for (auto _ : state) {
        FilterSpec s = spec;
        take_design(design_filter(s), s, result, pi);
        evaluate_response_table(s, result, pi);
        measure_band_deviation(s, result, pi);
        benchmark::DoNotOptimize(result.band_deviation.data());
    }
}

void BM_Sweep(benchmark::State& state) {
    DesignResult result;
    double pi = 0.0;
    for (auto _ : state) {
        for (const FilterSpec& spec : bench::sweep_specs()) {
            for (std::int32_t n = LENGTH_MIN; n <= LENGTH_MAX; ++n) {
                FilterSpec s = spec;
                s.length = n;
                take_design(design_filter(s), s, result, pi);
                benchmark::DoNotOptimize(result.coefficients.data());
            }
        }
    }
}

const int registered = [] {
    for (const auto& [name, spec] : bench::references()) {
        benchmark::RegisterBenchmark((std::string("design/") + name).c_str(), BM_Reference, spec)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [name, spec] : bench::references()) {
        if (std::string(name) != "lowpass_129") continue;
        benchmark::RegisterBenchmark((std::string("design_and_report/") + name).c_str(), BM_DesignAndReport, spec)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("design/sweep_7_types_x_lengths_3_130", BM_Sweep)->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
}  // namespace pmfir

BENCHMARK_MAIN();
