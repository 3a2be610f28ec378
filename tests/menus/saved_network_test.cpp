// The analysis commands on a network read back from its file, without data.
#include <gtest/gtest.h>

#include "menus/commands.h"
#include "netfile/reader.h"
#include "netfile/writer.h"
#include "support/fixture_data.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// A workspace as Read Saved Network leaves it after reading the air quality
// network: the network and the three counts, no data.
void readBackAirQualityNetwork(Harness& h) {
    Harness builder;
    loadFixtureData(builder.ws->data, "airqual.dat", 90);
    builder.press(keys::enter);
    ASSERT_TRUE(builder.run(runCreateNetwork));
    const DataSet& built = builder.ws->data;
    const NetworkBytes file = serializeNetwork(
        *builder.ws->network.root, {built.variableCount, built.observationCount, built.trainingCount});
    ASSERT_EQ(file.reason, "");
    NetworkReading reading = parseNetworkFile(file.bytes);
    ASSERT_TRUE(reading.ok());
    StoredNetwork& read = reading.network;
    h.ws->data.variableCount = read.counts.variableCount;
    h.ws->data.observationCount = read.counts.observationCount;
    h.ws->data.trainingCount = read.counts.trainingCount;
    replaceNetwork(h.ws->network, std::move(read.nodes), read.root);
    h.ws->network.networkBuilt = true;
}

TEST(SavedNetwork, TransferFunctionsListItAsBuilt) {
    Harness h;
    readBackAirQualityNetwork(h);
    h.ws->report.echoToPrinter = true;
    for (int i = 0; i < 7; ++i) h.press(keys::enter);
    ASSERT_TRUE(h.run(runTransferFunctions));
    EXPECT_EQ(h.printed, readFile(fixturePath("golden/airqual-functions.lst")));
}

TEST(SavedNetwork, ComputeOutputValueHasAFieldPerVariableOfTheFile) {
    Harness h;
    readBackAirQualityNetwork(h);
    ASSERT_FALSE(h.ws->data.dataLoaded);
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runComputeOutputValue));
    // Fields of variables 1 to 5 at interior (18, k + 2), on screen (28, k + 6).
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(h.wait(0).text(28, k + 6, 10), "     0.000") << k;
    EXPECT_EQ(h.wait(0).text(28, 12, 10), std::string(10, ' '));
}

}  // namespace
}  // namespace morvale::test
