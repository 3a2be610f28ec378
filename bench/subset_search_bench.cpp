// The search of linear models over subsets, per model fitted and scored, to
// set beside a layer's candidates (BM_FirstLayerSpeedup: 276 candidates).
#include <benchmark/benchmark.h>

#include "full_data_set.h"
#include "network/subset_search.h"

namespace morvale {
namespace {

// Every subset of the first range(0) of the 24 variables of the largest data set.
void BM_SubsetSearch(benchmark::State& state) {
    DataSet data;
    fillFullDataSet(data);
    data.variableCount = static_cast<int>(state.range(0));
    std::uint64_t models = 0;
    for (auto _ : state) {
        const SubsetSearch search = searchSubsets(data, data.variableCount);
        models = search.modelsFitted;
        benchmark::DoNotOptimize(search.best.error);
    }
    state.counters["models"] = static_cast<double>(models);
    state.counters["per_model"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(models),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SubsetSearch)->Arg(10)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
