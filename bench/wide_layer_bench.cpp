// One layer of a data set far beyond the menus' limits, 10,000 observations
// of 50 X variables (1,225 candidates, 7,000 training rows), on one thread
// and on every thread of the machine.
#include <benchmark/benchmark.h>

#include <random>
#include <thread>
#include <vector>

#include "network/candidate_fits.h"

namespace morvale {
namespace {

constexpr int rows = 10000, columns = 50, training = 7000;
constexpr std::size_t stride = columns + 1;

struct WideData {
    std::vector<double> table = std::vector<double>((rows + 1) * stride);
    std::vector<double> y = std::vector<double>(rows + 1);
    WideData() {
        std::mt19937 random(50);
        std::uniform_real_distribution<double> value(0.5, 3.0);
        for (std::size_t r = 1; r <= rows; ++r) {
            for (std::size_t c = 1; c <= columns; ++c) table[r * stride + c] = value(random);
            y[r] = 1 + table[r * stride + 1] * table[r * stride + 2] - table[r * stride + 3] + 0.01 * value(random);
        }
    }
};

// Arg: threads, 0 for all of them.
void BM_WideLayer(benchmark::State& state) {
    static const WideData data;
    const int threads = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                           : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    FitSettings settings;
    if (threads > 1) settings.workers = std::make_shared<WorkerPool>(threads);
    const LayerTables tables{data.table.data(), data.table.data(), stride, data.y.data(), training, rows, columns};
    std::vector<CandidateFit> fits;
    for (auto _ : state) {
        fitLayerCandidates(tables, fits, settings);
        benchmark::DoNotOptimize(fits.data());
    }
    state.counters["threads"] = threads;
    state.SetItemsProcessed(state.iterations() * columns * (columns - 1) / 2);
}
BENCHMARK(BM_WideLayer)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvale
