/*
 * Checks reading a saved network, as a network file or as JSON, through the menu command, and
 * clearDataAndNodes by itself. With earlier data, an earlier network and candidate tables in the
 * workspace, the command runs on files in a scratch directory and must end in one of three ways: a
 * good file replaces the network and empties the data, a damaged one leaves neither network nor
 * counts, and a network beyond the limits, or Esc, changes nothing. The earlier network has level
 * 1 and the shared-node one level 3, which tells them apart.
 */
#include <gtest/gtest.h>

#include "dataset/scratch_dir.h"
#include "menus/commands.h"
#include "menus/read_network.h"
#include "netfile/netfile_support.h"
#include "netfile/network_json.h"
#include "network/construction.h"
#include "support/console_expect.h"
#include "support/earlier_data.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

std::string jsonText(const NetworkNode& root, const NetworkCounts& counts) {
    std::ostringstream text;
    writeNetworkJson(text, root, counts);
    return text.str();
}

std::string sharedNetworkJson(const NetworkCounts& counts) {
    const BuiltNetwork net = sharedNodeNetwork();
    return jsonText(*net.root, counts);
}

std::string oneLayerJsonWithA(double a) {
    BuiltNetwork net = oneLayerNetwork();
    // net.root points to const, so the cast is needed to change one coefficient in place before
    // the text is written.
    const_cast<NetworkNode*>(net.root)->a = a;
    return jsonText(*net.root, net.counts);
}

// A data set and a network of an earlier read and build, and an unfinished
// construction's tables.
void loadEarlierWork(Workspace& ws) {
    loadEarlierData(ws);

    BuiltNetwork net = oneLayerNetwork();
    replaceNetwork(ws.network, std::move(net.nodes), net.root);

    // Entry 1 of each table is filled, two of them pointing at nodes of the pool, so that clearing
    // has pointers, a record and live nodes to remove.
    CandidatePool& pool = ws.candidates;
    pool.layerInputs[1] = pool.nodes.create(variableNode(1, 2, {}));
    pool.candidateNodes[1] = pool.nodes.create(variableNode(1, 3, {}));
    pool.candidateRecords[1] = CandidateRecord{};
    pool.candidateCount = 1;
}

// The state once the data and the candidate pool are cleared. The current counts are left out
// because they differ between callers: 3 variables after a good read, 0 after a damaged file, 5
// after clearDataAndNodes alone.
void expectEmptyTableAndPool(const Workspace& ws) {
    const DataSet& data = ws.data;
    EXPECT_FALSE(ws.dataLoaded);
    EXPECT_EQ(data.x, DataTable{}.x);
    EXPECT_EQ(data.y, DataTable{}.y);
    EXPECT_EQ(data.fileName, "/earlier.dat");
    EXPECT_EQ(data.saved.x[150][24], 44);  // the saved copies but the training count stay
    EXPECT_EQ(data.saved.variableCount, 5);
    EXPECT_EQ(data.saved.observationCount, 30);
    const CandidatePool& pool = ws.candidates;
    EXPECT_EQ(pool.layerInputs[1], nullptr);
    EXPECT_EQ(pool.candidateNodes[1], nullptr);
    EXPECT_FALSE(pool.candidateRecords[1]);
    EXPECT_EQ(pool.nodes.liveCount(), 0u);
}

// The network of shared_node.nwk with its counts, and no data.
void expectSharedNodeNetworkAlone(const Workspace& ws) {
    expectEmptyTableAndPool(ws);
    EXPECT_EQ(ws.data.variableCount, 3);
    EXPECT_EQ(ws.data.observationCount, 21);
    EXPECT_EQ(ws.data.trainingCount, 15);
    EXPECT_EQ(ws.data.saved.trainingCount, 15);
    // An ASSERT in a helper returns from the helper alone, not from the test that called it; here
    // it keeps the lines below from following a null root.
    ASSERT_TRUE(isUsable(ws.network));
    ASSERT_NE(ws.network.root, nullptr);
    EXPECT_EQ(ws.network.root->level, 3);
    // Levels 1 to 3 hold 3 + 2 + 1 nodes, the shared one counted once. A reader that made a copy
    // for each parent would have 4 + 2 + 1 = 7, and the pointers compared next would differ.
    EXPECT_EQ(ws.network.nodes.liveCount(), 6u);
    EXPECT_EQ(ws.network.root->left->left, ws.network.root->right->right);
}

