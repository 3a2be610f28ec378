// Writing a network file: the header with the three counts, then the nodes
// reachable from the root, level by level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "netfile/format.h"
#include "network/node.h"

namespace morvale {

// A network in the bytes of one of its forms, or the reason it has none.
struct NetworkBytes {
    std::vector<std::uint8_t> bytes;
    std::string reason;  // when set, bytes is empty
};

// A network file holds the counts of data within the interactive program's
// limits; networkFileLimits says what they are.
bool countsFitNetworkFile(const NetworkCounts& counts);
std::string networkFileLimits();

// The file's bytes, refused (never written as garbage) when a coefficient has
// no Real6 or the file would not read back, e.g. counts that do not fit the nodes.
NetworkBytes serializeNetwork(const NetworkNode& root, const NetworkCounts& counts);

}  // namespace morvale
