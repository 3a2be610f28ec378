// Network construction and evaluation at the largest sizes a data set allows:
// 150 observations, 24 X variables, so 276 candidates per layer.
#include <benchmark/benchmark.h>

#include <memory>

#include "full_data_set.h"
#include "network/evaluator.h"
#include "network/layers.h"

namespace morvale {
namespace {

std::unique_ptr<DataSet> fullDataSet() {
    auto data = std::make_unique<DataSet>();
    fillFullDataSet(*data);
    return data;
}

struct Construction {
    std::int16_t layerCount = 0;
    std::int16_t inputCount = 0;
    const NetworkNode* bestNode = nullptr;
    const NetworkNode* previousBestNode = nullptr;
};

// One layer as the construction driver runs it.
void buildLayer(DataSet& data, CandidatePool& pool, Construction& state) {
    ++state.layerCount;
    makeLayerCandidates(data, pool, state.inputCount, state.layerCount == 1, state.layerCount, nullptr);
    state.previousBestNode = state.bestNode;
    state.bestNode = selectLayerBest(pool).best;
    state.inputCount = buildNextLayerInputs(data, pool);
    releaseUnusedNodes(pool, state.inputCount, state.bestNode, state.previousBestNode);
}

void construct(DataSet& data, CandidatePool& pool, Network& network, int layers) {
    clearCandidatePool(pool);
    Construction state;
    state.inputCount = data.variableCount;
    while (state.layerCount < layers) buildLayer(data, pool, state);
    installNetwork(network, pool, state.bestNode);
    restoreSavedCopies(data);
}

void BM_FirstLayer(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    for (auto _ : state) {
        restoreSavedCopies(*data);
        clearCandidatePool(pool);
        Construction construction;
        construction.inputCount = data->variableCount;
        buildLayer(*data, pool, construction);
        benchmark::DoNotOptimize(construction.bestNode);
    }
    state.SetItemsProcessed(state.iterations() * maxCandidates);
}
BENCHMARK(BM_FirstLayer)->Unit(benchmark::kMillisecond);

void BM_TenLayers(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    for (auto _ : state) {
        construct(*data, pool, network, 10);
        benchmark::DoNotOptimize(network.root);
    }
    state.counters["nodes kept"] = static_cast<double>(network.nodes.liveCount());
}
BENCHMARK(BM_TenLayers)->Unit(benchmark::kMillisecond);

void BM_EvaluateFortyLayers(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    construct(*data, pool, network, 40);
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
    construct(*data, pool, network, 40);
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
