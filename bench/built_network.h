// Networks built by the construction driver for the benchmarks.
#pragma once

#include <cstdint>

#include "network/construction.h"

namespace morvale {

// Exactly the given number of layers: the error may grow without ending the build.
inline const NetworkNode* constructLayers(DataSet& data, CandidatePool& pool, Network& network, std::int16_t layers) {
    StoppingRule options;
    options.maxLayers = layers;
    options.percentImprovement = -1e9;
    ConstructionObserver unobserved;
    return buildNetwork(data, options, pool, network, unobserved).root;
}

}  // namespace morvale
