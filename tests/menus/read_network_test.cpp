#include <gtest/gtest.h>

#include "dataset/scratch_dir.h"
#include "menus/commands.h"
#include "menus/read_network.h"
#include "netfile/netfile_support.h"
#include "network/construction.h"
#include "support/console_expect.h"
#include "support/earlier_data.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

// A data set and a network of an earlier read and build, and an unfinished
// construction's tables.
void loadEarlierWork(Workspace& ws) {
    loadEarlierData(ws.data);

    BuiltNetwork net = oneLayerNetwork();
    replaceNetwork(ws.network, std::move(net.nodes), net.root);
    ws.network.networkBuilt = true;

    CandidatePool& pool = ws.candidates;
    pool.layerInputs[1] = pool.nodes.create(variableNode(1, 2, {}));
    pool.candidateNodes[1] = pool.nodes.create(variableNode(1, 3, {}));
    pool.candidateRecords[1] = CandidateRecord{};
    pool.candidateCount = 1;
}

void expectEmptyTableAndPool(const Workspace& ws) {
    const DataSet& data = ws.data;
    EXPECT_FALSE(data.dataLoaded);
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

    const Workspace& ws = *h.ws;
    expectEmptyTableAndPool(ws);
    EXPECT_EQ(ws.data.variableCount, 3);
    EXPECT_EQ(ws.data.observationCount, 21);
    EXPECT_EQ(ws.data.trainingCount, 15);
    EXPECT_EQ(ws.data.saved.trainingCount, 15);
    ASSERT_TRUE(ws.network.networkBuilt);
    ASSERT_NE(ws.network.root, nullptr);
    EXPECT_EQ(ws.network.root->level, 3);
    EXPECT_EQ(ws.network.nodes.liveCount(), 6u);
    EXPECT_EQ(ws.network.root->left->left, ws.network.root->right->right);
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

    InputRow row{};
    row[1] = 2.0;
    row[3] = 10.0;
    // 1 - 2 + 0.5*10 + 2*4 + 0 + 0.1*20, the last coefficient as its 6-byte real
    EXPECT_EQ(evaluateNode(*h.ws->network.root, row), 12.0 + 0x1.999999999ap-4 * 20.0);

    // The form's fields X1, X2, X3 in turn; the output row of the form (10, 4)-(71, 22).
    h.type("2").press(keys::enter).press(keys::enter).type("10").press(keys::enter).press(keys::esc);
    ASSERT_TRUE(h.run(runComputeOutputValue));
    EXPECT_EQ(h.waits().back().text(57, 20, 10), "    14.000");

    h.press(keys::enter);
    ASSERT_TRUE(h.run(runShowInformation));
    EXPECT_EQ(h.waits().back().text(19, 14, 42), "No data set has been read into memory yet.");
    EXPECT_EQ(h.waits().back().text(19, 19, 40), "  A Neural Network has been constructed.");

    h.press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    EXPECT_EQ(h.waits().back().text(20, 15, 40), " Data has not been read into memory yet!");
    EXPECT_TRUE(h.ws->network.networkBuilt);
}

struct DamagedFile {
    const char* name;
    std::string content;
};

TEST(ReadSavedNetwork, DamagedFileLeavesNoNetwork) {
    const std::string shared = fixtureText("shared_node.nwk");
    const DamagedFile damaged[] = {
        {"empty", ""},
        {"header only", shared.substr(0, 42)},
        {"cut short", shared.substr(0, shared.size() - 1)},
        {"top level of two nodes", shared.substr(0, 6 * 42)},
        {"a position beyond the level below", shared.substr(0, 6 * 42) + std::string("\3\0", 2) +
                                                  shared.substr(6 * 42 + 2, 36) + std::string("\1\0\3\0", 4)},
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

        const Workspace& ws = *h.ws;
        expectEmptyTableAndPool(ws);
        EXPECT_FALSE(ws.network.networkBuilt) << file.name;
        EXPECT_EQ(ws.network.root, nullptr);
        EXPECT_EQ(ws.network.nodes.liveCount(), 0u);
        EXPECT_EQ(ws.data.variableCount, 0);
        EXPECT_EQ(ws.data.observationCount, 0);
        EXPECT_EQ(ws.data.trainingCount, 0);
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
        EXPECT_TRUE(h.ws->data.dataLoaded);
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
    h.press(keys::enter).press(keys::down).press(keys::enter);
    ASSERT_TRUE(h.run(runReadSavedNetwork));
    EXPECT_NE(h.wait(1).row(2).find(" " + dir.slash() + "*.nwk "), std::string::npos);  // the list's title
    ASSERT_TRUE(h.ws->network.networkBuilt);
    EXPECT_EQ(h.ws->network.root->level, 3);
}

TEST(ClearDataAndNodes, KeepsTheNetworkAndTheCounts) {
    Harness h;
    loadEarlierWork(*h.ws);
    clearDataAndNodes(*h.ws);
    clearDataAndNodes(*h.ws);
    expectEmptyTableAndPool(*h.ws);
    EXPECT_EQ(h.ws->data.variableCount, 5);
    EXPECT_TRUE(h.ws->network.networkBuilt);
    EXPECT_EQ(h.ws->network.root->level, 1);
}

}  // namespace
}  // namespace morvale::test
