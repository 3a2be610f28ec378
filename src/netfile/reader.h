// Reading a network file. Nothing in the file is trusted: the whole file is
// checked before the first node is made.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "netfile/format.h"
#include "netfile/stored_network.h"

namespace morvale {

// The first fault of bytes as a network file, in file order, as "record N:
// reason" (the header is record 1); empty when valid.
std::string checkNetworkFile(std::span<const std::uint8_t> bytes);

// The network and counts of a file, or the file's first fault.
NetworkReading parseNetworkFile(std::span<const std::uint8_t> bytes);

}  // namespace morvale
