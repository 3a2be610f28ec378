/*
 * Runs runSaveNetwork with scripted keys and checks the screens and what is on disk afterwards. A
 * test that saves installs a network with its counts, queues the name and the answers, and then
 * runs the command. A successful save is compared byte for byte with a fixture; one that is
 * refused or fails must leave the old file and the directory listing as they were. ScratchDir is
 * declared before CurrentDirectory, so the reverse order of destruction gives up the current
 * directory before the scratch one goes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dataset/scratch_dir.h"
#include "menus/commands.h"
#include "netfile/netfile_support.h"
#include "support/file_size_limit.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

const std::string oldContent = "an old file";

// The shared-node network as the current one, with the counts it was built on.
void installSharedNetwork(Workspace& ws) {
    BuiltNetwork net = sharedNodeNetwork();
    // Moves the nodes out of net; its root and counts are separate members and can still be read.
    replaceNetwork(ws.network, std::move(net.nodes), net.root);
    ws.data.variableCount = net.counts.variableCount;
    ws.data.observationCount = net.counts.observationCount;
    ws.data.trainingCount = net.counts.trainingCount;
}

std::string fileText(const fs::path& path) {
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
    // empty text, not an error.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Directory order is unspecified, hence the sort. The listing is what gives away a temporary or
// half-written file left behind.
std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const ScreenShot& cannotWriteBox(const Harness& h) {
    // The box has to be the last screen waited on. The caller must have run the command first,
    // since back() needs at least one screen.
    const ScreenShot& box = h.waits().back();
    EXPECT_EQ(box.text(37, 15, 7), " Error ");
    EXPECT_EQ(box.text(26, 16, 30), "Cannot write the network file!");
    EXPECT_EQ(box.attr(26, 16), 0x4F);
    return box;
}

TEST(SaveNetwork, RefusesWithoutANetwork) {
    Harness h;
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runSaveNetwork));
    // A single wait shows that the one key closed the box and that no name was asked for.
    ASSERT_EQ(h.waits().size(), 1u);
    const ScreenShot& box = h.wait(0);
    EXPECT_EQ(box.text(37, 15, 7), " Error ");
    EXPECT_EQ(box.text(15, 16, 49), " The Neural Network has not been constructed yet!");
    EXPECT_EQ(box.attr(15, 16), 0x4F);
    EXPECT_EQ(h.screen().row(16), Harness().screen().row(16));
}

TEST(SaveNetwork, WritesANewFileUnderTheNameTyped) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    Harness h;
    installSharedNetwork(*h.ws);
    h.press(keys::enter);  // an empty name asks again
    h.type("shared").press(keys::enter);
    ASSERT_TRUE(h.run(runSaveNetwork));

    const ScreenShot& name = h.wait(0);
    EXPECT_EQ(name.text(31, 15, 18), " Network Filename ");
    EXPECT_EQ(name.attr(31, 15), 14);
    EXPECT_EQ(name.attr(19, 15), 15);
    EXPECT_EQ(name.text(20, 16, 41), std::string(41, ' '));
    EXPECT_EQ(name.attr(20, 16), 0x1F);
    EXPECT_EQ(name.attr(60, 16), 0x1F);
    // Screen 1 comes after Enter on the empty field: still blank, so the empty name was not
    // accepted.
    EXPECT_EQ(h.wait(1).text(20, 16, 40), std::string(40, ' '));
    EXPECT_EQ(fileText(dir.path() / "shared"), fixtureText("shared_node.nwk"));  // no extension added
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"shared"});
    EXPECT_EQ(h.screen().row(16), Harness().screen().row(16));
}

TEST(SaveNetwork, AJsonNameStillGetsTheNetworkFile) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    Harness h;
    installSharedNetwork(*h.ws);
    // The ending of the name has no say in the format written.
    h.type("shared.json").press(keys::enter);
    ASSERT_TRUE(h.run(runSaveNetwork));
    EXPECT_EQ(fileText(dir.path() / "shared.json"), fixtureText("shared_node.nwk"));
}

TEST(SaveNetwork, EscLeavesWithoutWriting) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    Harness h;
    installSharedNetwork(*h.ws);
    // A full name is typed before Esc, so the command has something to save under and still must
    // not create a file.
    h.type("net.nwk").press(keys::esc);
    ASSERT_TRUE(h.run(runSaveNetwork));
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

struct OverwriteAnswer {
    const char* name;
    Key key;
    // False also means that the name field comes back, so the script then needs an Esc to leave.
    bool replaces;
};

TEST(SaveNetwork, AnOldFileIsReplacedOnlyAfterY) {
    // A two-code key starts with 0 and carries its scan code second; a check of the second code
    // alone would take the last case for a Y and replace the file.
    const OverwriteAnswer answers[] = {
        {"Y", keys::ch('Y'), true},
        {"y", keys::ch('y'), true},
        {"N", keys::ch('N'), false},
        {"Enter", keys::enter, false},
        {"a two-code key whose scan code is the code of Y", Key{{0, 'Y'}}, false},
    };
    for (const OverwriteAnswer& answer : answers) {
        ScratchDir dir;
        CurrentDirectory here(dir.path());
        dir.write("old.nwk", oldContent);
        Harness h;
        installSharedNetwork(*h.ws);
        h.type("old.nwk").press(keys::enter).press(answer.key);
        if (!answer.replaces) h.press(keys::esc);
        ASSERT_TRUE(h.run(runSaveNetwork)) << answer.name;

        // Seven letters and an Enter are keys 0 to 7, so the question is screen 8. After a refusal
        // the name field is screen 9 and takes the Esc, which makes ten screens.
        const ScreenShot& question = h.wait(8);
        EXPECT_EQ(question.text(26, 19, 30), "Overwrite existing file? (Y/N)") << answer.name;
        EXPECT_EQ(question.attr(26, 19), 0x71);
        EXPECT_EQ(question.attr(24, 18), 113);
        EXPECT_EQ(question.ch(24, 18), 201);
        EXPECT_EQ(question.ch(30, 18), 205);  // no title
        EXPECT_EQ(fileText(dir.path() / "old.nwk"), answer.replaces ? fixtureText("shared_node.nwk") : oldContent)
            << answer.name;
        if (!answer.replaces) {
            ASSERT_EQ(h.waits().size(), 10u) << answer.name;
            EXPECT_EQ(h.wait(9).text(20, 16, 8), "old.nwk ") << answer.name;           // the name kept
            EXPECT_EQ(h.wait(9).attr(26, 19), h.wait(0).attr(26, 19)) << answer.name;  // the question gone
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"old.nwk"}) << answer.name;
        EXPECT_EQ(h.keysLeft(), 0u);
    }
}

TEST(SaveNetwork, FailedWriteKeepsTheOldFile) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    dir.write("old.nwk", oldContent);
    Harness h;
    installSharedNetwork(*h.ws);
    // Y agrees to the overwrite, and the last Enter closes the error box.
    h.type("old.nwk").press(keys::enter).press(keys::ch('Y')).press(keys::enter);
    {
        // The limit makes the write fail after the overwrite was agreed to, when the old content
        // is most at risk. The block keeps the limit to the save and ends before the results are
        // read back.
        FileSizeLimit limit(100);
        ASSERT_TRUE(h.run(runSaveNetwork));
    }
    cannotWriteBox(h);
    EXPECT_EQ(fileText(dir.path() / "old.nwk"), oldContent);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"old.nwk"});
    EXPECT_EQ(h.screen().row(16), Harness().screen().row(16));
}

TEST(SaveNetwork, UnwritableNamesAreReported) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    fs::create_directory(dir.path() / "sub");
    // One name lies in a directory that does not exist, the other is itself a directory. Neither
    // brings up the overwrite question, so the second Enter goes to the error box.
    for (const char* name : {"missing/net.nwk", "sub"}) {
        Harness h;
        installSharedNetwork(*h.ws);
        h.type(name).press(keys::enter).press(keys::enter);
        ASSERT_TRUE(h.run(runSaveNetwork)) << name;
        cannotWriteBox(h);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"sub"}) << name;
        EXPECT_TRUE(namesIn(dir.path() / "sub").empty()) << name;
    }
}

// A data set read after the network may have fewer variables than the
// network uses; such a file could never be read back.
TEST(SaveNetwork, CountsThatDoNotFitTheNetworkAreRefused) {
    ScratchDir dir;
    CurrentDirectory here(dir.path());
    Harness h;
    installSharedNetwork(*h.ws);
    // Has to follow installSharedNetwork, which sets the matching count and would undo this one.
    h.ws->data.variableCount = 2;
    h.type("net.nwk").press(keys::enter).press(keys::enter);
    ASSERT_TRUE(h.run(runSaveNetwork));
    cannotWriteBox(h);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

}  // namespace
}  // namespace morvale::test
