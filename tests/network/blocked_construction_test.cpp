// A construction on blocks of rows held by separate workers builds the
// network the construction on the whole table builds, to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "network/blocked_construction.h"
#include "network/evaluator.h"
#include "network/network_support.h"

namespace morvale {
namespace {

// Block 8 covers rows 449 to 512, so it holds 42 training rows and 22 checking rows. The last
// block is short, with 700 - 640 = 60 rows.
constexpr int rows = 700, variables = 12, training = 490, blockRows = 64;  // 11 blocks, training ends in block 8

DataTable generatedTable() {
    DataTable table(rows, variables);
    std::mt19937 random(25);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    for (int r = 1; r <= rows; ++r) {
        for (int v = 1; v <= variables; ++v) table.x[r][v] = value(random);
        const auto x = table.x[r];
        // Products and a square times a variable, so that one layer of quadratic nodes cannot hold
        // the whole relation, plus noise of at most 0.2 either way.
        table.y[r] = 1 + x[2] * x[7] - 0.5 * x[4] * x[4] * x[9] + x[11] + value(random) / 10;
    }
    table.observationCount = rows;
    table.variableCount = variables;
    table.trainingCount = training;
    return table;
}

// Shared by the workers and the driver, which must agree on where a block begins.
const BlockLayout layout{rows, training, blockRows};

// One worker: the blocks it was given, each a table of its own rows.
class Worker {
public:
    // Copies the rows of one block into a table numbered from 1 again: row 1 of block 2 is row 65
    // of the whole table.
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
    // Its run of blocks first..last folded onto earlier, the sums made last block first.
    template <class Sums, class SumsOf>
    BlockOrderSums<Sums> foldRun(BlockOrderSums<Sums> earlier, int first, int last, const SumsOf& sumsOf) const {
        // One slot per block of the run. The sums may be made in any sequence, but they are folded
        // by block number, because floating-point addition gives other bits in another order.
        std::vector<Sums> run(static_cast<std::size_t>(last - first + 1));
        for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
            // A worker also holds blocks outside this run, since it is given training blocks and
            // later ones separately.
            if (block->number() >= first && block->number() <= last) {
                run[static_cast<std::size_t>(block->number() - first)] = sumsOf(*block);
            }
        }
        return foldedOnto(std::move(earlier), run);
    }
    void carry(const CarriedLayer& layer) {
        // Flattened and rebuilt once, then given to all the blocks held, so the test also covers
        // the form that is sent.
        const CarriedLayer sent = CarriedLayer::of(layer.values());  // as it travels
        for (HeldBlock& block : blocks_) block.carry(sent);
    }

private:
    std::vector<HeldBlock> blocks_;
};

// Blocks 1..count folded as their holders pass the sums along, one run of consecutive blocks after another.
template <class Sums, class SumsOf>
BlockOrderSums<Sums> foldedByHolders(const std::vector<Worker>& workers, const std::vector<std::size_t>& holders,
                                     int count, const SumsOf& sumsOf) {
    // Starts with no blocks folded; the first holder adds its run to this.
    BlockOrderSums<Sums> folded;
    // Block numbers start at 1 and holders at 0, so holders[last] is the holder of block last + 1.
    // With holders 0, 0, 1 the runs are blocks 1 to 2 and then block 3.
    for (int first = 1; first <= count;) {
        int last = first;
        while (last < count &&
               holders[static_cast<std::size_t>(last)] == holders[static_cast<std::size_t>(first - 1)]) {
            ++last;
        }
        // The sums so far move to the next holder and come back with its run added, as they would
        // pass from worker to worker.
        folded = workers[holders[static_cast<std::size_t>(first - 1)]].foldRun(std::move(folded), first, last, sumsOf);
        first = last + 1;
    }
    return folded;
}

// The training blocks in runs over the workers, then the rest in runs of their own, so that a worker folds twice.
BlockedRows spreadOver(std::vector<Worker>& workers, const DataTable& table) {
    // This training counts blocks, 8 of the 11, and hides the constant of the same name, which
    // counts rows.
    const int training = layout.trainingBlockCount(), count = layout.blockCount();
    // Shared, because the functions stored below still need the list after this one returns. The
    // workers are held by reference and must outlive the result.
    auto holders = std::make_shared<std::vector<std::size_t>>();
    for (int block = 1; block <= count; ++block) {
        const bool fitted = block <= training;
        const auto place = static_cast<std::size_t>(fitted ? block - 1 : block - 1 - training);
        // Spreads the blocks evenly in consecutive runs. With 2 workers, training blocks 1 to 4 go
        // to worker 0 and 5 to 8 to worker 1; of the other three, 9 and 10 go to worker 0 and 11
        // to worker 1.
        holders->push_back(place * workers.size() / static_cast<std::size_t>(fitted ? training : count - training));
        workers[holders->back()].take(table, block);
    }
    BlockedRows blocked{layout, variables, nullptr, nullptr, nullptr};
    // Folds the first 8 blocks only, the last of which also contains checking rows.
    blocked.trainingSums = [&workers, holders, training](const LayerShape& shape) {
        return foldedByHolders<TrainingSums>(workers, *holders, training,
                                             [&](const HeldBlock& block) { return block.trainingSums(shape); });
    };
    // Goes over all 11 blocks, so the workers' runs alternate and a worker is asked more than
    // once.
    blocked.checkingSums = [&workers, holders, count](const LayerShape& shape, const LayerSolution& solution) {
        return foldedByHolders<CheckingSums>(
            workers, *holders, count, [&](const HeldBlock& block) { return block.checkingSums(shape, solution); });
    };
    // All workers need the new layer, as each computes the next sums from its own rows.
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
    // Stops on different sizes, because the loop indexes both lists with one count.
    ASSERT_EQ(actualNodes.size(), expectedNodes.size());
    // The two networks have their own nodes, so pointers cannot be compared directly. Links are
    // compared by the position of the node they lead to.
    std::map<const NetworkNode*, std::size_t> expectedIndex, actualIndex;
    for (std::size_t i = 0; i < expectedNodes.size(); ++i) {
        // Entered before the links are looked up. Inputs come before the nodes that read them in
        // evaluation order, so at() finds them; it throws if that order is broken.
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
    // Even a layer that makes the error much worse satisfies this rule, so only maxLayers ends the
    // construction.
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
        // The whole table has to be summed in the same blocks of 64; other groupings round
        // differently and the last bits would not match.
        whole.fitSettings.blockRows = blockRows;
        whole.keepAtMost = c.keep;
        ConstructionObserver unobserved;
        const ConstructionResult expected = buildNetwork({table, stopping, c.destination}, whole, unobserved);
        // Shows that the comparison really covers three layers, with links between nodes.
        ASSERT_EQ(expected.layerCount, 3);
        for (const std::size_t workerCount : {std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
            SCOPED_TRACE(std::to_string(workerCount) + " workers");
            // Fresh workers for each run, since they keep their blocks and are changed by the
            // layers carried to them.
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
        // Changes one thing in a driver's input that is otherwise usable. The lambdas capture
        // nothing, which is what lets them convert to a plain function pointer.
        void (*spoil)(BlockedRows&, CandidatePool&);
    } cases[] = {
        {"a block missing",
         [](BlockedRows& blocked, CandidatePool&) {
             // The copy is needed: the replacement calls the original, and going through
             // blocked.trainingSums would make it call itself.
             auto all = blocked.trainingSums;
             blocked.trainingSums = [all](const LayerShape& shape) {
                 auto folded = all(shape);
                 // The sums themselves stay as they were; only the number of blocks they claim to
                 // cover is one short.
                 --folded.blockCount;
                 return folded;
             };
         }},
        {"sums of another layer",
         [](BlockedRows& blocked, CandidatePool&) {
             blocked.checkingSums = [](const LayerShape& shape, const LayerSolution&) {
                 // The block count is right and only the size is wrong, being that of a layer with
                 // one input fewer.
                 return BlockOrderSums<CheckingSums>{layout.blockCount(), CheckingSums::zero(shape.inputCount - 1)};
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
        // The stopping rule keeps its defaults, as the refusal is expected before a network comes
        // out.
        EXPECT_THROW(buildBlockedNetwork({blocked, stopping}, pool, unobserved), std::invalid_argument) << c.name;
    }
}

// The flat forms are checked where they come back.
TEST(BlockedConstruction, SumsAndNodesOfTheWrongSizeAreRefused) {
    // 12 inputs make 12 * 11 / 2 = 66 pairs, so the sizes are 559, 133 and 462.
    EXPECT_EQ(TrainingSums::sizeFor(12), 1 + 8 * 12 + 7 * 66u);
    EXPECT_EQ(CheckingSums::sizeFor(12), 1 + 2 * 66u);
    EXPECT_EQ(LayerSolution::sizeFor(12), 7 * 66u);
    // 559 values are needed here and 10 are given.
    EXPECT_THROW(TrainingSums::of(12, std::vector<double>(10)), std::invalid_argument);
    // 3 inputs make 3 pairs and need 1 + 2 * 3 = 7 values, so 6 is one short.
    EXPECT_THROW(CheckingSums::of(3, std::vector<double>(6)), std::invalid_argument);
    EXPECT_THROW(combine(TrainingSums::zero(4), TrainingSums::zero(5)), std::invalid_argument);
    // The sums already folded are for 4 inputs and the next block's for 5, so they cannot be
    // added.
    EXPECT_THROW(foldedOnto(BlockOrderSums<CheckingSums>{1, CheckingSums::zero(4)}, {CheckingSums::zero(5)}),
                 std::invalid_argument);
    const std::vector<double> twoNodesInOneColumn{0, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_THROW(CarriedLayer::of(twoNodesInOneColumn), std::invalid_argument);
    EXPECT_THROW(CarriedLayer::of(std::vector<double>{1, 2, 0.5}), std::invalid_argument);
}

}  // namespace
}  // namespace morvale
