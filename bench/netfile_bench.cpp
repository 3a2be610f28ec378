// Writing and reading network files of deep networks whose levels share
// nodes, as construction builds them: 24 nodes a level, each on two nodes of
// the level below.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "netfile/reader.h"
#include "netfile/writer.h"

namespace morvale {
namespace {

// Times the writing of a network to bytes and the parsing of those bytes. Both benchmarks take
// their network from one generator with a fixed seed, so a given number of levels yields the same
// network in each run. It works upwards, each level choosing its inputs from the one just
// finished.
constexpr int width = 24;

// The pool holds the nodes that the root and the links between nodes point to, so it must live as
// long as they are used.
struct DeepNetwork {
    NodePool nodes;
    const NetworkNode* root = nullptr;
};

DeepNetwork deepNetwork(int levels) {
    std::mt19937 random(1);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    DeepNetwork net;
    std::vector<const NetworkNode*> below;
    for (int i = 0; i < width; ++i) {
        NetworkNode node;
        node.leftVariable = static_cast<std::int16_t>(1 + pick(23));
        // The right variable lies above the left and at most at 24: a left of 23 leaves pick(1),
        // which is 0, and gives 24.
        node.rightVariable = static_cast<std::int16_t>(node.leftVariable + 1 + pick(24 - node.leftVariable));
        // A different constant for each node keeps two nodes that drew the same pair of variables
        // from being equal.
        node.a = 0.5 * i;
        below.push_back(net.nodes.create(node));
    }
    for (int level = 2; level <= levels; ++level) {
        std::vector<const NetworkNode*> current;
        // The top level gets a single node, the root.
        for (int i = 0; i < (level == levels ? 1 : width); ++i) {
            const int left = pick(width);
            NetworkNode node;
            node.kind = NodeKind::twoNodes;
            node.level = static_cast<std::int16_t>(level);
            node.left = below[static_cast<std::size_t>(left)];
            // The step from left is 1 to 23, so modulo 24 it never comes back to left: left 20
            // with a pick of 10 gives 31 % 24 = 7.
            node.right = below[static_cast<std::size_t>((left + 1 + pick(width - 1)) % width)];
            node.b = 1.0 / (i + 1);
            current.push_back(net.nodes.create(node));
        }
        below = current;
    }
    net.root = below.front();
    return net;
}

const NetworkCounts counts{24, 150, 100};

void BM_SerializeNetwork(benchmark::State& state) {
    const DeepNetwork net = deepNetwork(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(serializeNetwork(*net.root, counts));
    state.counters["records"] = static_cast<double>(serializeNetwork(*net.root, counts).bytes.size() / 42);
}
BENCHMARK(BM_SerializeNetwork)->Arg(6)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ParseNetworkFile(benchmark::State& state) {
    const DeepNetwork net = deepNetwork(static_cast<int>(state.range(0)));
    const NetworkBytes file = serializeNetwork(*net.root, counts);
    for (auto _ : state) benchmark::DoNotOptimize(parseNetworkFile(file.bytes));
}
BENCHMARK(BM_ParseNetworkFile)->Arg(6)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
