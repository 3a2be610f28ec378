// The settings of Set Options that a construction and its listing read.
#pragma once

#include <cstdint>

namespace morvale {

struct RunOptions {
    double minimumError = 0.0;
    double percentImprovement = 0.0;
    std::int16_t maxLayers = 6;
    bool echoToPrinter = false;
};

}  // namespace morvale
