/*
 * Checks the bytes serializeNetwork makes of a network in memory, and the networks and counts it
 * refuses. Small networks are compared with fixture files. For random ones the level lists, which
 * settle the order of the records, are compared with a plain recursive walk. A refusal shows in
 * the reason of the NetworkBytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "netfile/netfile_support.h"
#include "netfile/writer.h"
#include "network/level_lists.h"

namespace morvale::test {
namespace {

// The walk as first described: every path from the root, whatever the levels
// on the way, each node of the level listed at its first visit.
void literalCollectLevel(const NetworkNode* node, int level, std::vector<const NetworkNode*>& list) {
    // The search through the list keeps a shared node to one entry, at the place of its first
    // visit. Going left before right is part of the file's order. The walk repeats shared parts
    // for every path to them, up to 2^9 = 512 paths in ten levels, so it suits only shallow
    // networks.
    if (node->level == level && std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
    if (node->kind == NodeKind::twoNodes) {
        literalCollectLevel(node->left, level, list);
        literalCollectLevel(node->right, level, list);
    }
}

TEST(NetworkWriter, OneLayerFileByteForByte) {
    const BuiltNetwork net = oneLayerNetwork();
    const NetworkBytes file = serializeNetwork(*net.root, net.counts);
    ASSERT_EQ(file.reason, "");
    // Two records of 42 bytes: the header and the only node.
    EXPECT_EQ(file.bytes.size(), 84u);
    EXPECT_EQ(file.bytes, fixtureBytes("one_layer.nwk"));
}

TEST(NetworkWriter, SharedNodeIsWrittenOnceInOrderOfFirstVisit) {
    const BuiltNetwork net = sharedNodeNetwork();
    const NetworkBytes file = serializeNetwork(*net.root, net.counts);
    ASSERT_EQ(file.reason, "");
    // P and Q come first, through the root's left input. The right input then adds one new node
    // and meets P again, so level 1 has three records and the right node stores positions 3 and 1.
    EXPECT_EQ(file.bytes, fixtureBytes("shared_node.nwk"));
}

TEST(NetworkWriter, LevelListsFollowTheLiteralWalk) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const BuiltNetwork net = randomNetwork(10, seed);
        const auto lists = collectLevels(*net.root);
        ASSERT_EQ(lists.size(), 10u);
        for (int level = 1; level <= 10; ++level) {
            std::vector<const NetworkNode*> expected;
            literalCollectLevel(net.root, level, expected);
            // Compares addresses in order, so a node listed twice, left out or moved makes the
            // lists differ.
            EXPECT_EQ(lists[static_cast<std::size_t>(level - 1)], expected) << "seed " << seed << " level " << level;
        }
    }
}

TEST(NetworkWriter, SameNetworkGivesTheSameBytes) {
    const BuiltNetwork net = randomNetwork(12, 7);
    const NetworkBytes first = serializeNetwork(*net.root, net.counts);
    const NetworkBytes second = serializeNetwork(*net.root, net.counts);
    ASSERT_EQ(first.reason, "");
    EXPECT_EQ(first.bytes, second.bytes);
}

TEST(NetworkWriter, DeepNetworkIsWritten) {
    // With 2000 levels the paths from the root can be far too many to follow one by one; this
    // finishes only if shared nodes are not walked again.
    const BuiltNetwork net = randomNetwork(2000, 3, 24, 24);
    const NetworkBytes file = serializeNetwork(*net.root, net.counts);
    ASSERT_EQ(file.reason, "");
    EXPECT_EQ(file.bytes.size() % networkRecordBytes, 0u);
}

TEST(NetworkWriter, CoefficientWithoutReal6IsRefused) {
    // A 6-byte real has no infinity and no NaN, and stays below 2^127, about 1.7e38. The last
    // value is itself below that limit, but rounding it to 39 fraction bits carries it up to
    // 2^127, so the check must hold after rounding.
    const double refused[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), 1e39, -0x1.fffffffffffp+126};
    for (const double value : refused) {
        BuiltNetwork net = sharedNodeNetwork();
        const NetworkNode* q = net.root->left->right;
        const_cast<NetworkNode*>(q)->c = value;
        const NetworkBytes file = serializeNetwork(*net.root, net.counts);
        // Q: the second node record
        EXPECT_TRUE(file.reason.starts_with("record 3: c = ")) << value << ": " << file.reason;
        // A refusal gives no bytes at all, not the records before the fault.
        EXPECT_TRUE(file.bytes.empty());
    }
}

TEST(NetworkWriter, TinyCoefficientIsWrittenAsZero) {
    BuiltNetwork net = oneLayerNetwork();
    // The smallest positive 6-byte real is about 2.9e-39, so 1e-40 becomes 0, the value the
    // fixture has there.
    const_cast<NetworkNode*>(net.root)->e = 1e-40;
    const NetworkBytes file = serializeNetwork(*net.root, net.counts);
    ASSERT_EQ(file.reason, "");
    EXPECT_EQ(file.bytes, fixtureBytes("one_layer.nwk"));
}

// Counts that the nodes do not fit would give a file that cannot be read back.
TEST(NetworkWriter, CountsTheFileCouldNotHoldAreRefused) {
    // In order: two variables although a node uses variable 3, no variables, 25 of at most 24, no
    // observations, 151 observations, and more training rows than observations.
    const NetworkCounts refused[] = {{2, 21, 15}, {0, 21, 15}, {25, 21, 15}, {3, 0, 0}, {3, 151, 15}, {3, 21, 22}};
    for (const NetworkCounts& counts : refused) {
        const BuiltNetwork net = sharedNodeNetwork();
        const NetworkBytes file = serializeNetwork(*net.root, counts);
        EXPECT_NE(file.reason, "") << counts.variableCount << " " << counts.observationCount << " "
                                   << counts.trainingCount;
    }
}

}  // namespace
}  // namespace morvale::test
