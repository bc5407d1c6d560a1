// Start-up to the banner, in-process: the session, the parameter file read,
// HI.BAT and the running flag written, the text screen set up and the banner
// shown up to its pause.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"

namespace pmfir {
namespace {

struct Scratch {
    std::string path;
    Scratch() {
        std::string templ = (std::filesystem::temp_directory_path() / "pmfir-bench-XXXXXX").string();
        if (mkdtemp(templ.data()) != nullptr) path = templ;
        std::ofstream(path + "/VORL.PAR", std::ios::binary)
            << "0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n";
        std::ofstream(path + "/SELECT.EXE", std::ios::binary);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BM_StartUpToBanner(benchmark::State& state) {
    const Scratch scratch;
    for (auto _ : state) {
        auto session = std::make_unique<Session>();
        session->files.root = scratch.path;
        Stage stage = start_up(*session);
        if (stage == Stage::Banner) stage = run(*session, stage);  // input ends at the pause
        benchmark::DoNotOptimize(stage);
        benchmark::DoNotOptimize(session->console.screen.text.cells.data());
    }
}
BENCHMARK(BM_StartUpToBanner)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pmfir
