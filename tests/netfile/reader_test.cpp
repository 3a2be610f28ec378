/*
 * Checks how the bytes of a network file become linked nodes, and how faulty bytes are refused.
 * Most tests start from a fixture, change some bytes through small setters that address a record
 * and an offset, and hand the result to parseNetworkFile. Good files are judged by their links,
 * coefficients and count of live nodes, or by writing them again. Bad files must name the first
 * faulty record and leave an empty StoredNetwork.
 */
#include <gtest/gtest.h>

#include <functional>

#include "netfile/netfile_support.h"
#include "netfile/reader.h"
#include "netfile/writer.h"

namespace morvale::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// record counts from 1, the header being record 1.
void setInt16(Bytes& bytes, int record, std::size_t offset, int value) {
    // Record 5 at offset 38 starts at byte 4 * 42 + 38 = 206.
    const std::size_t at = static_cast<std::size_t>(record - 1) * networkRecordBytes + offset;
    // The low byte goes first, and negative values come out in two's complement: -3 is stored as
    // FD FF.
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
// The same two bytes hold a node's level and, in record 1, the variable count.
void setLevel(Bytes& bytes, int record, int value) { setInt16(bytes, record, 0, value); }
// The last four bytes of a record. In the header they are the observation and training counts, in
// a level-1 node two variable numbers, and in a higher node two positions in the level below,
// counted from 1. The 36 bytes before them, from offset 2, have room for six 6-byte reals.
void setInputs(Bytes& bytes, int record, int left, int right) {
    setInt16(bytes, record, 38, left);
    setInt16(bytes, record, 40, right);
}

// Leaves out record 1, so a comparison covers the node records alone. The file must hold at least
// a header.
Bytes nodeOnlyBytes(const Bytes& file) { return Bytes(file.begin() + networkRecordBytes, file.end()); }

TEST(NetworkReader, SharedNodeFixtureLinksByPosition) {
    const NetworkReading fileRead = parseNetworkFile(fixtureBytes("shared_node.nwk"));
    ASSERT_TRUE(fileRead.ok()) << fileRead.reason;
    const StoredNetwork& file = fileRead.network;
    EXPECT_EQ(file.counts, (NetworkCounts{3, 21, 15}));
    const NetworkNode& root = *file.root;
    EXPECT_EQ(root.level, 3);
    EXPECT_EQ(root.kind, NodeKind::twoNodes);
    EXPECT_EQ(root.f, -2.5);
    const NetworkNode& a = *root.left;
    const NetworkNode& b = *root.right;
    EXPECT_EQ(a.d, 0.75);
    EXPECT_EQ(b.e, 3.0);
    // Compares addresses, not contents: two equal copies of P would fail.
    EXPECT_EQ(a.left, b.right);  // P, read once and shared
    EXPECT_EQ(a.left->kind, NodeKind::twoVariables);
    EXPECT_EQ(a.left->leftVariable, 1);
    EXPECT_EQ(a.left->rightVariable, 2);
    EXPECT_EQ(a.right->b, 2.0);
    EXPECT_EQ(b.left->c, -1.0);
    EXPECT_EQ(b.left->rightVariable, 3);
    EXPECT_EQ(file.nodes.liveCount(), 6u);
}

// With a single node record the root is itself a level-1 node, so its inputs are variables and
// there are no links to follow.
TEST(NetworkReader, OneLayerFixtureIsItsRoot) {
    const NetworkReading fileRead = parseNetworkFile(fixtureBytes("one_layer.nwk"));
    ASSERT_TRUE(fileRead.ok()) << fileRead.reason;
    const StoredNetwork& file = fileRead.network;
    EXPECT_EQ(file.counts, (NetworkCounts{3, 31, 20}));
    const NetworkNode& root = *file.root;
    EXPECT_EQ(root.kind, NodeKind::twoVariables);
    EXPECT_EQ(root.level, 1);
    EXPECT_EQ(root.leftVariable, 1);
    EXPECT_EQ(root.rightVariable, 3);
    EXPECT_EQ(root.b, -1.0);
    EXPECT_EQ(root.f, 0x1.999999999ap-4);  // 0.1 as its 6-byte real, exactly
}

TEST(NetworkReader, SaveReadSaveGivesTheSameNodes) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const BuiltNetwork net = randomNetwork(15, seed);
        // The first save may round the random coefficients, so the test compares the two saves and
        // not the doubles in memory. Once rounded, a coefficient must come through reading and
        // writing unchanged.
        const NetworkBytes first = serializeNetwork(*net.root, net.counts);
        ASSERT_TRUE(first.reason.empty()) << first.reason;
        const NetworkReading again = parseNetworkFile(first.bytes);
        ASSERT_TRUE(again.ok()) << again.reason;
        const StoredNetwork& read = again.network;
        EXPECT_EQ(read.counts, net.counts);
        const NetworkBytes second = serializeNetwork(*read.root, read.counts);
        EXPECT_EQ(nodeOnlyBytes(second.bytes), nodeOnlyBytes(first.bytes)) << "seed " << seed;
    }
}

