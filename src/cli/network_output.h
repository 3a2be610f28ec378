// Saving the network a command built, in the form its name asks for.
#pragma once

#include <iosfwd>
#include <string>

#include "export/json_network.h"

namespace morvale {

// NAME.json names a network saved in JSON, any other name a network file.
bool isJsonName(const std::string& path);

// CommandError naming path when it is no JSON name and a network file cannot
// hold a network of data with these counts; checked before a build, which
// may take long, rather than after it.
void checkNetworkFileFits(const std::string& path, const NetworkCounts& counts);

// NAME.json in JSON, any other name as a network file (which holds at most
// 276 nodes a level); written whole or not at all.
void saveNetwork(const std::string& path, const NetworkNode& root, const NetworkCounts& counts, std::ostream& out);

}  // namespace morvale
