// The analysis commands on the largest networks: Output Comparison over 150
// observations of a 40-layer network, and Transfer Functions pages deep down.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/comparison.h"
#include "analysis/comparison_rows.h"
#include "analysis/transfer_listing.h"
#include "built_network.h"
#include "full_data_set.h"

namespace morvale {
namespace {

struct FortyLayers {
    FortyLayers() {
        fillFullDataSet(ws.data);
        constructLayers(ws.data, ws.candidates, ws.network, 40);
        ws.network.networkBuilt = true;
    }
    Pc pc;
    Workspace ws{pc};
};

void BM_CompareAllObservationsFortyLayers(benchmark::State& state) {
    auto built = std::make_unique<FortyLayers>();
    const DataSet& data = built->ws.data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compareObservations(data, *built->ws.network.root, 1, data.observationCount));
    }
    state.SetItemsProcessed(state.iterations() * data.observationCount);
}
BENCHMARK(BM_CompareAllObservationsFortyLayers)->Unit(benchmark::kMicrosecond);

// One page on the screen, the evaluator prepared once as the command does.
void BM_ComparisonPageFortyLayers(benchmark::State& state) {
    auto built = std::make_unique<FortyLayers>();
    Workspace& ws = built->ws;
    NodeEvaluator evaluator(*ws.network.root);
    openPopup(ws.screen, 5, 3, 76, 23, " Output Comparison ", 14, 15);
    ComparisonView view;
    view.first = view.top = 1;
    view.last = ws.data.observationCount;
    for (auto _ : state) {
        drawComparisonPage(ws, evaluator, view);
        view.top = static_cast<std::int16_t>(view.top % 130 + 1);
    }
}
BENCHMARK(BM_ComparisonPageFortyLayers)->Unit(benchmark::kMicrosecond);

// Levels of two nodes, each on both nodes of the level below.
const NetworkNode* deepNetwork(NodePool& pool, int levels) {
    NetworkNode left{0, 1, 0, 0, 0, 0, 0, nullptr, nullptr, 1, 2, 1};
    NetworkNode right = left;
    const NetworkNode* l = pool.create(left);
    const NetworkNode* r = pool.create(right);
    for (int level = 2; level <= levels; ++level) {
        const auto shown = static_cast<std::int16_t>(level);
        const NetworkNode* nextLeft = pool.create({0, 0.5, 0.5, 0, 0, 0, 1, l, r, 0, 0, shown});
        r = pool.create({0, 0.5, 0.5, 0, 0, 0, 1, r, l, 0, 0, shown});
        l = nextLeft;
    }
    return l;
}

// The walk's first pages of a network of range(0) levels, down its left
// inputs: the echo text of each node with its number, as one page makes it.
void BM_TransferPagesDeepDown(benchmark::State& state) {
    NodePool pool;
    const auto levels = static_cast<int>(state.range(0));
    const NetworkNode* root = deepNetwork(pool, levels);
    for (auto _ : state) {
        int pages = 0;
        walkTransferFunctions(*root, [&](const NetworkNode& node, const NodeNumber& number) {
            benchmark::DoNotOptimize(nodeBlockText(node, number));
            benchmark::DoNotOptimize(nodeInputsText(node, number));
            return ++pages < levels;
        });
    }
    state.SetItemsProcessed(state.iterations() * levels);
}
BENCHMARK(BM_TransferPagesDeepDown)->Arg(40)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
