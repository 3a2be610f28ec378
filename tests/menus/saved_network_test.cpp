// The analysis commands on a network read back from its file, without data.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "analysis/comparison_rows.h"
#include "menus/commands.h"
#include "netfile/reader.h"
#include "netfile/writer.h"
#include "support/example_network.h"
#include "support/fixture_data.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// A workspace as Read Saved Network leaves it after reading the air quality
// network: the network and the three counts, no data.
void readBackAirQualityNetwork(Harness& h) {
    Harness builder;
    loadFixtureData(*builder.ws, "airqual.dat", 90);
    builder.press(keys::enter);
    ASSERT_TRUE(builder.run(runCreateNetwork));
    const DataSet& built = builder.ws->data;
    const NetworkBytes file =
        serializeNetwork(*builder.ws->network.root, {built.variableCount, built.observationCount, built.trainingCount});
    ASSERT_EQ(file.reason, "");
    NetworkReading reading = parseNetworkFile(file.bytes);
    ASSERT_TRUE(reading.ok());
    StoredNetwork& read = reading.network;
    h.ws->data.variableCount = read.counts.variableCount;
    h.ws->data.observationCount = read.counts.observationCount;
    h.ws->data.trainingCount = read.counts.trainingCount;
    replaceNetwork(h.ws->network, std::move(read.nodes), read.root);
}

TEST(SavedNetwork, TransferFunctionsListItAsBuilt) {
    Harness h;
    readBackAirQualityNetwork(h);
    h.ws->report.echoToPrinter = true;
    for (int i = 0; i < 7; ++i) h.press(keys::enter);
    ASSERT_TRUE(h.run(runTransferFunctions));
    EXPECT_EQ(h.printed, readFile(fixturePath("golden/airqual-functions.lst")));
}

// The network a construction leaves is the one its file gives back: Output
// Comparison shows the same values, to the bit, before the save and after
// the read, on every example that a network file can hold.
TEST(SavedNetwork, ComparesAsTheNetworkBeforeTheSave) {
    const struct {
        const char* name;
        int training;
    } examples[] = {{"airqual.dat", 90}, {"longley.dat", 12}, {"mtcars.dat", 22},
                    {"stackls.dat", 15}, {"swiss.dat", 32},   {"trees.dat", 20}};
    for (const auto& example : examples) {
        SCOPED_TRACE(example.name);
        Harness h;
        buildExampleNetwork(h, example.name, example.training, 6);
        const DataSet& data = h.ws->data;
        const NetworkBytes file =
            serializeNetwork(*h.ws->network.root, {data.variableCount, data.observationCount, data.trainingCount});
        ASSERT_TRUE(file.reason.empty());
        const NetworkReading read = parseNetworkFile(file.bytes);
        ASSERT_TRUE(read.ok()) << read.reason;
        const auto before = compareObservations(data, *h.ws->network.root, 1, data.observationCount);
        const auto after = compareObservations(data, *read.network.root, 1, data.observationCount);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(after[i].computed), std::bit_cast<std::uint64_t>(before[i].computed))
                << "observation " << before[i].observation;
            EXPECT_EQ(comparisonEchoRow(after[i]), comparisonEchoRow(before[i]));
        }
    }
}

TEST(SavedNetwork, ComputeOutputValueHasAFieldPerVariableOfTheFile) {
    Harness h;
    readBackAirQualityNetwork(h);
    ASSERT_FALSE(h.ws->dataLoaded);
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runComputeOutputValue));
    // Fields of variables 1 to 5 at interior (18, k + 2), on screen (28, k + 6).
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(h.wait(0).text(28, k + 6, 10), "     0.000") << k;
    EXPECT_EQ(h.wait(0).text(28, 12, 10), std::string(10, ' '));
}

}  // namespace
}  // namespace morvale::test
