// A construction on blocks of rows held by separate workers builds the
// network the construction on the whole table builds, to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

#include "network/blocked_construction.h"
#include "network/evaluator.h"
#include "network/network_support.h"

namespace morvale {
namespace {

constexpr int rows = 700, variables = 12, training = 490, blockRows = 64;  // 11 blocks, training ends in block 8

DataTable generatedTable() {
    DataTable table(rows, variables);
    std::mt19937 random(25);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    for (int r = 1; r <= rows; ++r) {
        for (int v = 1; v <= variables; ++v) table.x[r][v] = value(random);
        const auto x = table.x[r];
        table.y[r] = 1 + x[2] * x[7] - 0.5 * x[4] * x[4] * x[9] + x[11] + value(random) / 10;
    }
    table.observationCount = rows;
    table.variableCount = variables;
    table.trainingCount = training;
    return table;
}

const BlockLayout layout{rows, training, blockRows};

// One worker: the blocks it was given, each a table of its own rows.
class Worker {
public:
    void take(const DataTable& table, int block) {
        const BlockLayout::Rows span = layout.rowsOf(block);
        DataTable own(span.count, variables);
        own.variableCount = variables;
        for (int r = 1; r <= span.count; ++r) {
            own.y[r] = table.y[span.first + r - 1];
            std::ranges::copy(table.x[span.first + r - 1], own.x[r].begin());
        }
        blocks_.emplace_back(layout, block, std::move(own));
    }
    // Its blocks last first, each result in its block's place.
    void trainingSums(const LayerShape& shape, std::vector<TrainingSums>& out) const {
        for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
            if (block->number() <= layout.trainingBlockCount()) out[index(*block)] = block->trainingSums(shape);
        }
    }
    void checkingSums(const LayerShape& shape, const LayerSolution& solution, std::vector<CheckingSums>& out) const {
        for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
            out[index(*block)] = block->checkingSums(shape, solution);
        }
    }
    void carry(const CarriedLayer& layer) {
        const CarriedLayer sent = CarriedLayer::of(layer.values());  // as it travels
        for (HeldBlock& block : blocks_) block.carry(sent);
    }

private:
    static std::size_t index(const HeldBlock& block) { return static_cast<std::size_t>(block.number() - 1); }
    std::vector<HeldBlock> blocks_;
};

// The blocks dealt out to workers in turn, the workers visited last first.
BlockedRows spreadOver(std::vector<Worker>& workers, const DataTable& table) {
    for (int block = 1; block <= layout.blockCount(); ++block) {
        workers[static_cast<std::size_t>(block - 1) % workers.size()].take(table, block);
    }
    BlockedRows blocked{layout, variables, nullptr, nullptr, nullptr};
    blocked.trainingSums = [&workers](const LayerShape& shape) {
        std::vector<TrainingSums> sums(static_cast<std::size_t>(layout.trainingBlockCount()));
        for (auto worker = workers.rbegin(); worker != workers.rend(); ++worker) worker->trainingSums(shape, sums);
        return sums;
    };
    blocked.checkingSums = [&workers](const LayerShape& shape, const LayerSolution& solution) {
        std::vector<CheckingSums> sums(static_cast<std::size_t>(layout.blockCount()));
        for (auto worker = workers.rbegin(); worker != workers.rend(); ++worker) {
            worker->checkingSums(shape, solution, sums);
        }
        return sums;
    };
    blocked.carry = [&workers](const CarriedLayer& layer) {
        for (Worker& worker : workers) worker.carry(layer);
    };
    return blocked;
}

// Node by node in evaluation order: every coefficient's bits and every link.
void expectSameNetwork(const Network& expected, const Network& actual) {
    ASSERT_NE(expected.root, nullptr);
    ASSERT_NE(actual.root, nullptr);
    const auto expectedNodes = evaluationOrder(*expected.root), actualNodes = evaluationOrder(*actual.root);
    ASSERT_EQ(actualNodes.size(), expectedNodes.size());
    std::map<const NetworkNode*, std::size_t> expectedIndex, actualIndex;
    for (std::size_t i = 0; i < expectedNodes.size(); ++i) {
        expectedIndex[expectedNodes[i]] = i, actualIndex[actualNodes[i]] = i;
        const NetworkNode &e = *expectedNodes[i], &a = *actualNodes[i];
        const double expectedCoefficients[] = {e.a, e.b, e.c, e.d, e.e, e.f};
        const double actualCoefficients[] = {a.a, a.b, a.c, a.d, a.e, a.f};
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(test::bits(actualCoefficients[k]), test::bits(expectedCoefficients[k])) << i;
        }
        EXPECT_EQ(a.kind, e.kind) << i;
        EXPECT_EQ(a.level, e.level) << i;
        if (e.kind == NodeKind::twoVariables) {
            EXPECT_EQ(a.leftVariable, e.leftVariable) << i;
            EXPECT_EQ(a.rightVariable, e.rightVariable) << i;
        } else {
            EXPECT_EQ(actualIndex.at(a.left), expectedIndex.at(e.left)) << i;
            EXPECT_EQ(actualIndex.at(a.right), expectedIndex.at(e.right)) << i;
        }
    }
}

