// The analysis on the largest networks: the comparison of 150 observations
// of a 40-layer network, and transfer-function pages deep down.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/comparison_rows.h"
#include "analysis/transfer_listing.h"
#include "built_network.h"
#include "full_data_set.h"

namespace morvale {
namespace {

struct FortyLayers {
    FortyLayers() {
        fillFullDataSet(data);
        constructLayers(data, candidates, network, 40);
    }
    DataSet data;
    CandidatePool candidates;
    Network network;
};

void BM_CompareAllObservationsFortyLayers(benchmark::State& state) {
    auto built = std::make_unique<FortyLayers>();
    const DataSet& data = built->data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compareObservations(data, *built->network.root, 1, data.observationCount));
    }
    state.SetItemsProcessed(state.iterations() * data.observationCount);
}
BENCHMARK(BM_CompareAllObservationsFortyLayers)->Unit(benchmark::kMicrosecond);

// Levels of two nodes, each on both nodes of the level below.
const NetworkNode* deepNetwork(NodePool& pool, int levels) {
    NetworkNode left{0, 1, 0, 0, 0, 0, NodeKind::twoVariables, nullptr, nullptr, 1, 2, 1};
    NetworkNode right = left;
    const NetworkNode* l = pool.create(left);
    const NetworkNode* r = pool.create(right);
    for (int level = 2; level <= levels; ++level) {
        const auto shown = static_cast<std::int16_t>(level);
        const NetworkNode* nextLeft = pool.create({0, 0.5, 0.5, 0, 0, 0, NodeKind::twoNodes, l, r, 0, 0, shown});
        r = pool.create({0, 0.5, 0.5, 0, 0, 0, NodeKind::twoNodes, r, l, 0, 0, shown});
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
