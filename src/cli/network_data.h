// A network and a data file to run it on, for the commands that compare the
// two: the X variables must match and the data gets its training set.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "cli/data_input.h"
#include "cli/network_input.h"

namespace morvale {

// CommandError naming the data file when it holds another number of X variables.
void checkVariableCount(const DataSet& data, const std::string& dataPath, const StoredNetwork& network,
                        const std::string& networkPath);

struct NetworkAndData {
    StoredNetwork network;
    std::unique_ptr<DataSet> data;
};

struct NetworkDataArguments {
    std::string network;
    std::string data;
    DataArguments selection;
    std::optional<std::string> training;  // the network's own training size when none
};

// The data of arguments for network, read already from arguments.network.
std::unique_ptr<DataSet> loadDataForNetwork(const StoredNetwork& network, const NetworkDataArguments& arguments,
                                            CommandStreams& streams);

NetworkAndData loadNetworkAndData(const NetworkDataArguments& arguments, CommandStreams& streams);

}  // namespace morvale
