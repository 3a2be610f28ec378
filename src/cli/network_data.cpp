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

NetworkAndData loadNetworkAndData(const NetworkDataArguments& arguments, CommandStreams& streams) {
    NetworkAndData loaded{loadNetwork(arguments.network, streams.in), nullptr};
    const DataNeeds needs{YValues::required, 0, &loaded.network.names};
    loaded.data = loadData(arguments.data, arguments.selection, needs, streams);
    DataSet& data = *loaded.data;
    checkVariableCount(data, arguments.data, loaded.network, arguments.network);
    data.trainingCount = std::min(loaded.network.counts.trainingCount, data.observationCount);
    if (arguments.training) applyTrainingSize(data, *arguments.training);
    return loaded;
}

}  // namespace morvale
