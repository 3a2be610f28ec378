// A network named on the command line, in either of its two forms.
#pragma once

#include <iosfwd>
#include <string>

#include "netfile/stored_network.h"

namespace morvale {

// CommandError naming path ("-" for standard input) when it cannot be read or
// is not a network.
StoredNetwork loadNetwork(const std::string& path, std::istream& in);

}  // namespace morvale
