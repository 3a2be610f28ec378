// Writing a network file: the header with the three counts, then the nodes
// reachable from the root, level by level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "netfile/format.h"
#include "netfile/reader.h"
#include "network/node.h"

namespace morvale {

struct NetworkBytes {
    std::vector<std::uint8_t> bytes;
    NetworkFileError error;  // when set, bytes is empty
};

// The file's bytes, refused (never written as garbage) when a coefficient has
// no Real6 or the file would not read back, e.g. counts that do not fit the nodes.
NetworkBytes serializeNetwork(const NetworkNode& root, const NetworkCounts& counts);

// Serialises and replaces path atomically: an old file stays as it was and no
// temporary file is left when anything fails.
NetworkFileError saveNetworkFile(const std::string& path, const NetworkNode& root, const NetworkCounts& counts);

}  // namespace morvale
