// The search of linear models over subsets, per model fitted and scored, set
// beside a layer's candidates (276 on the largest data set) under the same
// criterion.
#include <benchmark/benchmark.h>

#include "built_network.h"
#include "full_data_set.h"
#include "network/layers.h"
#include "network/subset_search.h"

namespace morvale {
namespace {

// Arg "criterion": 0 checking, 1 symmetric, 2 press, 3 kfold (5 folds).
Selection selectionOf(std::int64_t criterion) { return {NodeForm::quadratic, static_cast<Criterion>(criterion), 5, 1}; }

void perItem(benchmark::State& state, std::uint64_t items) {
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(items),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every subset of the first range(0) of the 24 variables of the largest data set.
void BM_SubsetSearch(benchmark::State& state) {
    DataSet data;
    fillFullDataSet(data);
    data.variableCount = static_cast<int>(state.range(0));
    const Selection selection = selectionOf(state.range(1));
    std::uint64_t models = 0;
    for (auto _ : state) {
        const SubsetSearch search = searchSubsets(data, data.variableCount, selection);
        models = search.modelsFitted;
        benchmark::DoNotOptimize(search.best.error);
    }
    state.counters["models"] = static_cast<double>(models);
    perItem(state, models);
}
BENCHMARK(BM_SubsetSearch)
    ->ArgNames({"variables", "criterion"})
    ->ArgsProduct({{10, 16, 20}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The first layer of the largest data set, per candidate.
void BM_LayerCandidates(benchmark::State& state) {
    DataSet data;
    fillFullDataSet(data);
    CandidatePool pool;
    pool.selection = selectionOf(state.range(0));
    Network network;
    for (auto _ : state) benchmark::DoNotOptimize(constructLayers(data, pool, network, 1));
    perItem(state, interactiveCandidates);
}
BENCHMARK(BM_LayerCandidates)->ArgName("criterion")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
