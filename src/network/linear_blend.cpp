#include "network/linear_blend.h"

#include <cmath>
#include <limits>
#include <vector>

#include "network/block_evaluator.h"
#include "network/level_lists.h"
#include "network/symmetric_eigen.h"
#include "platform/real6.h"

namespace morvale {

namespace {

// A column whose deviation is below this fraction of its mean is constant
// but for the rounding of the mean.
constexpr double constantColumnDeviation = 1e-12;

// X over the rows centred and scaled to unit population deviation, a
// constant column all 0, by rows.
struct StandardisedX {
    std::vector<double> mean, scale;  // scale 0 for a constant column
    std::vector<double> z;            // [i * columns + j]
};

StandardisedX standardised(const DataTable& data, std::size_t rows, std::size_t columns) {
    StandardisedX s{std::vector<double>(columns, 0.0), std::vector<double>(columns, 0.0),
                    std::vector<double>(rows * columns)};
    for (std::size_t j = 0; j < columns; ++j) {
        const int v = static_cast<int>(j) + 1;
        for (std::size_t i = 0; i < rows; ++i) s.mean[j] += data.x[static_cast<int>(i) + 1][v];
        s.mean[j] /= static_cast<double>(rows);
        double squares = 0.0;
        for (std::size_t i = 0; i < rows; ++i) {
            const double d = data.x[static_cast<int>(i) + 1][v] - s.mean[j];
            squares += d * d;
        }
        const double deviation = std::sqrt(squares / static_cast<double>(rows));
        const bool constant = !(deviation > constantColumnDeviation * std::fabs(s.mean[j]));
        s.scale[j] = constant ? 0.0 : deviation;
        for (std::size_t i = 0; i < rows; ++i) {
            s.z[i * columns + j] = constant ? 0.0 : (data.x[static_cast<int>(i) + 1][v] - s.mean[j]) / deviation;
        }
    }
    return s;
}

// The output range of node over rows 1..rows, its inputs' outputs from the
// two networks below it, widened by margin of it; unbounded where it is not finite.
OutputRange blendRange(const NetworkNode& node, const DataTable& data, int rows, double margin) {
    const std::vector<double> left = BlockEvaluator(*node.left).evaluate(tableRows(data, {1, rows}));
    const std::vector<double> right = BlockEvaluator(*node.right).evaluate(tableRows(data, {1, rows}));
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (std::size_t r = 0; r < left.size(); ++r) {
        const double value = nodePolynomial(node, left[r], right[r]);
        low = std::fmin(low, value);
        high = std::fmax(high, value);
    }
    return clipRange(low, high, margin);
}

// A node one level up that gives node's output; beside, a node of node's level, is its other input.
const NetworkNode* passedOn(const NetworkNode* node, const NetworkNode* beside, NodePool& pool) {
    NetworkNode up;
    up.kind = NodeKind::twoNodes;
    up.level = static_cast<std::int16_t>(node->level + 1);
    up.left = node;
    up.right = beside;
    up.b = 1.0;
    return pool.create(up);
}

// node passed on up to the level of deeper, each step beside a node of deeper's tree.
const NetworkNode* raisedTo(const NetworkNode* node, const NetworkNode& deeper, NodePool& pool) {
    if (node->level >= deeper.level) return node;
    const LevelLists levels = collectLevels(deeper);
    while (node->level < deeper.level) {
        node = passedOn(node, levels[static_cast<std::size_t>(node->level) - 1].front(), pool);
    }
    return node;
}

}  // namespace

RidgeModel fitRidgeModel(const DataTable& data, int rowCount) {
    const auto rows = static_cast<std::size_t>(rowCount), columns = static_cast<std::size_t>(data.variableCount);
    const StandardisedX x = standardised(data, rows, columns);
    double yMean = 0.0;
    for (int r = 1; r <= rowCount; ++r) yMean += data.y[r];
    yMean /= static_cast<double>(rows);

    std::vector<double> gram(columns * columns, 0.0);
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            for (std::size_t k = 0; k < columns; ++k)
                gram[j * columns + k] += x.z[i * columns + j] * x.z[i * columns + k];
        }
    }
    const SymmetricEigen eigen = symmetricEigen(std::move(gram), columns);
    // The rows in the eigenvectors' coordinates, and Y's projection on each.
    std::vector<double> q(rows * columns, 0.0), qy(columns, 0.0);
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t k = 0; k < columns; ++k) {
            double sum = 0.0;
            for (std::size_t j = 0; j < columns; ++j) sum += x.z[i * columns + j] * eigen.vectors[j * columns + k];
            q[i * columns + k] = sum;
            qy[k] += sum * (data.y[static_cast<int>(i) + 1] - yMean);
        }
    }
    std::vector<double> shrink(columns);  // 1 / (eigenvalue + penalty)
    const auto shrinkBy = [&](double penalty) {
        for (std::size_t k = 0; k < columns; ++k) shrink[k] = 1.0 / (std::fmax(eigen.values[k], 0.0) + penalty);
    };
    // Each row's residual over 1 less its leverage, the intercept's 1/n among it.
    const auto leaveOneOutError = [&] {
        double error = 0.0;
        for (std::size_t i = 0; i < rows; ++i) {
            double fitted = 0.0, leverage = 1.0 / static_cast<double>(rows);
            for (std::size_t k = 0; k < columns; ++k) {
                const double along = q[i * columns + k];
                fitted += along * qy[k] * shrink[k];
                leverage += along * along * shrink[k];
            }
            const double residual = (data.y[static_cast<int>(i) + 1] - yMean - fitted) / (1.0 - leverage);
            error += residual * residual;
        }
        return error;
    };
    // The first penalty unless a later one does better: a leave-one-out error that is not a number (a
    // leverage rounded to 1) never wins.
    RidgeModel best;
    best.penalty = ridgePenalties.front();
    double bestError = std::numeric_limits<double>::infinity();
    for (const double penalty : ridgePenalties) {
        shrinkBy(penalty);
        const double error = leaveOneOutError();
        if (error < bestError) bestError = error, best.penalty = penalty;
    }
    shrinkBy(best.penalty);
    LinearModel& model = best.model;
    model.intercept = yMean;
    for (std::size_t j = 0; j < columns; ++j) {
        double standardisedCoefficient = 0.0;
        for (std::size_t k = 0; k < columns; ++k)
            standardisedCoefficient += eigen.vectors[j * columns + k] * qy[k] * shrink[k];
        const double coefficient = x.scale[j] == 0.0 ? 0.0 : standardisedCoefficient / x.scale[j];
        model.variables.push_back(static_cast<int>(j) + 1);
        model.coefficients.push_back(coefficient);
        model.intercept -= coefficient * x.mean[j];
    }
    return best;
}

const NetworkNode* blendWithLinearModel(const NetworkNode& root, const LinearModel& model, const DataTable& data,
                                        int rows, std::optional<double> clip, NetworkDestination destination,
                                        NodePool& pool) {
    LinearModel stored = model;
    if (destination == NetworkDestination::networkFile) {
        stored.intercept = roundToReal6(stored.intercept);
        for (double& coefficient : stored.coefficients) coefficient = roundToReal6(coefficient);
    }
    const NetworkNode* linear = linearNetwork(stored, data.variableCount, pool);
    const NetworkNode* network = raisedTo(&root, *linear, pool);
    linear = raisedTo(linear, *network, pool);
    NetworkNode blend;
    blend.kind = NodeKind::twoNodes;
    blend.level = static_cast<std::int16_t>(network->level + 1);
    blend.left = network;
    blend.right = linear;
    blend.b = blend.c = 0.5;
    if (clip) blend.range = blendRange(blend, data, rows, *clip);
    return pool.create(blend);
}

}  // namespace morvale
