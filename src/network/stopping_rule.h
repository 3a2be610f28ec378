// When a construction stops adding layers: the thresholds of Set Options,
// and the values either front end may give them.
#pragma once

#include <cstdint>
#include <string_view>

#include "dataset/rules.h"

namespace morvale {

// The most layers a network can have: a rule with it stops only by its error.
constexpr std::int16_t unlimitedLayers = INT16_MAX;

constexpr double mostMinimumError = 0.005;
constexpr double mostPercentImprovement = 50.0;

struct StoppingRule {
    double minimumError = 0.0;
    double percentImprovement = 0.0;
    std::int16_t maxLayers = 6;
};

// A value typed as text becomes the rule's; reals are rounded to the 6-byte
// reals of the network file before their range is tested.
Refusal setMinimumError(StoppingRule& rule, std::string_view text);
Refusal setPercentImprovement(StoppingRule& rule, std::string_view text);
Refusal setMaxLayers(StoppingRule& rule, std::string_view text);

}  // namespace morvale
