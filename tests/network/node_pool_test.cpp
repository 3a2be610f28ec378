/*
 * Checks which nodes a pool keeps, reuses, refuses and carries along when it is moved. Most tests
 * start from one small network whose middle leaf is shared by both sides, so releasing one side
 * must not take the leaf from the other. Nodes are known by their address throughout: a pointer
 * stays good while its node is reachable from the kept ones, and after a release the same address
 * may hold a new node.
 */
#include <gtest/gtest.h>

#include <vector>

#include "network/evaluator.h"
#include "network/node_pool.h"
#include "network_support.h"

namespace morvale {
namespace {

using test::joinNode;
using test::variableNode;

// Level 1: a, b, c; level 2: ab, bc; level 3: top on ab and bc.
struct Diamond {
    // Members are initialized in the order they are declared, so the pool has to come before the
    // nodes it creates, and each node before those that join it.
    NodePool pool;
    // The leaves have only a constant term, so they give 1, 2 and 3 for any row, and the joins add
    // up their inputs.
    const NetworkNode* a = pool.create(variableNode(1, 2, {1, 0, 0, 0, 0, 0}));
    const NetworkNode* b = pool.create(variableNode(1, 3, {2, 0, 0, 0, 0, 0}));
    const NetworkNode* c = pool.create(variableNode(2, 3, {3, 0, 0, 0, 0, 0}));
    const NetworkNode* ab = pool.create(joinNode(a, b, {0, 1, 1, 0, 0, 0}));
    const NetworkNode* bc = pool.create(joinNode(b, c, {0, 1, 1, 0, 0, 0}));
    const NetworkNode* top = pool.create(joinNode(ab, bc, {0, 1, 1, 0, 0, 0}));
};

TEST(NodePool, ReleasesExactlyWhatTheKeptNodesDoNotReach) {
    struct Case {
        const char* name;
        // Pointers to members let the table name nodes before any Diamond exists; each case then
        // applies them to its own.
        std::vector<const NetworkNode * Diamond::*> keep;
        std::vector<const NetworkNode * Diamond::*> live;
    };
    const std::vector<Case> cases{
        {"top", {&Diamond::top}, {&Diamond::a, &Diamond::b, &Diamond::c, &Diamond::ab, &Diamond::bc, &Diamond::top}},
        {"one side", {&Diamond::ab}, {&Diamond::a, &Diamond::b, &Diamond::ab}},
        {"two leaves", {&Diamond::a, &Diamond::c}, {&Diamond::a, &Diamond::c}},
        {"side and a leaf below it", {&Diamond::bc, &Diamond::b}, {&Diamond::b, &Diamond::c, &Diamond::bc}},
        {"nothing", {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Releasing changes the pool, so every case builds a fresh one.
        Diamond d;
        std::vector<const NetworkNode*> keep;
        for (auto member : test.keep) keep.push_back(d.*member);
        d.pool.releaseUnreachable(keep);
        // The count together with the check of each listed node proves that nothing else stayed
        // live.
        EXPECT_EQ(d.pool.liveCount(), test.live.size());
        for (auto member : test.live) EXPECT_TRUE(d.pool.isLive(d.*member));
    }
}

TEST(NodePool, ReleasesInStepsAndReusesStorage) {
    Diamond d;
    // The top node reaches all six, so this first call releases nothing.
    d.pool.releaseUnreachable({d.top});
    EXPECT_EQ(d.pool.liveCount(), 6u);
    // Node b is an input of both ab and bc; it stays because ab still reaches it, while c was
    // reached through bc alone.
    d.pool.releaseUnreachable({d.ab});
    EXPECT_FALSE(d.pool.isLive(d.top));
    EXPECT_FALSE(d.pool.isLive(d.bc));
    EXPECT_FALSE(d.pool.isLive(d.c));
    EXPECT_TRUE(d.pool.isLive(d.b));

    // A node made now takes a released slot, not new storage.
    const NetworkNode* fresh = d.pool.create(joinNode(d.ab, d.b, {5, 0, 0, 0, 0, 0}));
    // Any of the three released slots will do, as the order of reuse is left open.
    EXPECT_TRUE(fresh == d.top || fresh == d.bc || fresh == d.c);
    d.pool.releaseUnreachable({fresh});
    EXPECT_EQ(d.pool.liveCount(), 4u);  // fresh, ab, a, b
    // Keeping a leaf does not keep the nodes above it: fresh, ab and a all go.
    d.pool.releaseUnreachable({d.b});
    EXPECT_EQ(d.pool.liveCount(), 1u);
    d.pool.releaseUnreachable({d.b});  // a second call releases nothing twice
    EXPECT_EQ(d.pool.liveCount(), 1u);
    EXPECT_TRUE(d.pool.isLive(d.b));
}

// What a network file may hold is refused before the evaluator could index
// a row with it or follow it.
TEST(NodePool, RefusesNodesTheEvaluatorCannotFollow) {
    NodePool pool;
    // A valid leaf, needed as input for the joins below and the one node that should remain at the
    // end.
    const NetworkNode* a = pool.create(variableNode(1, 24, {}));
    // Both helpers take the node by value and return the altered copy, so each case spoils one
    // property of an otherwise valid node.
    auto withKind = [](NetworkNode node, NodeKind kind) { return node.kind = kind, node; };
    auto withoutInput = [](NetworkNode node, const NetworkNode* NetworkNode::*input) {
        return node.*input = nullptr, node;
    };
    const struct {
        const char* name;
        NetworkNode node;
    } cases[] = {
        {"variable 0", variableNode(0, 2, {})},
        {"negative variable", variableNode(-3, 2, {})},
        {"no left input", withoutInput(joinNode(a, a, {}), &NetworkNode::left)},
        {"no right input", withoutInput(joinNode(a, a, {}), &NetworkNode::right)},
        {"unknown kind", withKind(variableNode(1, 2, {}), static_cast<NodeKind>(2))},
    };
    for (const auto& c : cases) EXPECT_THROW(pool.create(c.node), std::invalid_argument) << c.name;
    // A refused node must not take a slot either.
    EXPECT_EQ(pool.liveCount(), 1u);
}

TEST(NodePool, MovingKeepsEveryNodeInPlace) {
    Diamond d;
    const InputRow row{0, 1, 2, 3};
    // The nodes keep their addresses when the pool moves, so d.top can still be followed although
    // d.pool is now empty.
    NodePool moved = std::move(d.pool);
    EXPECT_EQ(moved.liveCount(), 6u);
    EXPECT_EQ(d.pool.liveCount(), 0u);
    EXPECT_EQ(evaluateNode(*d.top, row), 8.0);  // (1 + 2) + (2 + 3)

    Network network;
    // Pool and root are handed over together because the root points into that pool.
    replaceNetwork(network, std::move(moved), d.top);
    EXPECT_EQ(network.root, d.top);
    EXPECT_EQ(network.nodes.liveCount(), 6u);
    EXPECT_EQ(evaluateNode(*network.root, row), 8.0);

    replaceNetwork(network, NodePool{}, nullptr);
    EXPECT_EQ(network.root, nullptr);
    EXPECT_EQ(network.nodes.liveCount(), 0u);
}

}  // namespace
}  // namespace morvale
