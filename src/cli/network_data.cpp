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

NetworkAndData loadNetworkAndData(const NetworkDataArguments& arguments, std::istream& in) {
    NetworkAndData loaded{loadNetwork(arguments.network, in),
                          loadData(arguments.data, dataSelection(arguments.selection), YValues::required, in)};
    DataSet& data = *loaded.data;
    checkVariableCount(data, arguments.data, loaded.network, arguments.network);
    data.trainingCount = std::min(loaded.network.counts.trainingCount, data.observationCount);
    if (arguments.training) {
        if (const Refusal refusal = setTrainingSize(data, *arguments.training)) {
            throw CommandError{"--training", *refusal, usageStatus};
        }
    }
    return loaded;
}

}  // namespace morvale
