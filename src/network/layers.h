// The candidates of the layer being built and the inputs of the next one.
#pragma once

#include "network/network.h"

namespace morvale {

struct CandidatePool {
};

}  // namespace morvale
