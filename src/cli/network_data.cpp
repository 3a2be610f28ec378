#include "cli/network_data.h"

#include <algorithm>

#include "cli/command_error.h"
#include "dataset/rules.h"

namespace morvale {

void checkVariableCount(const DataSet& data, const std::string& dataPath, const StoredNetwork& network,
                        const std::string& networkPath) {
    if (data.variableCount == network.counts.variableCount) return;
    throw CommandError{dataPath == "-" ? "standard input" : dataPath,
                       "has " + std::to_string(data.variableCount) + " X variables, the network " + networkPath +
                           " has " + std::to_string(network.counts.variableCount)};
}

void addNetworkDataArguments(CLI::App& command, NetworkDataArguments& arguments) {
    command.add_option("NET", arguments.network, "Network file (.nwk or JSON)")->required();
    command.add_option("DATA", arguments.data, "Data file, - for standard input")->required();
    addDataOptions(command, arguments.selection);
    command.add_option("--training", arguments.training,
                       "Observations in the training set (by default as when the network was built)")
        ->type_name("N");
}

NetworkAndData loadNetworkAndData(const NetworkDataArguments& arguments, CommandStreams& streams) {
    NetworkAndData loaded{loadNetwork(arguments.network, streams.in), nullptr};
    const DataNeeds needs{YValues::required, 0, &loaded.network.names};
    loaded.data = loadData(arguments.data, arguments.selection, needs, streams);
    DataSet& data = *loaded.data;
    checkVariableCount(data, arguments.data, loaded.network, arguments.network);
    data.trainingCount = std::min(loaded.network.counts.trainingCount, data.observationCount);
    storeSavedCopies(data);
    data.dataLoaded = true;
    if (arguments.training) {
        if (const Refusal refusal = setTrainingSize(data, *arguments.training)) {
            throw CommandError{"--training", *refusal, usageStatus};
        }
    }
    return loaded;
}

}  // namespace morvale
