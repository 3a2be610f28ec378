// Networks and data sets handed to the Workspace as a build or a read leaves them.
#pragma once

#include <utility>

#include "menus/workspace.h"
#include "network/network_support.h"
#include "network/node_pool.h"

namespace morvale::test {

inline void giveNetwork(Workspace& ws, NodePool&& pool, const NetworkNode* root) {
    replaceNetwork(ws.network, std::move(pool), root);
}

// A one-node network whose output is a * X1 + b: each observation sets what it computes.
inline void giveLinearNetwork(Workspace& ws, double a = 1, double b = 0) {
    NodePool pool;
    const NetworkNode* root = pool.create(variableNode(1, 2, {b, a, 0, 0, 0, 0}));
    giveNetwork(ws, std::move(pool), root);
}

// Three levels; q is an input of both second-level nodes.
struct SharedNetwork {
    NodePool pool;
    const NetworkNode* p = pool.create(variableNode(1, 2, {1, 2, 3, 4, 5, 6}));
    const NetworkNode* q = pool.create(variableNode(1, 3, {-1, 0.5, 0, 0, 0, 0}));
    const NetworkNode* r = pool.create(variableNode(2, 3, {0, 0, 1, 0, 0, 0}));
    const NetworkNode* a = pool.create(joinNode(p, q, {0.25, 1, 1, 0, 0, 0}));
    const NetworkNode* b = pool.create(joinNode(q, r, {0, 1, -1, 0, 0, 0}));
    const NetworkNode* root = pool.create(joinNode(a, b, {12345.67891, -2.5, 1e12, 0, -0.00006, 0.125}));
};

// Levels of two nodes, each on both nodes of the level below: every path from
// the root is a different node number, and the walk is a complete binary tree.
struct DeepNetwork {
    explicit DeepNetwork(int levels) {
        const NetworkNode* left = pool.create(variableNode(1, 2, {0, 1, 0, 0, 0, 0}));
        const NetworkNode* right = pool.create(variableNode(1, 2, {0, 0, 1, 0, 0, 0}));
        for (int level = 2; level <= levels; ++level) {
            const NetworkNode* nextLeft = pool.create(joinNode(left, right, {0, 0.5, 0.5, 0, 0, 0}));
            right = pool.create(joinNode(right, left, {0, 0.5, 0.5, 0, 0, 0}));
            left = nextLeft;
        }
        root = left;
    }
    NodePool pool;
    const NetworkNode* root;
};

// Observations i = 1..count with y = i and X1 = i / 2, X2 = 0.
inline void giveNumberedData(Workspace& ws, int count, int trainingCount) {
    std::vector<Observation> rows;
    for (int i = 1; i <= count; ++i) rows.push_back({double(i), i / 2.0, 0});
    ws.data = *makeDataSet(rows, trainingCount);
    ws.dataLoaded = true;
}

}  // namespace morvale::test
