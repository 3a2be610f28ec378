// A network as Create Network builds it from an example data file read whole.
#pragma once

#include <string>
#include <string_view>

#include "support/harness.h"

namespace morvale::test {

std::string examplePath(std::string_view name);

// Reads examples/name with the default options into h's data set, then runs
// Create Network with maxLayers; the network is h.ws->network.
void buildExampleNetwork(Harness& h, std::string_view name, int trainingCount, int maxLayers);

}  // namespace morvale::test
