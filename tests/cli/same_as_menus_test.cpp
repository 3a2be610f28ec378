#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "dataset/scratch_dir.h"
#include "menus/commands.h"
#include "support/example_network.h"
#include "support/fixture_data.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// Read Data File, Set Options, Create Network and Save Network through their
// dialogs, as a user would; then build with the same choices.
TEST(SameAsTheMenus, ANetworkBuiltEitherWayIsTheSameFile) {
    ScratchDir dir;
    dir.write("mtcars.dat", readFile(examplePath("mtcars.dat")));
    CurrentDirectory here(dir.path());
    Harness h;
    h.type("mtcars.dat").press(keys::enter);  // one match: no list
    h.press(keys::enter);                     // accept the read options
    h.type("22").press(keys::enter);          // the training set
    ASSERT_TRUE(h.run(runReadDataFile));
    for (int i = 0; i < 4; ++i) h.press(keys::down);
    h.press(keys::enter).type("0.5").press(keys::enter);                                   // Pctg Improvement
    h.press(keys::down).press(keys::enter).type("8").press(keys::enter).press(keys::esc);  // Max Number of layers
    ASSERT_TRUE(h.run(runSetOptions));
    h.press(keys::enter);  // the key that closes the progress window
    ASSERT_TRUE(h.run(runCreateNetwork));
    ASSERT_EQ(h.ws->network.root->level, 5);
    h.type("menus.nwk").press(keys::enter);
    ASSERT_TRUE(h.run(runSaveNetwork));

    const CliResult built = runCli({"build", "mtcars.dat", "-o", "command.nwk", "--training", "22", "--stop-percent",
                                    "0.5", "--max-layers", "8", "-q"});
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string menus = readFile("menus.nwk");
    EXPECT_EQ(menus.size(), 42u * (1 + 18));  // the header and 18 nodes
    EXPECT_EQ(readFile("command.nwk"), menus);
}

// A CSV file read through Read Data File under read options, built with the
// menus' options, saved; and built from the same file with the options that
// choose the same rows and columns.
TEST(SameAsTheMenus, ACsvFileGivesTheSameNetworkFile) {
    const std::vector<Key> yInColumn3 = {keys::up, keys::enter, keys::ch('3'), keys::enter, keys::down, keys::enter};
    const std::vector<Key> rowsColumnsAndY = {
        keys::down, keys::enter, keys::ch('2'), keys::enter, keys::ch('2'), keys::ch('0'), keys::enter,  // rows 2..20
        keys::down, keys::enter, keys::ch('1'), keys::enter, keys::ch('2'), keys::enter,                 // X in 1..2
        keys::down, keys::enter, keys::ch('4'), keys::enter,                                             // Y in 4
        keys::down, keys::enter};
    const struct {
        const char* file;
        std::vector<Key> options;
        const char* training;
        std::vector<std::string> arguments;
    } cases[] = {
        {"trees.csv", yInColumn3, "20", {"--y", "Volume"}},
        {"stackls.csv", rowsColumnsAndY, "12", {"--rows", "2:20", "--columns", "1:2", "--y", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchDir dir;
        dir.write(c.file, readFile(examplePath(c.file)));
        CurrentDirectory here(dir.path());
        Harness h;
        h.type(c.file).press(keys::enter);
        for (const Key& key : c.options) h.press(key);
        h.type(c.training).press(keys::enter);
        ASSERT_TRUE(h.run(runReadDataFile));
        ASSERT_TRUE(h.ws->dataLoaded);
        h.press(keys::enter);  // the key that closes the progress window
        ASSERT_TRUE(h.run(runCreateNetwork));
        ASSERT_TRUE(isUsable(h.ws->network));
        h.type("menus.nwk").press(keys::enter);
        ASSERT_TRUE(h.run(runSaveNetwork));

        std::vector<std::string> arguments = {"build", c.file, "-o", "command.nwk", "--training", c.training, "-q"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliResult built = runCli(arguments);
        ASSERT_EQ(built.status, 0) << built.err;
        const std::string menus = readFile("menus.nwk");
        EXPECT_FALSE(menus.empty());
        EXPECT_EQ(readFile("command.nwk"), menus);
    }
}

// A JSON network the command line built from a CSV file: the menus show its names.
TEST(SameAsTheMenus, AJsonNetworkShowsItsNamesInTheMenus) {
    ScratchDir dir;
    dir.write("trees.csv", readFile(examplePath("trees.csv")));
    CurrentDirectory here(dir.path());
    const CliResult built = runCli({"build", "trees.csv", "--y", "Volume", "-o", "trees.json", "-q"});
    ASSERT_EQ(built.status, 0) << built.err;
    Harness h;
    h.type("trees.json").press(keys::enter);
    ASSERT_TRUE(h.run(runReadSavedNetwork));
    EXPECT_EQ(h.ws->networkNames, (ColumnNames{"Volume", {"Girth", "Height"}}));
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runComputeOutputValue));
    const ScreenShot& form = h.waits().back();
    EXPECT_EQ(form.text(15, 7, 11), "Girth      ");
    EXPECT_EQ(form.text(15, 8, 11), "Height     ");
    EXPECT_EQ(form.text(15, 20, 14), "Girth         ");
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runShowInformation));
    EXPECT_EQ(h.waits().back().text(48, 15, 10), "    Volume");
}

}  // namespace
}  // namespace morvale::test
