#include "cli/network_data.h"

#include <algorithm>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/rules.h"

namespace morvale {

void checkVariableCount(const DataSet& data, const std::string& dataPath, const StoredNetwork& network,
                        const std::string& networkPath) {
    if (data.variableCount == network.counts.variableCount) return;
    throw CommandError{inputName(dataPath), "has " + std::to_string(data.variableCount) + " X variables, the network " +
                                                networkPath + " has " + std::to_string(network.counts.variableCount)};
}

std::unique_ptr<DataSet> loadDataForNetwork(const StoredNetwork& network, const NetworkDataArguments& arguments,
                                            CommandStreams& streams) {
    const DataNeeds needs{YValues::required, 0, &network.names};
    auto data = loadData(arguments.data, arguments.selection, needs, streams);
    checkVariableCount(*data, arguments.data, network, arguments.network);
    data->trainingCount = std::min(network.counts.trainingCount, data->observationCount);
    if (arguments.training) applyTrainingSize(*data, *arguments.training);
    return data;
}

NetworkAndData loadNetworkAndData(const NetworkDataArguments& arguments, CommandStreams& streams) {
    NetworkAndData loaded{loadNetwork(arguments.network, streams.in), nullptr};
    loaded.data = loadDataForNetwork(loaded.network, arguments, streams);
    return loaded;
}

}  // namespace morvale