TEST(BlockedConstruction, BuildsTheNetworkOfTheWholeTableOnAnyNumberOfWorkers) {
    const DataTable table = generatedTable();
    StoppingRule stopping;
    stopping.maxLayers = 3;
    stopping.percentImprovement = -1e9;  // all three layers
    const struct {
        const char* name;
        int keep;
        NetworkDestination destination;
    } cases[] = {{"every variable carried", 0, NetworkDestination::json},
                 {"four carried", 4, NetworkDestination::json},
                 {"rounded for a network file", 0, NetworkDestination::networkFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CandidatePool whole;
        whole.fitSettings.blockRows = blockRows;
        whole.keepAtMost = c.keep;
        ConstructionObserver unobserved;
        const ConstructionResult expected = buildNetwork({table, stopping, c.destination}, whole, unobserved);
        ASSERT_EQ(expected.layerCount, 3);
        for (const std::size_t workerCount : {std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
            SCOPED_TRACE(std::to_string(workerCount) + " workers");
            std::vector<Worker> workers(workerCount);
            CandidatePool pool;
            pool.keepAtMost = c.keep;
            pool.fitSettings.workers = std::make_shared<WorkerPool>(3);  // the solves on threads
            const ConstructionResult built =
                buildBlockedNetwork({spreadOver(workers, table), stopping, c.destination}, pool, unobserved);
            EXPECT_EQ(built.layerCount, expected.layerCount);
            EXPECT_EQ(built.endedByLayerLimit, expected.endedByLayerLimit);
            expectSameNetwork(expected.network, built.network);
        }
    }
}

// What a driver is sent is checked before it is used.
TEST(BlockedConstruction, RefusesSumsItDidNotAskFor) {
    const DataTable table = generatedTable();
    StoppingRule stopping;
    const struct {
        const char* name;
        void (*spoil)(BlockedRows&, CandidatePool&);
    } cases[] = {
        {"a block missing",
         [](BlockedRows& blocked, CandidatePool&) {
             auto all = blocked.trainingSums;
             blocked.trainingSums = [all](const LayerShape& shape) {
                 auto sums = all(shape);
                 sums.pop_back();
                 return sums;
             };
         }},
        {"sums of another layer",
         [](BlockedRows& blocked, CandidatePool&) {
             blocked.checkingSums = [](const LayerShape& shape, const LayerSolution&) {
                 return std::vector<CheckingSums>(static_cast<std::size_t>(layout.blockCount()),
                                                  CheckingSums::zero(shape.inputCount - 1));
             };
         }},
        {"no training rows beyond the observations",
         [](BlockedRows& blocked, CandidatePool&) { blocked.layout.trainingCount = rows + 1; }},
        {"blocks of no rows", [](BlockedRows& blocked, CandidatePool&) { blocked.layout.blockRows = 0; }},
        {"a criterion that is no sum over blocks",
         [](BlockedRows&, CandidatePool& pool) { pool.selection.criterion = Criterion::press; }},
    };
    for (const auto& c : cases) {
        std::vector<Worker> workers(2);
        BlockedRows blocked = spreadOver(workers, table);
        CandidatePool pool;
        c.spoil(blocked, pool);
        ConstructionObserver unobserved;
        EXPECT_THROW(buildBlockedNetwork({blocked, stopping}, pool, unobserved), std::invalid_argument) << c.name;
    }
}

// The flat forms are checked where they come back.
TEST(BlockedConstruction, SumsAndNodesOfTheWrongSizeAreRefused) {
    EXPECT_EQ(TrainingSums::sizeFor(12), 1 + 8 * 12 + 7 * 66u);
    EXPECT_EQ(CheckingSums::sizeFor(12), 1 + 2 * 66u);
    EXPECT_EQ(LayerSolution::sizeFor(12), 7 * 66u);
    EXPECT_THROW(TrainingSums::of(12, std::vector<double>(10)), std::invalid_argument);
    EXPECT_THROW(CheckingSums::of(3, std::vector<double>(6)), std::invalid_argument);
    EXPECT_THROW(combine(TrainingSums::zero(4), TrainingSums::zero(5)), std::invalid_argument);
    const std::vector<double> twoNodesInOneColumn{0, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_THROW(CarriedLayer::of(twoNodesInOneColumn), std::invalid_argument);
    EXPECT_THROW(CarriedLayer::of(std::vector<double>{1, 2, 0.5}), std::invalid_argument);
}

}  // namespace
}  // namespace morvale
