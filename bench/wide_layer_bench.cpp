// Single layers of data sets far beyond the menus' limits: 10,000
// observations of 50 X variables (1,225 candidates, 7,000 training rows), on
// one thread and on every thread of the machine, and 100,000 observations of
// 100 X variables (4,950 candidates, 66,667 training rows, a table of 80 MB)
// on every thread; and the peak memory of one layer's construction on 300
// observations of 1,000 to 10,000 X variables (up to 50 million candidates),
// which must not grow with the candidates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "generated_data.h"
#include "network/candidate_fits.h"
#include "network/construction.h"
#include "network/usable_cores.h"
#include "peak_memory.h"

namespace morvale {
namespace {

struct WideData {
    int rows, columns, training;
    std::size_t stride;
    std::vector<double> table, y;
    WideData(int rowCount, int columnCount, int trainingCount)
        : rows(rowCount),
          columns(columnCount),
          training(trainingCount),
          stride(static_cast<std::size_t>(columnCount) + 1),
          table((static_cast<std::size_t>(rowCount) + 1) * stride),
          y(static_cast<std::size_t>(rowCount) + 1) {
        std::mt19937 random(static_cast<unsigned>(columns));
        std::uniform_real_distribution<double> value(0.5, 3.0);
        for (std::size_t r = 1; r <= static_cast<std::size_t>(rows); ++r) {
            double* row = &table[r * stride];
            for (std::size_t c = 1; c <= static_cast<std::size_t>(columns); ++c) row[c] = value(random);
            y[r] = 1 + row[1] * row[2] - row[3] + 0.01 * value(random);
        }
    }
    LayerTables tables() const { return {table.data(), table.data(), stride, y.data(), training, rows, columns}; }
};

// Arg: threads, 0 for all of them.
void fitLayer(benchmark::State& state, const WideData& data) {
    const int threads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : usableCores();
    FitSettings settings;
    if (threads > 1) settings.workers = std::make_shared<WorkerPool>(threads);
    const LayerTables tables = data.tables();
    std::vector<CandidateFit> fits;
    for (auto _ : state) {
        fitLayerCandidates(tables, fits, settings);
        benchmark::DoNotOptimize(fits.data());
    }
    state.counters["threads"] = threads;
    state.SetItemsProcessed(state.iterations() * data.columns * (data.columns - 1) / 2);
}

void BM_WideLayer(benchmark::State& state) {
    static const WideData data(10000, 50, 7000);
    fitLayer(state, data);
}
BENCHMARK(BM_WideLayer)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HugeLayer(benchmark::State& state) {
    static const WideData data(100000, 100, 66667);
    fitLayer(state, data);
}
BENCHMARK(BM_HugeLayer)->ArgName("threads")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: X variables. One layer built and carried on every thread; the
// process's peak resident memory against the target of 1 GB, whatever the pairs.
void BM_WideLayerMemory(benchmark::State& state) {
    constexpr int observations = 300, training = 200;
    constexpr double targetBytes = 1e9;
    const int variables = static_cast<int>(state.range(0));
    StoppingRule options;
    options.maxLayers = 1;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakResident();
        auto data = generatedDataSet(observations, variables, training);
        CandidatePool pool;
        pool.fitSettings.workers = std::make_shared<WorkerPool>(usableCores());
        ConstructionObserver unobserved;
        state.ResumeTiming();
        benchmark::DoNotOptimize(buildNetwork({*data, options}, pool, unobserved));
        peak = std::max(peak, peakResidentBytes());
    }
    state.counters["threads"] = usableCores();
    state.counters["pairs"] = static_cast<double>(pairCount(variables));
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["target_MB"] = targetBytes / 1e6;
    state.counters["ns_per_pair"] =
        benchmark::Counter(static_cast<double>(pairCount(variables)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WideLayerMemory)
    ->ArgName("variables")
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace morvale
