/*
 * Tests how layers grow out of a CandidatePool. makeLayerCandidates fits a node for each pair of
 * inputs into candidateNodes and candidateRecords, selectLayerBest finds the lowest error,
 * buildNextLayerInputs moves the carried nodes to layerInputs and their outputs to carriedColumns,
 * and releaseUnusedNodes frees nodes no longer needed. The calls must come in this order, because
 * building the inputs empties the records the selection reads. pool.nodes owns the nodes while the
 * tables hold plain pointers, counted from 1; buildNetwork runs the whole cycle and hands back a
 * network that owns its nodes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "network/construction.h"
#include "network/evaluator.h"
#include "network/layers.h"
#include "network_support.h"

namespace morvale {
namespace {

using test::makeDataSet;
using test::OutputColumn;

// y depends on the first two variables alone, so at least two are needed; further ones are noise
// to the selection. The seed makes a data set repeatable.
std::unique_ptr<DataSet> nearQuadraticDataSet(int variables, int observations, int trainingCount, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(0.5, 3.0);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<test::Observation> rows;
    for (int r = 0; r < observations; ++r) {
        test::Observation row{0};
        for (int v = 0; v < variables; ++v) row.push_back(value(random));
        // Close to a quadratic, so that the fit stays good however many layers are built.
        row[0] = 1 + row[1] * row[2] + 0.5 * row[1] * row[1] - row[2] + 0.01 * noise(random);
        rows.push_back(row);
    }
    return makeDataSet(rows, trainingCount);
}

using test::bits;

// A table checked as one: a failure names its first wrong slot, once.
template <typename Table, typename Good>
testing::AssertionResult everySlot(const Table& table, Good good) {
    // Slot 0 is checked too, so good has to accept the null of a slot that is never filled.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!good(table[i])) return testing::AssertionFailure() << "slot " << i;
    }
    return testing::AssertionSuccess();
}

bool isEmpty(const NetworkNode* node) { return node == nullptr; }

InputRow savedRow(const DataSet& data, int r) {
    InputRow row{};
    // Takes saved.x, the values as read, and not x, which a test may have changed; slots above
    // variableCount stay 0.
    for (int v = 1; v <= data.variableCount; ++v) row[v] = data.saved.x[r][v];
    return row;
}

// The carried columns are what evaluating their nodes on the X values as read
// gives, after the first layer and after later ones.
void expectColumnsAreEvaluations(const DataSet& data, const CandidatePool& pool, int inputCount) {
    for (int c = 1; c <= inputCount; ++c) {
        NodeEvaluator evaluator(*pool.layerInputs[c]);
        for (int r = 1; r <= data.observationCount; ++r) {
            // A failed ASSERT leaves this helper only; the calling test goes on.
            ASSERT_EQ(bits(pool.carriedColumns[r][c]), bits(evaluator.evaluate(savedRow(data, r))))
                << "column " << c << ", row " << r;
        }
    }
}

// The output of a candidate's node on every observation, as addCandidate computes it.
OutputColumn outputsOf(const DataSet& data, const NetworkNode& node) {
    OutputColumn outputs{};
    for (int r = 1; r <= data.observationCount; ++r) outputs[r] = evaluateNode(node, savedRow(data, r));
    return outputs;
}

TEST(AddCandidate, MakesThePairsInOrderAndLinksTheirNodes) {
    auto data = nearQuadraticDataSet(4, 20, 14, 1);
    CandidatePool pool;
    std::vector<std::tuple<int, int, int>> made;
    auto record = [&](int p, int q, const CandidateMade& candidate) { made.emplace_back(p, q, candidate.number); };

    // The flag says what the inputs are: true pairs the X variables, false the nodes in
    // layerInputs. Four inputs give 4*3/2 = 6 pairs with p below q, p advancing slowest, and a
    // candidate's number is its place in this order.
    makeLayerCandidates(*data, pool, 4, true, 1, record);
    const std::vector<std::tuple<int, int, int>> pairs{{1, 2, 1}, {1, 3, 2}, {1, 4, 3},
                                                       {2, 3, 4}, {2, 4, 5}, {3, 4, 6}};
    EXPECT_EQ(made, pairs);
    ASSERT_EQ(pool.candidateCount, 6);
    for (std::size_t i = 1; i <= pairs.size(); ++i) {
        const NetworkNode& node = *pool.candidateNodes[i];
        EXPECT_EQ(node.kind, NodeKind::twoVariables);
        EXPECT_EQ(node.level, 1);
        EXPECT_EQ(node.leftVariable, std::get<0>(pairs[i - 1]));
        EXPECT_EQ(node.rightVariable, std::get<1>(pairs[i - 1]));
    }

    const std::int16_t inputs = buildNextLayerInputs(*data, pool);
    // Six candidates compete for four places, one per X variable, so the second layer again has
    // four inputs and the same six pairs.
    ASSERT_EQ(inputs, 4);
    expectColumnsAreEvaluations(*data, pool, inputs);
    made.clear();
    makeLayerCandidates(*data, pool, inputs, false, 2, record);
    EXPECT_EQ(made, pairs);
    for (std::size_t i = 1; i <= pairs.size(); ++i) {
        const NetworkNode& node = *pool.candidateNodes[i];
        EXPECT_EQ(node.kind, NodeKind::twoNodes);
        EXPECT_EQ(node.level, 2);
        EXPECT_EQ(node.left, pool.layerInputs[std::get<0>(pairs[i - 1])]);
        EXPECT_EQ(node.right, pool.layerInputs[std::get<1>(pairs[i - 1])]);
    }
    expectColumnsAreEvaluations(*data, pool, buildNextLayerInputs(*data, pool));
}

// Where x and the X values as read (saved.x) differ, the fit takes x and the
// outputs are the nodes evaluated on the values as read.
TEST(AddCandidate, FitsXAndEvaluatesTheDataAsRead) {
    auto data = nearQuadraticDataSet(3, 12, 8, 4);
    for (int r = 1; r <= 5; ++r) {
        // Row 1 becomes 9, 8, 7, far from the values of 0.5 to 3 left in saved.x. Five of the
        // eight training rows change, which makes a fit on the wrong table visible.
        for (int v = 1; v <= 3; ++v) data->x[r][v] = 10.0 * r - v;
    }
    CandidatePool pool;
    makeLayerCandidates(*data, pool, 3, true, 1, nullptr);
    for (int i = 1; i <= pool.candidateCount; ++i) {
        const NetworkNode& node = *pool.candidateNodes[i];
        const int p = node.leftVariable, q = node.rightVariable;
        // Repeating the fit on x must reproduce the node to the last bit; the leading 0 below
        // matches the unused slot of BasisVector.
        const BasisVector k = solveNormalEquations(buildNormalMatrix(*data, p, q), buildRightHandSide(*data, p, q));
        EXPECT_EQ((BasisVector{0, node.a, node.b, node.c, node.d, node.e, node.f}), k) << i;
        EXPECT_EQ(pool.candidateRecords[i]->error, candidateError(*data, outputsOf(*data, node))) << i;
    }
    expectColumnsAreEvaluations(*data, pool, buildNextLayerInputs(*data, pool));
}

// Only a training row overflows, so the checking rows alone would give a
// finite error; such a node must not feed the next layer all the same.
TEST(AddCandidate, ANodeThatOverflowsOnATrainingRowIsUnusable) {
    auto data = nearQuadraticDataSet(2, 12, 8, 5);
    // Row 1 trains. x keeps its ordinary value, so the coefficients stay finite, and the overflow
    // comes only when 1e200 is squared during evaluation.
    data->saved.x[1][1] = 1e200;
    CandidatePool pool;
    makeLayerCandidates(*data, pool, 2, true, 1, nullptr);
    const OutputColumn outputs = outputsOf(*data, *pool.candidateNodes[1]);
    EXPECT_FALSE(std::isfinite(outputs[1]));
    // candidateError looks at the checking rows alone, so making a candidate has to test the
    // outputs on the training rows separately.
    EXPECT_LT(candidateError(*data, outputs), 1.0);
    EXPECT_EQ(pool.candidateRecords[1]->error, unusableError);
}

TEST(AddCandidate, LayersOfFewerThanTwoInputsMakeNoCandidates) {
    auto data = nearQuadraticDataSet(3, 10, 7, 2);
    CandidatePool pool;
    // No pair exists below two inputs, and the selection then answers with 9999.0 and no node.
    for (int inputs : {0, 1}) {
        makeLayerCandidates(*data, pool, inputs, true, 1, nullptr);
        EXPECT_EQ(pool.candidateCount, 0);
        const LayerBest best = selectLayerBest(pool);
        EXPECT_EQ(best.minimum, 9999.0);
        EXPECT_EQ(best.best, nullptr);
    }
}

// A layer of made-up candidates: candidate i has the given error and the
// outputs 100 i + r, from an X variable 1 that is the row number.
void fillLayer(CandidatePool& pool, DataSet& data, const std::vector<double>& errors) {
    for (int r = 1; r <= data.observationCount; ++r) data.saved.x[r][1] = r;
    // Slots above the new count are not emptied here, and the nodes of an earlier layer stay in
    // the pool until released.
    pool.candidateCount = 0;
    for (double error : errors) {
        const int i = ++pool.candidateCount;
        // The polynomial is 100*i + u with u the row number: candidate 3 gives 305 on row 5, so a
        // column tells which candidate it came from.
        pool.candidateNodes[i] = pool.nodes.create(test::variableNode(1, 2, {100.0 * i, 1, 0, 0, 0, 0}));
        pool.candidateRecords[i] = CandidateRecord{error, 1, 2};
    }
}

TEST(LayerSelection, ChoosesTheBestAndCarriesTheSurvivors) {
    struct Case {
        const char* name;
        std::size_t variables;
        std::vector<double> errors;
        double minimum;
        int best;  // 0: none
        std::vector<int> carried;
    };
    // While there are no more candidates than variables they keep their own order, so {0.5, 0.2,
    // 0.9} carries 1, 2, 3 although 2 is best. With more of them the lowest errors are picked in
    // turn: of the six errors for four places, 0.05, 0.3, 0.3 and 0.7 give 6, 3, 4, 1. Either way
    // an error must lie below 1.0 to be carried, and below 9999 to be the best.
    const Case cases[] = {
        {"no more candidates than variables: candidate order", 3, {0.5, 0.2, 0.9}, 0.2, 2, {1, 2, 3}},
        {"more candidates than variables: by error", 4, {0.7, 1.2, 0.3, 0.3, 0.9, 0.05}, 0.05, 6, {6, 3, 4, 1}},
        {"ties go to the lower number", 3, {0.4, 0.3, 0.3}, 0.3, 2, {1, 2, 3}},
        {"ties go to the lower number when picking", 2, {0.4, 0.3, 0.3}, 0.3, 2, {2, 3}},
        {"exactly 1.0 is not carried", 3, {1.0, 0.999, 1.0}, 0.999, 2, {2}},
        {"exactly 1.0 is not carried when picking", 2, {1.0, 0.5, 3.0, 1.0}, 0.5, 2, {2}},
        {"all 1.0 or more: best, but nothing carried", 3, {1.0, 1.5, 2.0}, 1.0, 1, {}},
        {"nothing below 9999", 2, {20000, 9999, 99999.5}, 9999.0, 0, {}},
        {"unusable: never best, never carried", 3, {unusableError, unusableError}, 9999.0, 0, {}},
        {"unusable among usable", 1, {unusableError, 0.8, unusableError}, 0.8, 2, {2}},
        {"no candidates", 3, {}, 9999.0, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<test::Observation> rows(8, test::Observation(test.variables + 1, 1.0));
        auto data = makeDataSet(rows, 6);
        CandidatePool pool;
        fillLayer(pool, *data, test.errors);
        // Copied now, because buildNextLayerInputs empties the slots of the nodes it carries.
        const auto nodes = pool.candidateNodes;

        const LayerBest best = selectLayerBest(pool);
        EXPECT_EQ(best.minimum, test.minimum);
        EXPECT_EQ(best.best, test.best ? nodes[test.best] : nullptr);

        pool.carriedColumns = ObservationTable(data->observationCount, static_cast<int>(test.variables));
        pool.carriedColumns[1][1] = 5;  // an earlier layer's, overwritten with the rest
        const DataSet before = *data;
        const std::int16_t inputs = buildNextLayerInputs(*data, pool);
        ASSERT_EQ(inputs, static_cast<std::int16_t>(test.carried.size()));
        ObservationTable expected(data->observationCount, static_cast<int>(test.variables));
        for (int r = 1; r <= data->observationCount; ++r) {
            for (int c = 1; c <= inputs; ++c) {
                expected[r][c] = 100.0 * test.carried[static_cast<std::size_t>(c - 1)] + r;
            }
        }
        EXPECT_EQ(pool.carriedColumns, expected);
        EXPECT_EQ(data->x, before.x);  // the data set is only read
        for (std::size_t k = 0; k < test.carried.size(); ++k) {
            EXPECT_EQ(pool.layerInputs[k + 1], nodes[test.carried[k]]);
        }
        for (int i = 1; i <= static_cast<int>(test.errors.size()); ++i) {
            // A carried node has moved to layerInputs; the others stay in their slots until
            // releaseUnusedNodes.
            const bool carried = std::find(test.carried.begin(), test.carried.end(), i) != test.carried.end();
            EXPECT_EQ(pool.candidateNodes[i], carried ? nullptr : nodes[i]) << i;
        }
        EXPECT_TRUE(everySlot(pool.candidateRecords, [](const auto& record) { return !record; }));
    }
}

TEST(FindBestRemaining, SkipsEmptySlotsAndErrorsFrom99999) {
    auto data = makeDataSet(std::vector<test::Observation>(8, {1, 1, 1}), 6);
    CandidatePool pool;
    fillLayer(pool, *data, {0.4, 0.1, 99999.0, 0.1, 123456.0, 50000.0});
    // The second argument limits the search to slots 1 to 6, and a result of 0 means none found.
    // Equal errors go to the lower slot, here 2 before 4.
    EXPECT_EQ(findBestRemaining(pool, 6), 2);
    EXPECT_EQ(findBestRemaining(pool, 1), 1);
    pool.candidateRecords[2].reset();
    EXPECT_EQ(findBestRemaining(pool, 6), 4);
    pool.candidateRecords[4].reset();
    pool.candidateRecords[1].reset();
    // 50000.0 still counts: the limits 1.0 and 9999 are not applied by this search. In slots 1 to
    // 5 only 99999.0 and 123456.0 are left, so nothing is found.
    EXPECT_EQ(findBestRemaining(pool, 6), 6);
    EXPECT_EQ(findBestRemaining(pool, 5), 0);
}

// Many candidates with few distinct errors: the columns are the picks of
// findBestRemaining made one after the other, as many as there are variables.
TEST(LayerSelection, CarriesThePicksOfFindBestRemaining) {
    std::mt19937 random(8);
    const double errors[] = {0.25, 0.5, 0.5, 0.75, 1.0, 2.0, 99999.0, unusableError, 150000.0};
    std::uniform_int_distribution<std::size_t> which(0, std::size(errors) - 1);
    for (int variables : {1, 5, 24}) {
        SCOPED_TRACE(variables);
        std::vector<double> layer;
        // 276 = 24*23/2 is the number of pairs of 24 variables.
        for (int i = 0; i < 276; ++i) layer.push_back(errors[which(random)]);
        auto data = makeDataSet(
            std::vector<test::Observation>(10, test::Observation(static_cast<std::size_t>(variables) + 1, 1.0)), 6);
        CandidatePool pool;
        fillLayer(pool, *data, layer);
        std::vector<int> expected;
        // A second pool with the same layer, since the picking resets records that
        // buildNextLayerInputs has yet to read.
        CandidatePool picking;
        fillLayer(picking, *data, layer);
        for (int pick = 1; pick <= variables; ++pick) {
            const int i = findBestRemaining(picking, 276);
            if (i == 0) break;
            // A pick of 1.0 or more uses up a place without being carried. Picks come in ascending
            // order of error, so nothing after it is carried either.
            if (layer[static_cast<std::size_t>(i - 1)] < 1.0) expected.push_back(i);
            picking.candidateRecords[i].reset();
        }
        const auto nodes = pool.candidateNodes;
        ASSERT_EQ(buildNextLayerInputs(*data, pool), static_cast<std::int16_t>(expected.size()));
        for (std::size_t c = 1; c <= expected.size(); ++c) {
            EXPECT_EQ(pool.layerInputs[c], nodes[static_cast<std::size_t>(expected[c - 1])]) << c;
        }
    }
}

// Keeping fewer than the X variables carries the best of them, by error, even
// when there are no more candidates than variables.
TEST(LayerSelection, KeepingFewerCarriesTheBest) {
    struct Case {
        int keep;
        std::vector<int> carried;
    };
    // A keepAtMost of 0 sets no limit and 9 exceeds the four variables, so both leave candidate
    // order. With 3, the errors 0.1, 0.3, 0.3 pick 4, 2, 3, the tie going to the lower number.
    for (const Case& test : {Case{0, {1, 2, 3, 4}}, Case{9, {1, 2, 3, 4}}, Case{3, {4, 2, 3}}, Case{1, {4}}}) {
        SCOPED_TRACE(test.keep);
        auto data = makeDataSet(std::vector<test::Observation>(8, test::Observation(5, 1.0)), 6);
        CandidatePool pool;
        pool.keepAtMost = static_cast<std::int16_t>(test.keep);
        fillLayer(pool, *data, {0.5, 0.3, 0.3, 0.1});
        const auto nodes = pool.candidateNodes;
        ASSERT_EQ(buildNextLayerInputs(*data, pool), static_cast<std::int16_t>(test.carried.size()));
        for (std::size_t c = 1; c <= test.carried.size(); ++c)
            EXPECT_EQ(pool.layerInputs[c], nodes[test.carried[c - 1]]);
    }
}

// A layer that carries fewer inputs than the one before leaves nodes of the
// layer below in the slots above the new count; once released, no table may
// still name them.
TEST(ReleaseUnusedNodes, EmptiesEverySlotOfAReleasedNode) {
    auto data = makeDataSet(std::vector<test::Observation>(8, {1, 1, 1, 1, 1}), 6);
    CandidatePool pool;
    fillLayer(pool, *data, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    const LayerBest first = selectLayerBest(pool);
    ASSERT_EQ(buildNextLayerInputs(*data, pool), 4);
    // The last two arguments are this layer's best node and that of the layer before, null in the
    // first layer. The best is among the four carried, so two of the six nodes go.
    releaseUnusedNodes(pool, 4, first.best, nullptr);
    EXPECT_EQ(pool.nodes.liveCount(), 4u);

    fillLayer(pool, *data, {0.5, 2.0});
    const LayerBest second = selectLayerBest(pool);
    ASSERT_EQ(buildNextLayerInputs(*data, pool), 1);
    releaseUnusedNodes(pool, 1, second.best, first.best);
    // Of the four old nodes only first.best stays, as the previous best; of the two new ones the
    // node with error 2.0 is not carried. That leaves two.
    EXPECT_EQ(pool.nodes.liveCount(), 2u);
    EXPECT_EQ(pool.layerInputs[1], second.best);
    for (int c = 2; c <= maxVariables; ++c) EXPECT_EQ(pool.layerInputs[c], nullptr) << c;
    EXPECT_TRUE(everySlot(pool.candidateNodes, [&](const NetworkNode* n) { return !n || pool.nodes.isLive(n); }));
}

TEST(LayerBuilding, ALayerWithNothingBelowOneEndsTheInputs) {
    // Training y all 0: every coefficient is 0, every output 0, every error 1.
    std::vector<test::Observation> rows;
    for (int r = 1; r <= 12; ++r)
        rows.push_back({r <= 8 ? 0.0 : double(r), double(r), double(r % 5), double(r * r % 7)});
    auto data = makeDataSet(rows, 8);
    CandidatePool pool;
    std::vector<double> errors;
    makeLayerCandidates(*data, pool, 3, true, 1,
                        [&](int, int, const CandidateMade& made) { errors.push_back(made.error); });
    EXPECT_EQ(errors, std::vector<double>(3, 1.0));
    // The ratio has the same sum of y*y above and below, so it is exactly 1.0: the lowest error of
    // the layer, yet not below 1.0, and no node is carried.
    EXPECT_EQ(selectLayerBest(pool).minimum, 1.0);
    const std::int16_t inputs = buildNextLayerInputs(*data, pool);
    EXPECT_EQ(inputs, 0);

    makeLayerCandidates(*data, pool, inputs, false, 2, nullptr);
    const LayerBest next = selectLayerBest(pool);
    EXPECT_EQ(next.minimum, 9999.0);
    EXPECT_EQ(next.best, nullptr);
    EXPECT_EQ(buildNextLayerInputs(*data, pool), 0);
}

TEST(ClearCandidatePool, DropsAnUnfinishedConstructionAndLeavesTheNetwork) {
    auto data = nearQuadraticDataSet(4, 12, 8, 6);
    CandidatePool pool;
    makeLayerCandidates(*data, pool, 4, true, 1, nullptr);
    // The network has a NodePool of its own, so clearing the pool below must not touch the root.
    // The same pool then starts another construction.
    const Network network = takeNetwork(pool, selectLayerBest(pool).best);
    ASSERT_NE(network.root, nullptr);

    // Stopped inside its second layer.
    makeLayerCandidates(*data, pool, 4, true, 1, nullptr);
    ASSERT_EQ(buildNextLayerInputs(*data, pool), 4);
    makeLayerCandidates(*data, pool, 4, false, 2, nullptr);
    clearCandidatePool(pool);
    EXPECT_EQ(pool.nodes.liveCount(), 0u);
    EXPECT_EQ(pool.candidateCount, 0);
    EXPECT_TRUE(everySlot(pool.candidateNodes, isEmpty));
    EXPECT_TRUE(everySlot(pool.layerInputs, isEmpty));
    EXPECT_TRUE(everySlot(pool.candidateRecords, [](const auto& record) { return !record; }));
    EXPECT_EQ(network.nodes.liveCount(), 1u);
    EXPECT_TRUE(network.nodes.isLive(network.root));
}

std::size_t reachableCount(std::vector<const NetworkNode*> pending) {
    std::set<const NetworkNode*> seen;
    while (!pending.empty()) {
        const NetworkNode* node = pending.back();
        pending.pop_back();
        // A null entry, such as the previous best after layer 1, and a node already met are
        // skipped, so a shared node counts once.
        if (!node || !seen.insert(node).second) continue;
        if (node->kind == NodeKind::twoNodes) pending.insert(pending.end(), {node->left, node->right});
    }
    return seen.size();
}

// After every layer the driver keeps what must stay valid and releases the
// rest; the network finally owns exactly the nodes below its root.
class ReclamationCheck final : public ConstructionObserver {
public:
    ReclamationCheck(const DataSet& data, const CandidatePool& pool) : data_(data), pool_(pool) {}

    void layerCompleted(const ConstructionState& state) override {
        if (testing::Test::HasFailure()) return;  // a fault is reported for its first layer only
        const int layer = state.layerCount;
        ASSERT_NE(state.bestNode, nullptr) << layer;
        ASSERT_GE(state.inputCount, 2) << layer;
        // The best node is carried first, so its outputs are the first column.
        ASSERT_EQ(pool_.layerInputs[1], state.bestNode) << layer;
        OutputColumn& outputs = bestOutputs.emplace_back();
        for (int r = 1; r <= data_.observationCount; ++r) outputs[r] = pool_.carriedColumns[r][1];

        // The previous best must survive too, since the build can return the layer before its last
        // one.
        std::vector<const NetworkNode*> keep{state.bestNode, state.previousBestNode};
        keep.insert(keep.end(), pool_.layerInputs.begin() + 1, pool_.layerInputs.begin() + 1 + state.inputCount);
        ASSERT_EQ(pool_.nodes.liveCount(), reachableCount(keep)) << layer;
        // A pointer to a released node left in a table would dangle into the next layer.
        auto isLive = [&](const NetworkNode* node) { return !node || pool_.nodes.isLive(node); };
        EXPECT_TRUE(everySlot(pool_.candidateNodes, isLive)) << layer;
        EXPECT_TRUE(everySlot(pool_.layerInputs, isLive)) << layer;
        for (int c = 1; c <= state.inputCount; ++c) {
            NodeEvaluator evaluator(*pool_.layerInputs[c]);
            for (int r = 1; r <= data_.observationCount; ++r)
                ASSERT_EQ(bits(pool_.carriedColumns[r][c]), bits(evaluator.evaluate(savedRow(data_, r))))
                    << layer << "," << c;
        }
    }

    std::vector<OutputColumn> bestOutputs;  // per layer, from layer 1

private:
    // Held by reference, so both must outlive the observer; the pool is read between the steps in
    // which buildNetwork changes it.
    const DataSet& data_;
    const CandidatePool& pool_;
};

TEST(LayerBuilding, ManyLayersKeepOnlyWhatTheResultCanNeed) {
    auto data = nearQuadraticDataSet(6, 40, 28, 3);
    CandidatePool pool;
    StoppingRule options;
    options.maxLayers = 40;
    options.percentImprovement = -1e9;  // a growing error does not end the build
    ReclamationCheck check(*data, pool);
    const ConstructionResult outcome = buildNetwork({*data, options}, pool, check);
    // An ASSERT in the observer ends only that callback and the build runs on, so the failure is
    // looked up here.
    if (HasFatalFailure()) return;

    ASSERT_EQ(check.bestOutputs.size(), 40u);
    // The result may be the node of layer 39 instead of that of the last layer.
    ASSERT_GE(outcome.layerCount, 39);
    const Network& network = outcome.network;
    EXPECT_EQ(network.root->level, outcome.layerCount);
    NodeEvaluator evaluator(*network.root);
    // The evaluator counts the distinct nodes from the root down, so equality means that the
    // network holds no superfluous node.
    EXPECT_EQ(network.nodes.liveCount(), evaluator.nodeCount());
    // bestOutputs has layer 1 at index 0. These outputs were recorded during the build, so
    // agreement shows that the root came through the releases and the hand-over unchanged.
    const OutputColumn& rootOutputs = check.bestOutputs[static_cast<std::size_t>(outcome.layerCount - 1)];
    for (int r = 1; r <= data->observationCount; ++r)
        EXPECT_EQ(bits(evaluator.evaluate(savedRow(*data, r))), bits(rootOutputs[r]));
    EXPECT_EQ(pool.nodes.liveCount(), 0u);
    EXPECT_TRUE(everySlot(pool.candidateNodes, isEmpty));
    EXPECT_TRUE(everySlot(pool.layerInputs, isEmpty));
}

}  // namespace
}  // namespace morvale
