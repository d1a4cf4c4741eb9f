// How long the generator takes to build a station of a given size on a fresh
// embedded data folder, for information: it is what the tests and the
// benchmarks spend making their stations, not the station's own work.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench_verdict.h"
#include "platform/engine/engine.h"
#include "server/generator.h"
#include "server/server.h"

namespace {

void BM_GenerateStation(benchmark::State& state) {
  engine::Registry registry;
  server::DeclareSchema(registry);
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    engine::EnsureDataFolder(dir.path(), &registry);
    engine::Session::Options options;
    options.dataFolder = dir.path();
    options.registry = &registry;
    ado::Connection conn(std::make_unique<engine::EmbeddedBackend>(options));
    server::GeneratorOptions g;
    g.seed = 5;
    g.admissions = int(state.range(0));
    g.outpatients = int(state.range(0)) / 4;
    state.ResumeTiming();
    const auto made = server::GenerateStation(conn, g);
    benchmark::DoNotOptimize(made.admissions.size());
    state.PauseTiming();
    conn.Close();
    state.ResumeTiming();
  }
  state.counters["admissions"] = double(state.range(0));
}
BENCHMARK(BM_GenerateStation)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchsupport::RunBenchmarks();
  return benchsupport::ExitStatus();
}