TEST(ReadSavedNetwork, ReplacesTheNetworkAndEmptiesTheData) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    dir.write("shared.nwk", fixtureText("shared_node.nwk"));
    dir.write("notes.txt", "not a network");
    Harness h;
    loadEarlierWork(*h.ws);
    h.press(keys::enter);  // "*.nwk": one file matches, chosen without a list
    ASSERT_TRUE(h.run(runReadSavedNetwork));

    ASSERT_EQ(h.waits().size(), 1u);  // nothing confirms the read
    const ScreenShot& name = h.wait(0);
    EXPECT_EQ(name.text(31, 15, 18), " Network Filename ");
    EXPECT_EQ(name.text(20, 16, 41), " *.nwk" + std::string(35, ' '));
    EXPECT_EQ(name.attr(20, 16), 0x1F);
    EXPECT_EQ(name.attr(60, 16), 0x1F);
    expectSameConsole(h.screen().console, Harness().screen().console);

    expectSharedNodeNetworkAlone(*h.ws);
}

// What works without a data set after a network was read, and what does not.
TEST(ReadSavedNetwork, NetworkWorksWithoutData) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    dir.write("one.nwk", fixtureText("one_layer.nwk"));
    Harness h;
    loadEarlierWork(*h.ws);
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runReadSavedNetwork));

    // X2 stays 0, as it does in the form further down, where Enter passes over it. With these
    // inputs the first five terms are exact in binary and add up to 12; only the product with 0.1
    // carries a rounding error, so the sum can be compared exactly.
    InputRow row{};
    row[1] = 2.0;
    row[3] = 10.0;
    // 1 - 2 + 0.5*10 + 2*4 + 0 + 0.1*20, the last coefficient as its 6-byte real
    EXPECT_EQ(evaluateNode(*h.ws->network.root, row), 12.0 + 0x1.999999999ap-4 * 20.0);

    // The form's fields X1, X2, X3 in turn; the output row of the form (10, 4)-(71, 22).
    h.type("2").press(keys::enter).press(keys::enter).type("10").press(keys::enter).press(keys::esc);
    ASSERT_TRUE(h.run(runComputeOutputValue));
    // 1 - 2 + 5 + 8 + 0 + 2 = 14, and three decimals hide the error of the 6-byte 0.1. One harness
    // serves several commands in turn, so back() is used to get the last screen of the latest run.
    EXPECT_EQ(h.waits().back().text(57, 20, 10), "    14.000");

    h.press(keys::enter);
    ASSERT_TRUE(h.run(runShowInformation));
    EXPECT_EQ(h.waits().back().text(19, 14, 42), "No data set has been read into memory yet.");
    EXPECT_EQ(h.waits().back().text(19, 19, 40), "  A Neural Network has been constructed.");

    h.press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    EXPECT_EQ(h.waits().back().text(20, 15, 40), " Data has not been read into memory yet!");
    EXPECT_TRUE(isUsable(h.ws->network));
}

struct DamagedFile {
    const char* name;
    std::string content;
};

