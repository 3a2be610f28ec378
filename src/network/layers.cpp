#include "network/layers.h"

#include <cmath>
#include <vector>

namespace morvale {

namespace {

void carryCandidate(DataSet& data, CandidatePool& pool, int i, int column) {
    const CandidateRecord& record = *pool.candidateRecords[i];
    for (int r = 1; r <= data.observationCount; ++r) data.x[r][column] = record.outputs[r];
    pool.layerInputs[column] = pool.candidateNodes[i];
    pool.candidateNodes[i] = nullptr;
}

}  // namespace

void clearCandidatePool(CandidatePool& pool) {
    pool.layerInputs.fill(nullptr);
    pool.candidateNodes.fill(nullptr);
    for (auto& record : pool.candidateRecords) record.reset();
    pool.candidateCount = 0;
    pool.nodes = NodePool{};
}

const NetworkNode* createNode(CandidatePool& pool, int p, int q, const BasisVector& coefficients,
                              bool firstLayer, std::int16_t layer) {
    NetworkNode node;
    node.a = coefficients[1];
    node.b = coefficients[2];
    node.c = coefficients[3];
    node.d = coefficients[4];
    node.e = coefficients[5];
    node.f = coefficients[6];
    node.level = layer;
    if (firstLayer) {
        node.kind = 0;
        node.leftVariable = static_cast<std::int16_t>(p);
        node.rightVariable = static_cast<std::int16_t>(q);
    } else {
        node.kind = 1;
        node.left = pool.layerInputs[p];
        node.right = pool.layerInputs[q];
    }
    return pool.nodes.create(node);
}

CandidateMade addCandidate(const DataSet& data, CandidatePool& pool, int p, int q, bool firstLayer,
                           std::int16_t layer) {
    const BasisVector coefficients =
        solveNormalEquations(buildNormalMatrix(data, p, q), buildRightHandSide(data, p, q));
    const NetworkNode* node = createNode(pool, p, q, coefficients, firstLayer, layer);

    const int number = ++pool.candidateCount;
    auto& record = pool.candidateRecords[number];
    record = std::make_unique<CandidateRecord>();
    // A later layer's columns p and q of x hold exactly what the node's inputs
    // give for each observation, so the node's polynomial of them is its
    // evaluation. A first-layer node reads the X values as read, which x may
    // differ from after an abandoned read.
    const ObservationTable& inputs = firstLayer ? data.saved.x : data.x;
    bool finite = true;
    for (int r = 1; r <= data.observationCount; ++r) {
        record->outputs[r] = nodePolynomial(*node, inputs[r][p], inputs[r][q]);
        finite = finite && std::isfinite(record->outputs[r]);
    }
    // A node that overflows on any observation, training rows included, must
    // not feed the next layer.
    record->error = finite ? candidateError(data, record->outputs) : unusableError;
    pool.candidateNodes[number] = node;
    return {number, record->error};
}

void makeLayerCandidates(const DataSet& data, CandidatePool& pool, int inputCount, bool firstLayer,
                         std::int16_t layer, const CandidateObserver& afterEach) {
    pool.candidateCount = 0;
    for (int p = 1; p < inputCount; ++p) {
        for (int q = p + 1; q <= inputCount; ++q) {
            const CandidateMade made = addCandidate(data, pool, p, q, firstLayer, layer);
            if (afterEach) afterEach(p, q, made);
        }
    }
}

LayerBest selectLayerBest(const CandidatePool& pool) {
    LayerBest result{noBestError, nullptr};
    for (int i = 1; i <= pool.candidateCount; ++i) {
        const double error = pool.candidateRecords[i]->error;
        if (error < result.minimum) result = {error, pool.candidateNodes[i]};
    }
    return result;
}

int findBestRemaining(const CandidatePool& pool, int count) {
    double minimum = noRemainingError;
    int choice = 0;
    for (int i = 1; i <= count; ++i) {
        const auto& record = pool.candidateRecords[i];
        if (record && record->error < minimum) {
            minimum = record->error;
            choice = i;
        }
    }
    return choice;
}

std::int16_t buildNextLayerInputs(DataSet& data, CandidatePool& pool) {
    for (auto& row : data.x) row.fill(0.0);
    const int count = pool.candidateCount;
    int column = 1;
    if (count > data.variableCount) {
        for (int pick = 1; pick <= data.variableCount; ++pick) {
            const int i = findBestRemaining(pool, count);
            if (i == 0) break;
            if (pool.candidateRecords[i]->error < carryLimit) carryCandidate(data, pool, i, column++);
            pool.candidateRecords[i].reset();
        }
    } else {
        for (int i = 1; i <= count; ++i) {
            if (pool.candidateRecords[i]->error < carryLimit) carryCandidate(data, pool, i, column++);
        }
    }
    for (int i = 1; i <= count; ++i) pool.candidateRecords[i].reset();
    return static_cast<std::int16_t>(column - 1);
}

void releaseUnusedNodes(CandidatePool& pool, std::int16_t inputCount, const NetworkNode* bestNode,
                        const NetworkNode* previousBestNode) {
    std::vector<const NetworkNode*> keep{bestNode, previousBestNode};
    for (int c = 1; c <= inputCount; ++c) keep.push_back(pool.layerInputs[c]);
    pool.nodes.releaseUnreachable(keep);
    auto forgetReleased = [&](auto& table) {
        for (auto& node : table) {
            if (node && !pool.nodes.isLive(node)) node = nullptr;
        }
    };
    forgetReleased(pool.candidateNodes);
    forgetReleased(pool.layerInputs);
}

void installNetwork(Network& network, CandidatePool& pool, const NetworkNode* root) {
    pool.nodes.releaseUnreachable({root});
    replaceNetwork(network, std::move(pool.nodes), root);
    clearCandidatePool(pool);
}

}  // namespace morvale
