// Networks built by the construction driver for the benchmarks.
#pragma once

#include <cstdint>

#include "network/construction.h"

namespace morvale {

// Exactly the given number of layers: the error may grow without ending the build.
inline const NetworkNode* constructLayers(const DataSet& data, CandidatePool& pool, Network& network,
                                          std::int16_t layers) {
    StoppingRule options;
    options.maxLayers = layers;
    options.percentImprovement = -1e9;
    ConstructionObserver unobserved;
    network = buildNetwork({data, options}, pool, unobserved).network;
    return network.root;
}

}  // namespace morvale
