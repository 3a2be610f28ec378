// Saving the network a command built, in the form its name asks for.
#pragma once

#include <iosfwd>
#include <string>

#include "export/json_network.h"

namespace morvale {

// NAME.json in JSON, any other name as a network file (which holds at most
// 276 nodes a level); written whole or not at all.
void saveNetwork(const std::string& path, const NetworkNode& root, const NetworkCounts& counts, std::ostream& out);

}  // namespace morvale