TEST(ReadSavedNetwork, DamagedFileLeavesNoNetwork) {
    const std::string shared = fixtureText("shared_node.nwk");
    // Header and nodes of shared_node.nwk take 42 bytes each: the header, three nodes of level 1,
    // two of level 2 and the root. Six such pieces therefore end with two nodes at the top. The
    // case after that rebuilds the last piece from 2 + 36 + 4 bytes so that it ends in positions 1
    // and 3, while the level below has only 2 nodes. Strings with zero bytes are given a length,
    // or they would stop at the first zero.
    const DamagedFile damaged[] = {
        {"empty", ""},
        {"header only", shared.substr(0, 42)},
        {"cut short", shared.substr(0, shared.size() - 1)},
        {"top level of two nodes", shared.substr(0, 6 * 42)},
        {"a position beyond the level below", shared.substr(0, 6 * 42) + std::string("\3\0", 2) +
                                                  shared.substr(6 * 42 + 2, 36) + std::string("\1\0\3\0", 4)},
        {"json with a fault", "{\"format\": \"morvale network\"}"},
        {"a json list", "[]"},
        {"json in utf16", std::string("\xFF\xFE{\0}\0", 6)},
        // JSON of networks the menus could not save as a network file
        {"json without training rows", sharedNetworkJson({3, 21, 0})},
        {"json of a coefficient beyond a 6-byte real", oneLayerJsonWithA(1e39)},
    };
    for (const DamagedFile& file : damaged) {
        ScratchDir dir;
        CurrentDirectory here(dir.path());
        dir.write("bad.nwk", file.content);
        Harness h;
        loadEarlierWork(*h.ws);
        h.press(keys::enter).press(keys::enter);
        ASSERT_TRUE(h.run(runReadSavedNetwork)) << file.name;

        ASSERT_EQ(h.waits().size(), 2u) << file.name;
        const ScreenShot& box = h.wait(1);
        EXPECT_EQ(box.text(38, 15, 7), " Error ") << file.name;
        EXPECT_EQ(box.text(31, 16, 21), "Invalid network file!") << file.name;
        EXPECT_EQ(box.attr(30, 16), 0x4F);
        EXPECT_EQ(box.ch(29, 15), 218);  // single-line under the press-any-key box
        EXPECT_EQ(box.ch(53, 17), 217);

        // A damaged file is not turned away with everything intact, as an oversized network is:
        // the earlier data and network are gone once it fails, and no node of the new one is kept.
        const Workspace& ws = *h.ws;
        expectEmptyTableAndPool(ws);
        EXPECT_FALSE(isUsable(ws.network)) << file.name;
        EXPECT_EQ(ws.network.root, nullptr);
        EXPECT_EQ(ws.network.nodes.liveCount(), 0u);
        EXPECT_EQ(ws.data.variableCount, 0);
        EXPECT_EQ(ws.data.observationCount, 0);
        EXPECT_EQ(ws.data.trainingCount, 0);
    }
}

// JSON reads as the network file of the same network does, and Save Network
// then writes that file.
TEST(ReadSavedNetwork, ReadsAJsonNetworkAsItsNetworkFile) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    dir.write("shared.json", sharedNetworkJson({3, 21, 15}));
    Harness h;
    loadEarlierWork(*h.ws);
    h.type("*.json").press(keys::enter);
    ASSERT_TRUE(h.run(runReadSavedNetwork));
    EXPECT_EQ(h.waits().back().text(31, 15, 18), " Network Filename ");  // nothing confirms the read

    expectSharedNodeNetworkAlone(*h.ws);

    h.type("copy.nwk").press(keys::enter);
    ASSERT_TRUE(h.run(runSaveNetwork));
    // Binary mode keeps newline bytes untranslated, as the copy must equal the fixture byte for
    // byte.
    std::ifstream copy(dir.path() / "copy.nwk", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), fixtureText("shared_node.nwk"));
}

