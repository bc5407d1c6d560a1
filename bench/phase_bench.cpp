// Where a design's time goes: each phase of the engine on its own, for every
// reference design, from the inputs the phase before it leaves (grid,
// exchange, impulse response, the report's response table and band
// deviation, quantization).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_specs.h"
#include "design/design.h"
#include "design/edges.h"
#include "design/exchange.h"
#include "design/grid.h"
#include "design/impulse.h"
#include "design/quantize.h"
#include "design/response.h"

namespace pmfir {
namespace {

// A reference design taken apart: the normalised specification and what
// every phase left.
struct Phases {
    // Has been through normalise_edges. The grid is built from it, and the impulse response phase
    // starts from a copy of it.
    FilterSpec normalised;
    // The specification as the caller gave it, which the response table, band deviation and
    // quantization phases read.
    FilterSpec khz;
    DenseGrid grid;
    ExchangeResult exchange;
    DesignResult result;
    double pi = 0.0;
};

// Runs the early phases one by one, in the order they depend on each other: edges are normalised
// before the grid is built, and the exchange works on that grid. A complete design then fills
// result and pi for the report phases.
Phases phases_of(const FilterSpec& spec) {
    Phases p;
    p.khz = spec;
    p.normalised = spec;
    normalise_edges(p.normalised);
    p.grid = build_dense_grid(p.normalised);
    p.exchange = remez_exchange(p.grid);
    // The design runs on a copy, so p.khz keeps the given values whatever design_filter does to
    // its argument.
    FilterSpec s = p.khz;
    take_design(design_filter(s), s, p.result, p.pi);
    return p;
}

void BM_Grid(benchmark::State& state, FilterSpec spec) {
    // The set-up is done before the loop, so its whole design stays out of the measured time.
    const Phases p = phases_of(spec);
    for (auto _ : state) benchmark::DoNotOptimize(build_dense_grid(p.normalised).npoints);
}

void BM_Exchange(benchmark::State& state, FilterSpec spec) {
    const Phases p = phases_of(spec);
    for (auto _ : state) benchmark::DoNotOptimize(remez_exchange(p.grid).deviation);
}

void BM_ImpulseResponse(benchmark::State& state, FilterSpec spec) {
    const Phases p = phases_of(spec);
    DesignResult result;
    for (auto _ : state) {
        // A fresh copy for each pass, so that every pass starts from the same specification. The
        // copy is part of the measured time.
        FilterSpec s = p.normalised;
        recover_impulse_response(p.grid, p.exchange, s, result);
        benchmark::DoNotOptimize(result.coefficients.data());
    }
}

void BM_ResponseTable(benchmark::State& state, FilterSpec spec) {
    // Not const, because the measured phase writes its table into p.result.
    Phases p = phases_of(spec);
    for (auto _ : state) {
        evaluate_response_table(p.khz, p.result, p.pi);
        benchmark::DoNotOptimize(p.result.magnitude_db.data());
    }
}

void BM_BandDeviation(benchmark::State& state, FilterSpec spec) {
    Phases p = phases_of(spec);
    for (auto _ : state) {
        measure_band_deviation(p.khz, p.result, p.pi);
        benchmark::DoNotOptimize(p.result.band_deviation.data());
    }
}

void BM_Quantization(benchmark::State& state, FilterSpec spec) {
    Phases p = phases_of(spec);
    for (auto _ : state) {
        apply_quantization(p.result, p.khz.length, 12);
        benchmark::DoNotOptimize(p.result.coefficients.data());
    }
}

// The constant exists for its initializer, which registers the benchmarks during static
// initialization, before main runs them.
const int registered = [] {
    // One signature for every phase lets the loop below register them all alike, with the
    // specification as the extra argument.
    const std::pair<const char*, void (*)(benchmark::State&, FilterSpec)> phases[] = {
        {"grid", BM_Grid},
        {"exchange", BM_Exchange},
        {"impulse_response", BM_ImpulseResponse},
        {"response_table", BM_ResponseTable},
        {"band_deviation", BM_BandDeviation},
        {"quantization", BM_Quantization},
    };
    for (const auto& [phase, run] : phases) {
        for (const auto& [name, spec] : bench::references()) {
            // Gives names such as phase/grid/lowpass_129, so a filter on the name can pick one
            // phase or one reference design.
            benchmark::RegisterBenchmark((std::string("phase/") + phase + "/" + name).c_str(), run, spec)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return 0;
}();

}  // namespace
}  // namespace pmfir
