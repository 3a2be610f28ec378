// Networks and data sets handed to the Workspace as a build or a read leaves them.
#pragma once

#include <utility>

#include "network/network_support.h"
#include "network/node_pool.h"
#include "shell/workspace.h"

namespace morvale::test {

inline void giveNetwork(Workspace& ws, NodePool&& pool, const NetworkNode* root) {
    replaceNetwork(ws.network, std::move(pool), root);
    ws.network.networkBuilt = true;
}

// A one-node network whose output is a * X1 + b: each observation sets what it computes.
inline void giveLinearNetwork(Workspace& ws, double a = 1, double b = 0) {
    NodePool pool;
    const NetworkNode* root = pool.create(variableNode(1, 2, {b, a, 0, 0, 0, 0}));
    giveNetwork(ws, std::move(pool), root);
}

// Observations i = 1..count with y = i and X1 = i / 2, X2 = 0.
inline void giveNumberedData(Workspace& ws, int count, int trainingCount) {
    std::vector<Observation> rows;
    for (int i = 1; i <= count; ++i) rows.push_back({double(i), i / 2.0, 0});
    ws.data = *makeDataSet(rows, trainingCount);
}

}  // namespace morvale::test
