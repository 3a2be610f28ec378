// The networks of the hand-made network file fixtures, built in memory.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "netfile/format.h"
#include "network/network_support.h"
#include "network/node_pool.h"

namespace morvale::test {

inline std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
    const auto path = std::filesystem::path(MORVALE_SOURCE_DIR) / "tests" / "fixtures" / "netfile" / name;
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string fixtureText(const std::string& name) {
    const auto bytes = fixtureBytes(name);
    return {bytes.begin(), bytes.end()};
}

struct BuiltNetwork {
    NodePool nodes;
    const NetworkNode* root = nullptr;
    NetworkCounts counts;
};

// one_layer.nwk: a single node on X1 and X3.
inline BuiltNetwork oneLayerNetwork() {
    BuiltNetwork net;
    net.root = net.nodes.create(variableNode(1, 3, {1.0, -1.0, 0.5, 2.0, 0.0, 0.1}));
    net.counts = {3, 31, 20};
    return net;
}

// shared_node.nwk: three levels; P feeds both level-2 nodes, as the left
// input of A and the right input of B. R is made first, so the order of the
// file is not the order of making.
inline BuiltNetwork sharedNodeNetwork() {
    BuiltNetwork net;
    const NetworkNode* r = net.nodes.create(variableNode(1, 3, {0, 0, -1.0, 0, 0, 0}));
    const NetworkNode* p = net.nodes.create(variableNode(1, 2, {1.0, 0, 0, 0, 0, 0}));
    const NetworkNode* q = net.nodes.create(variableNode(2, 3, {0, 2.0, 0, 0, 0, 0}));
    const NetworkNode* b = net.nodes.create(joinNode(r, p, {0, 0, 0, 0, 3.0, 0}));
    const NetworkNode* a = net.nodes.create(joinNode(p, q, {0, 0, 0, 0.75, 0, 0}));
    net.root = net.nodes.create(joinNode(a, b, {0, 0, 0, 0, 0, -2.5}));
    net.counts = {3, 21, 15};
    return net;
}

// A layered network of the given depth in which every level reuses nodes of
// the level below at random, as construction does.
inline BuiltNetwork randomNetwork(int levels, unsigned seed, int width = 6, int variables = 8) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto coefficient = [&] { return std::ldexp(static_cast<double>(random() % 2001) - 1000.0, -pick(12)); };
    BuiltNetwork net;
    std::vector<const NetworkNode*> below;
    for (int i = 0; i < width; ++i) {
        const int left = 1 + pick(variables - 1);
        const int right = left + 1 + pick(variables - left);
        below.push_back(net.nodes.create(variableNode(
            left, right, {coefficient(), coefficient(), coefficient(), coefficient(), coefficient(), coefficient()})));
    }
    for (int level = 2; level <= levels; ++level) {
        std::vector<const NetworkNode*> current;
        const int count = level == levels ? 1 : width;
        for (int i = 0; i < count; ++i) {
            const int left = pick(width);
            const int right = (left + 1 + pick(width - 1)) % width;
            current.push_back(net.nodes.create(
                joinNode(below[static_cast<std::size_t>(left)], below[static_cast<std::size_t>(right)],
                         {coefficient(), coefficient(), coefficient(), coefficient(), coefficient(), coefficient()})));
        }
        below = current;
    }
    net.root = below.front();
    net.counts = {static_cast<std::int16_t>(variables), 40, 30};
    return net;
}

}  // namespace morvale::test
