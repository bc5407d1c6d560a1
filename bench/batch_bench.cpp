// Throughput of pmfir-design's batches: the seeded specifications of the
// tests (every type, every length 3-130, a third quantized) as JSON lines,
// through the batch's reader, work queue and writer with 1, 2, 4, ... and
// all cores. designs_per_s is the whole batch's rate, per_core that rate
// divided by the threads; their ratio to the one-thread run is the scaling.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "designer/batch.h"
#include "tools/design_cases.h"

namespace pmfir {
namespace {

constexpr std::uint64_t BATCH_LINES = 2048;

// The batch's input file, written once.
const std::string& batch_file() {
    static const std::string path = [] {
        char name[] = "/tmp/pmfir-batch-bench-XXXXXX";
        const int fd = mkstemp(name);
        std::string lines;
        for (std::uint64_t k = 0; k < BATCH_LINES; ++k) lines += test::json_line(test::seeded_case(k)) + "\n";
        [[maybe_unused]] const ssize_t written = write(fd, lines.data(), lines.size());
        close(fd);
        return std::string(name);
    }();
    return path;
}

void BM_Batch(benchmark::State& state) {
    designer::CommandLine line;
    line.batch = true;
    line.batch_input = batch_file();
    line.jobs = static_cast<unsigned>(state.range(0));
    // The output goes to /dev/null through standard output.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    for (auto _ : state) benchmark::DoNotOptimize(designer::run_batch(line));
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
    const double designs = static_cast<double>(BATCH_LINES) * static_cast<double>(state.iterations());
    state.counters["designs_per_s"] = benchmark::Counter(designs, benchmark::Counter::kIsRate);
    state.counters["per_core"] = benchmark::Counter(designs / static_cast<double>(line.jobs), benchmark::Counter::kIsRate);
}

void batch_threads(benchmark::internal::Benchmark* b) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 1; t < cores; t *= 2) b->Arg(t);
    b->Arg(cores);
}

BENCHMARK(BM_Batch)->Apply(batch_threads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pmfir
