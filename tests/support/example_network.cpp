/*
 * Takes a data file through reading and network creation without the dialogs, and throws if either
 * step fails, so a test does not go on with a half-built network.
 */
#include "support/example_network.h"

#include <fstream>
#include <stdexcept>

#include "dataset/reader.h"
#include "menus/commands.h"

namespace morvale::test {

std::string examplePath(std::string_view name) {
    return std::string(MORVALE_SOURCE_DIR) + "/examples/" + std::string(name);
}

void buildExampleNetwork(Harness& h, std::string_view name, int trainingCount, int maxLayers) {
    std::ifstream file(examplePath(name), std::ios::binary);
    DataSet& data = h.ws->data;
    const DataReadResult result = readObservations(file, DataSelection{}, ReadLimits{}, data);
    if (result.status != ReadStatus::ok) throw std::runtime_error("cannot read " + std::string(name));
    data.observationCount = result.rowsRead;
    data.variableCount = result.variablesRead;
    data.trainingCount = static_cast<std::int16_t>(trainingCount);
    // The counts have to be in place before the copies are stored.
    storeSavedCopies(data);
    h.ws->dataLoaded = true;
    h.ws->stopping.maxLayers = static_cast<std::int16_t>(maxLayers);
    h.press(keys::enter);  // the key that closes the progress window
    // A run that asks for a second key returns false, and one that finishes may still leave no
    // root; both count as failure.
    if (!h.run(runCreateNetwork) || h.ws->network.root == nullptr) {
        throw std::runtime_error("no network built on " + std::string(name));
    }
}

}  // namespace morvale::test
