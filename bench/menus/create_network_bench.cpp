// Create Network as the user runs it, progress window and all, on the largest
// data set. The per-layer figure shows whether later layers cost more.
#include <benchmark/benchmark.h>

#include <memory>

#include "full_data_set.h"
#include "menus/commands.h"
#include "menus/workspace.h"

namespace morvale {
namespace {

// A required improvement below zero builds every layer maxLayers allows.
void runConstruction(benchmark::State& state, void (*fill)(DataSet&), std::int16_t maxLayers,
                     double percentImprovement = 0.0) {
    Pc pc;
    pc.host.waitForKey = [](Pc& machine) { machine.keys.push_back(13); };  // dismisses the result box
    auto ws = std::make_unique<Workspace>(pc);
    fill(ws->data);
    ws->dataLoaded = true;
    ws->stopping.maxLayers = maxLayers;
    ws->stopping.percentImprovement = percentImprovement;
    int layers = 0;
    for (auto _ : state) {
        runCreateNetwork(*ws);
        layers = percentImprovement < 0 ? maxLayers : ws->network.root ? ws->network.root->level : 0;
    }
    state.counters["layers"] = layers;
    state.counters["per_layer"] = benchmark::Counter(static_cast<double>(state.iterations()) * layers,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CreateNetworkDefaultOptions(benchmark::State& state) { runConstruction(state, fillFullDataSet, 6); }
// Limits below the 13 layers this data set reaches show the cost of each further layer.
void BM_CreateNetworkManyLayers(benchmark::State& state) {
    runConstruction(state, fillSlowlyImprovingDataSet, static_cast<std::int16_t>(state.range(0)));
}

// Exactly 1, 8 and 60 layers: the time per layer stays flat.
void BM_CreateNetworkLayers(benchmark::State& state) {
    runConstruction(state, fillFullDataSet, static_cast<std::int16_t>(state.range(0)), -1e9);
}

BENCHMARK(BM_CreateNetworkDefaultOptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateNetworkLayers)->Arg(1)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateNetworkManyLayers)->Arg(1)->Arg(4)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