// A network built on the command line from data larger than the menus read.
TEST(ReadSavedNetwork, AJsonNetworkBeyondTheLimitsIsRefusedAndNothingChanges) {
    // The first exceeds 24 variables by one, the second 150 observations by one, the third both by
    // far. The same nodes are written each time, so the counts alone cause the refusal.
    const NetworkCounts beyond[] = {{25, 100, 66}, {3, 151, 100}, {100000, 100000, 66666}};
    for (const NetworkCounts& counts : beyond) {
        ScratchDir dir;
        CurrentDirectory here(dir.path());
        dir.write("big.json", sharedNetworkJson(counts));
        Harness h;
        loadEarlierWork(*h.ws);
        h.type("big.json").press(keys::enter).press(keys::enter);
        ASSERT_TRUE(h.run(runReadSavedNetwork));

        const ScreenShot& box = h.waits().back();
        EXPECT_EQ(box.text(37, 15, 7), " Error ");
        EXPECT_EQ(box.text(14, 16, 53), " Network exceeds 24 X variables or 150 observations! ");
        EXPECT_EQ(box.attr(14, 16), 0x4F);
        EXPECT_EQ(box.ch(13, 15), 218);
        EXPECT_EQ(box.ch(67, 17), 217);
        expectSameConsole(h.screen().console, Harness().screen().console);

        // The limits have to be checked before anything is cleared; in the opposite order the 42
        // in the table would already be lost when the box appears.
        const Workspace& ws = *h.ws;
        EXPECT_TRUE(ws.dataLoaded);
        EXPECT_EQ(ws.data.x[1][1], 42);
        EXPECT_EQ(ws.data.variableCount, 5);
        EXPECT_TRUE(isUsable(ws.network));
        EXPECT_EQ(ws.network.root->level, 1);
        EXPECT_EQ(ws.candidates.candidateCount, 1);
    }
}

TEST(ReadSavedNetwork, EscChangesNothing) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    dir.write("a.nwk", fixtureText("one_layer.nwk"));
    dir.write("b.nwk", fixtureText("shared_node.nwk"));
    const std::vector<std::vector<Key>> scripts = {
        {keys::esc},               // in the name window
        {keys::enter, keys::esc},  // in the list of the two files
    };
    for (const auto& script : scripts) {
        Harness h;
        loadEarlierWork(*h.ws);
        for (const Key& key : script) h.press(key);
        ASSERT_TRUE(h.run(runReadSavedNetwork));
        EXPECT_TRUE(h.ws->dataLoaded);
        EXPECT_EQ(h.ws->data.x[1][1], 42);
        EXPECT_EQ(h.ws->data.variableCount, 5);
        EXPECT_EQ(h.ws->network.root->level, 1);
        EXPECT_EQ(h.ws->candidates.candidateCount, 1);
    }
}

TEST(ReadSavedNetwork, PickedFromTheListByItsFullPath) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    dir.write("a.nwk", fixtureText("one_layer.nwk"));
    dir.write("b.nwk", fixtureText("shared_node.nwk"));
    Harness h;
    // Enter on the pattern opens the list, since two files match. Down moves from a.nwk to b.nwk,
    // and the level 3 checked at the end shows that the second was read.
    h.press(keys::enter).press(keys::down).press(keys::enter);
    ASSERT_TRUE(h.run(runReadSavedNetwork));
    EXPECT_NE(h.wait(1).row(2).find(" " + dir.slash() + "*.nwk "), std::string::npos);  // the list's title
    ASSERT_TRUE(isUsable(h.ws->network));
    EXPECT_EQ(h.ws->network.root->level, 3);
}

TEST(ClearDataAndNodes, KeepsTheNetworkAndTheCounts) {
    Harness h;
    loadEarlierWork(*h.ws);
    clearDataAndNodes(*h.ws);
    // The second call meets a table and a pool that are already empty and must change nothing
    // more.
    clearDataAndNodes(*h.ws);
    expectEmptyTableAndPool(*h.ws);
    EXPECT_EQ(h.ws->data.variableCount, 5);
    // The network keeps its nodes in a pool of its own, apart from the candidates' pool, so
    // emptying the latter leaves the root valid.
    EXPECT_TRUE(isUsable(h.ws->network));
    EXPECT_EQ(h.ws->network.root->level, 1);
}

}  // namespace
}  // namespace morvale::test
