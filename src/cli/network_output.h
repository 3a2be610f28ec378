// Saving the network a command built, in the form its name asks for.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/command_line.h"
#include "export/json_network.h"

namespace morvale {

// CommandError naming path when it is no JSON name and a network file cannot
// hold a network of data with these counts; checked before a build, which
// may take long, rather than after it.
void checkNetworkFileFits(const std::string& path, const NetworkCounts& counts);

// NAME.json in JSON, any other name as a network file (which holds at most
// 276 nodes a level); written whole or not at all.
// A network file holds no names: saved in one, they are lost, as a line on
// standard error says.
void saveNetwork(const std::string& path, const NetworkNode& root, const NetworkCounts& counts,
                 const ColumnNames& names, CommandStreams& streams);

}  // namespace morvale
