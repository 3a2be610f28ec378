// The model: two-input quadratic nodes in layers, hanging from one root.
#pragma once

#include <cstdint>

#include "dataset/data_set.h"

namespace morvale {

// X values of one observation, indexed by variable number 1..24.
using InputRow = VariableRow;

struct NetworkNode {
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    std::uint8_t kind = 0;  // 0: inputs are two X variables; 1: two nodes of the layer below
    const NetworkNode* left = nullptr;
    const NetworkNode* right = nullptr;
    std::int16_t leftVariable = 0;
    std::int16_t rightVariable = 0;
    std::int16_t level = 1;
};

struct Network {
    const NetworkNode* root = nullptr;
    bool networkBuilt = false;
    InputRow inputRow{};
};

}  // namespace morvale
