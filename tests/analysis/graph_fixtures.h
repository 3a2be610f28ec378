// Small networks and data sets whose drawings can be worked out by hand.
#pragma once

#include <memory>

#include "menus/workspace.h"
#include "network/network.h"
#include "network/network_support.h"

namespace morvale::test {

// The drawings' colour numbers.
constexpr int grey = 7, darkGrey = 8, lightBlue = 9, lightGreen = 10, lightCyan = 11, lightRed = 12, lightMagenta = 13,
              yellow = 14, white = 15;

// One first-layer node that passes x1 through: the computed output is x1.
inline const NetworkNode* installPassThrough(Network& network) {
    NodePool pool;
    const NetworkNode* root = pool.create(variableNode(1, 2, {0, 1, 0, 0, 0, 0}));
    replaceNetwork(network, std::move(pool), root);
    return root;
}

// Four observations, two in the training set. With the pass-through network,
// maxValue is 10, the actual positions 0, 50, 20, 80 and the computed ones 20, 50, 40, 100.
inline std::unique_ptr<DataSet> chartData() { return makeDataSet({{10, 8, 1}, {5, 5, 1}, {8, 6, 1}, {2, 0, 1}}, 2); }

inline void loadChartCase(Workspace& ws) {
    ws.data = *chartData();
    ws.dataLoaded = true;
    installPassThrough(ws.network);
}

}  // namespace morvale::test
