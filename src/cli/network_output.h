// Saving the network a command built, in the form its name or --format asks for.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "netfile/network_store.h"

namespace morvale {

// --format when given, else the form the name asks for, else a network
// file. CommandError (usage) when --format and the name disagree.
NetworkForm chooseNetworkForm(const std::string& path, std::optional<NetworkForm> format);

// CommandError when path cannot take the network: a network file (which holds
// the counts of data within the interactive program's limits) of data beyond
// them, or a network file sent to standard output that is a terminal. Checked
// before a build, which may take long, rather than after it.
void checkNetworkOutput(const std::string& path, NetworkForm form, const NetworkCounts& counts, bool outIsTerminal);

// "-" is standard output; a file is written whole or not at all. A network
// file holds no names and no study: saved in one, what commands would need
// of them is lost, as a line on standard error says.
void writeNetworkOutput(const std::string& path, NetworkForm form, const NetworkNode& root, const NetworkCounts& counts,
                        const ColumnNames& names, const Study& study, CommandStreams& streams);

}  // namespace morvale