TEST(NetworkReader, HeaderFillerAndUnusedNodesAreIgnored) {
    Bytes bytes = fixtureBytes("shared_node.nwk");
    // Bytes 2 to 37 of the header, where a node record has its coefficients.
    std::fill(bytes.begin() + 2, bytes.begin() + 38, 0xFF);
    // A fourth level-1 node that nothing uses, as record 5.
    Bytes unused = Bytes(bytes.begin() + 2 * 42, bytes.begin() + 3 * 42);
    // Inserted behind the three level-1 nodes, so their positions 1 to 3 stay as they are and the
    // inputs of records 6 and 7 still point to the right nodes. The bytes were copied out first
    // because a vector cannot insert a range of itself.
    bytes.insert(bytes.begin() + 4 * 42, unused.begin(), unused.end());
    const NetworkReading fileRead = parseNetworkFile(bytes);
    ASSERT_TRUE(fileRead.ok()) << fileRead.reason;
    const StoredNetwork& file = fileRead.network;
    EXPECT_EQ(file.counts, (NetworkCounts{3, 21, 15}));
    EXPECT_EQ(file.nodes.liveCount(), 6u);
    // Writing starts from the root, so the extra node does not come back.
    EXPECT_EQ(serializeNetwork(*file.root, file.counts).bytes, fixtureBytes("shared_node.nwk"));
}

// One way to spoil the shared-node file. The damage function edits a fresh copy in place and may
// replace it altogether.
struct HostileFile {
    const char* name;
    std::function<void(Bytes&)> damage;
    int record;  // the record reported
};

// One header followed by the same node record count times, so every node is valid by itself and
// only their number can be at fault.
Bytes manyLevelOneNodes(int count) {
    const Bytes one = fixtureBytes("one_layer.nwk");
    Bytes bytes(one.begin(), one.begin() + 42);
    for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), one.begin() + 42, one.end());
    return bytes;
}

// Undamaged, record 1 is the header, records 2 to 4 are level 1, 5 and 6 are level 2, and 7 is the
// root. Position 3 in record 7 is refused although level 1 has three nodes, because level 2 has
// only two. A missing record is reported under the number it would have had. A top level of
// several nodes is found at the end of the file and reported at its last record. 276 is the number
// of pairs of 24 variables.
const HostileFile hostileFiles[] = {
    {"empty", [](Bytes& b) { b.clear(); }, 1},
    {"shorter than the header", [](Bytes& b) { b.resize(41); }, 1},
    {"header without nodes", [](Bytes& b) { b.resize(42); }, 2},
    {"no variables", [](Bytes& b) { setLevel(b, 1, 0); }, 1},
    {"25 variables", [](Bytes& b) { setLevel(b, 1, 25); }, 1},
    {"negative variable count", [](Bytes& b) { setLevel(b, 1, -3); }, 1},
    {"no observations", [](Bytes& b) { setInputs(b, 1, 0, 0); }, 1},
    {"151 observations", [](Bytes& b) { setInputs(b, 1, 151, 15); }, 1},
    {"no training rows", [](Bytes& b) { setInputs(b, 1, 21, 0); }, 1},
    {"more training rows than observations", [](Bytes& b) { setInputs(b, 1, 21, 22); }, 1},
    {"first level 2", [](Bytes& b) { setLevel(b, 2, 2); }, 2},
    {"first level 0", [](Bytes& b) { setLevel(b, 2, 0); }, 2},
    {"level falls", [](Bytes& b) { setLevel(b, 6, 1); }, 6},
    {"level jumps", [](Bytes& b) { setLevel(b, 7, 4); }, 7},
    {"variable 0", [](Bytes& b) { setInputs(b, 2, 0, 2); }, 2},
    {"variable beyond the count", [](Bytes& b) { setInputs(b, 3, 2, 4); }, 3},
    {"negative variable", [](Bytes& b) { setInputs(b, 4, -1, 3); }, 4},
    {"same variable twice", [](Bytes& b) { setInputs(b, 2, 2, 2); }, 2},
    {"variables falling", [](Bytes& b) { setInputs(b, 2, 2, 1); }, 2},
    {"position 0", [](Bytes& b) { setInputs(b, 5, 0, 2); }, 5},
    {"position past the level below", [](Bytes& b) { setInputs(b, 6, 4, 1); }, 6},
    {"position of an empty entry two levels up", [](Bytes& b) { setInputs(b, 7, 1, 3); }, 7},
    {"negative position", [](Bytes& b) { setInputs(b, 7, 1, -1); }, 7},
    {"both inputs one node", [](Bytes& b) { setInputs(b, 7, 2, 2); }, 7},
    {"two nodes in the top level", [](Bytes& b) { b.resize(6 * 42); }, 6},
    {"trailing partial record", [](Bytes& b) { b.resize(b.size() + 10); }, 8},
    {"last record cut short", [](Bytes& b) { b.resize(b.size() - 1); }, 7},
    {"277 nodes in level 1", [](Bytes& b) { b = manyLevelOneNodes(277); }, 278},
    {"276 nodes in level 1 and no single top", [](Bytes& b) { b = manyLevelOneNodes(276); }, 277},
};

TEST(NetworkReader, HostileFilesAreRefusedAtTheirFirstFault) {
    for (const HostileFile& hostile : hostileFiles) {
        Bytes bytes = fixtureBytes("shared_node.nwk");
        hostile.damage(bytes);
        EXPECT_FALSE(checkNetworkFile(bytes).empty()) << hostile.name;
        const NetworkReading read = parseNetworkFile(bytes);
        // A search pinned to position 0 tests for a prefix. The colon belongs to it, so record 2
        // is not mistaken for record 27 or 278.
        EXPECT_EQ(read.reason.rfind("record " + std::to_string(hostile.record) + ": ", 0), 0u)
            << hostile.name << ": " << read.reason;
        const StoredNetwork& file = read.network;
        EXPECT_EQ(file.root, nullptr) << hostile.name;
        EXPECT_EQ(file.nodes.liveCount(), 0u) << hostile.name;
        // The header of most of these files is good, yet its counts must not remain in a refused
        // reading.
        EXPECT_EQ(file.counts, NetworkCounts{}) << hostile.name;
    }
}

}  // namespace
}  // namespace morvale::test
