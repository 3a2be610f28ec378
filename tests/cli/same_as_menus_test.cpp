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

}  // namespace
}  // namespace morvale::test
