// Speed of the long-filter engine on one core and on all (threads 1 and
// 0), on the lowpass designs the engine is meant for; each benchmark states
// the design's status, gap and iterations as counters, the process's peak
// resident memory after it (getrusage), and the independent check's peak
// ratio and alternations (over the r+1 the theorem needs).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "design/long/long_check.h"
#include "design/long/long_design.h"

namespace pmfir::longfir {
namespace {

void BM_Long(benchmark::State& state, LongSpec spec) {
    spec.threads = static_cast<std::int32_t>(state.range(0));
    LongResult r;
    for (auto _ : state) {
        r = design_long(spec);
        benchmark::DoNotOptimize(r.taps.data());
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["converged"] = r.status == LongStatus::Converged ? 1 : 0;
    state.counters["status"] = static_cast<double>(static_cast<int>(r.status));
    state.counters["gap"] = r.gap;
    state.counters["iterations"] = r.iterations;
    state.counters["peak_MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
    // The alternation theorem's figures from the independent check (after
    // the timing, once), for a design that says it converged.
    if (r.status == LongStatus::Converged) {
        const check::Figures f = check::check_design(spec, r.taps);
        state.counters["peak_ratio"] = f.peak_ratio;
        state.counters["alternations_over_needed"] =
            static_cast<double>(f.alternations) / static_cast<double>(f.terms + 1);
    }
}

// How often the engine reaches the optimum over a family of long lowpasses
// (5,001 to 28,001 taps, pass edges 0.1, 0.2 and 0.3, stopbands of 80 and
// 100 dB at the widths of the usual length estimate), on every core: the
// counts by status, not a time.
void BM_LongFamily(benchmark::State& state) {
    const std::int32_t lengths[] = {5001, 6001, 7001, 9001, 10001, 12001, 14001, 18001, 20001, 28001};
    std::int32_t converged = 0, floor = 0, failed = 0;
    for (auto _ : state) {
        for (double stop : {1e-4, 1e-5}) {
            for (double pass : {0.1, 0.2, 0.3}) {
                for (std::int32_t n : lengths) {
                    LongSpec spec = check::lowpass(n, pass, check::width_for(n, 1e-3, stop), 1e-3 / stop);
                    spec.threads = 0;
                    const LongResult r = design_long(spec);
                    converged += r.status == LongStatus::Converged;
                    floor += r.status == LongStatus::BelowPrecisionFloor;
                    failed += r.status == LongStatus::NotConverged;
                }
            }
        }
    }
    state.counters["converged"] = converged;
    state.counters["below_floor"] = floor;
    state.counters["not_converged"] = failed;
}
BENCHMARK(BM_LongFamily)->Name("long/family_80_and_100dB")->Unit(benchmark::kSecond)->Iterations(1);

const int registered = [] {
    struct Named {
        const char* name;
        LongSpec spec;
    };
    const Named cases[] = {
        {"lowpass_1001_t0.005", check::lowpass(1001, 0.2, 0.005)},
        {"lowpass_8001_t0.01", check::lowpass(8001, 0.2, 0.01)},
        {"lowpass_2001_t0.002", check::lowpass(2001, 0.2, 0.002)},
        {"lowpass_4001_80dB", check::lowpass(4001, 0.2, check::width_for(4001, 1e-3, 1e-4))},
        {"lowpass_8001_80dB", check::lowpass(8001, 0.2, check::width_for(8001, 1e-3, 1e-4))},
        {"lowpass_16001_80dB", check::lowpass(16001, 0.2, check::width_for(16001, 1e-3, 1e-4))},
        {"lowpass_24001_80dB", check::lowpass(24001, 0.2, check::width_for(24001, 1e-3, 1e-4))},
        {"lowpass_32001_80dB", check::lowpass(32001, 0.2, check::width_for(32001, 1e-3, 1e-4))},
    };
    for (const Named& c : cases) {
        benchmark::RegisterBenchmark((std::string("long/") + c.name).c_str(), BM_Long, c.spec)
            ->Arg(1)
            ->Arg(0)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(c.spec.length > 8001 ? 1 : 5);
    }
    return 0;
}();

}  // namespace
}  // namespace pmfir::longfir
