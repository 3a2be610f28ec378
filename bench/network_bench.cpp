// Network construction and evaluation at the largest sizes a data set allows:
// 150 observations, 24 X variables, so 276 candidates per layer.
#include <benchmark/benchmark.h>

#include <memory>

#include "built_network.h"
#include "full_data_set.h"
#include "network/evaluator.h"

namespace morvale {
namespace {

std::unique_ptr<DataSet> fullDataSet() {
    auto data = std::make_unique<DataSet>();
    fillFullDataSet(*data);
    return data;
}

void BM_FirstLayer(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    for (auto _ : state) benchmark::DoNotOptimize(constructLayers(*data, pool, network, 1));
    state.SetItemsProcessed(state.iterations() * maxCandidates);
}
BENCHMARK(BM_FirstLayer)->Unit(benchmark::kMillisecond);

void BM_TenLayers(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    for (auto _ : state) {
        constructLayers(*data, pool, network, 10);
        benchmark::DoNotOptimize(network.root);
    }
    state.counters["nodes kept"] = static_cast<double>(network.nodes.liveCount());
}
BENCHMARK(BM_TenLayers)->Unit(benchmark::kMillisecond);

void BM_EvaluateFortyLayers(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    constructLayers(*data, pool, network, 40);
    for (auto _ : state) {
        NodeEvaluator evaluator(*network.root);
        double sum = 0;
        for (int r = 1; r <= data->observationCount; ++r) sum += evaluator.evaluate(data->x[r]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["nodes"] = static_cast<double>(NodeEvaluator(*network.root).nodeCount());
    state.SetItemsProcessed(state.iterations() * data->observationCount);
}
BENCHMARK(BM_EvaluateFortyLayers)->Unit(benchmark::kMicrosecond);

// The rows alone, with the evaluator prepared once.
void BM_EvaluateFortyLayersPrepared(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    constructLayers(*data, pool, network, 40);
    NodeEvaluator evaluator(*network.root);
    for (auto _ : state) {
        double sum = 0;
        for (int r = 1; r <= data->observationCount; ++r) sum += evaluator.evaluate(data->x[r]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * data->observationCount);
}
BENCHMARK(BM_EvaluateFortyLayersPrepared)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
