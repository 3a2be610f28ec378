// Small data sets and a reference evaluation for the network tests.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "dataset/data_set.h"
#include "network/network.h"

namespace morvale::test {

// The outputs of a node for observations 1..150 of an interactive data set.
using OutputColumn = NumberedArray<double, maxObservations + 1>;

// One observation: y, then x1, x2, ...
using Observation = std::vector<double>;

// An accepted data set: x, y and their saved copies, all three counts.
inline std::unique_ptr<DataSet> makeDataSet(const std::vector<Observation>& rows, int trainingCount) {
    auto data = std::make_unique<DataSet>();
    data->observationCount = static_cast<int>(rows.size());
    data->variableCount = static_cast<int>(rows.front().size() - 1);
    data->trainingCount = trainingCount;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        data->y[r + 1] = rows[r][0];
        for (std::size_t v = 1; v < rows[r].size(); ++v) data->x[r + 1][v] = rows[r][v];
    }
    storeSavedCopies(*data);
    return data;
}

// The evaluation as defined, node by node along every path.
inline double recursiveEvaluate(const NetworkNode& node, std::span<const double> row) {
    double n2, n3;
    if (node.kind == NodeKind::twoVariables) {
        n2 = row[static_cast<std::size_t>(node.leftVariable)];
        n3 = row[static_cast<std::size_t>(node.rightVariable)];
    } else {
        n2 = recursiveEvaluate(*node.left, row);
        n3 = recursiveEvaluate(*node.right, row);
    }
    return node.b * n2 + node.a + node.c * n3 + node.d * n2 * n2 + node.e * n3 * n3 + node.f * n2 * n3;
}

// Smooth columns that no two variables share, for the hostile-data cases.
inline double wave(int r, int v) { return std::sin(1.3 * r + 0.7 * v) + 0.1 * v; }

// A double's bits, for results that must agree to the last bit.
inline std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

inline NetworkNode variableNode(int left, int right, std::array<double, 6> coefficients) {
    NetworkNode node;
    auto [a, b, c, d, e, f] = coefficients;
    node.a = a, node.b = b, node.c = c, node.d = d, node.e = e, node.f = f;
    node.kind = NodeKind::twoVariables;
    node.leftVariable = static_cast<std::int16_t>(left);
    node.rightVariable = static_cast<std::int16_t>(right);
    node.level = 1;
    return node;
}

inline NetworkNode joinNode(const NetworkNode* left, const NetworkNode* right, std::array<double, 6> coefficients) {
    NetworkNode node = variableNode(0, 0, coefficients);
    node.kind = NodeKind::twoNodes;
    node.left = left;
    node.right = right;
    node.level = static_cast<std::int16_t>(left->level + 1);
    return node;
}

}  // namespace morvale::test
