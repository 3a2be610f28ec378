// Reading a network file. Nothing in the file is trusted: the whole file is
// checked before the first node is made.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string>

#include "netfile/format.h"
#include "network/node_pool.h"

namespace morvale {

// What is wrong with a network file, or with a network that is to become one.
// record counts the file's records from 1 (the header is record 1); 0 when no
// one record is at fault. An empty reason means nothing is wrong.
struct NetworkFileError {
    int record = 0;
    std::string reason;
    explicit operator bool() const { return !reason.empty(); }
};

struct NetworkFile {
    NodePool nodes;  // owns root and every node below it
    const NetworkNode* root = nullptr;
    NetworkCounts counts;
    NetworkFileError error;  // when set, there are no nodes, no root and no counts
};

// The first fault of bytes as a network file, in file order; nothing when valid.
NetworkFileError checkNetworkFile(std::span<const std::uint8_t> bytes);

// The network and counts of a file, or the file's first fault.
NetworkFile parseNetworkFile(std::span<const std::uint8_t> bytes);

// Reads an open file from its current position to its end and parses it.
NetworkFile readNetworkFile(std::istream& file);
NetworkFile readNetworkFile(const std::string& path);

}  // namespace morvale
