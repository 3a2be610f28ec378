// One two-input quadratic node: Y = A + B*n2 + C*n3 + D*n2*n2 + E*n3*n3 + F*n2*n3.
#pragma once

#include <cstdint>

namespace morvale {

struct NetworkNode {
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    std::uint8_t kind = 0;  // 0: inputs are two X variables; 1: two nodes of the layer below
    const NetworkNode* left = nullptr;   // kind 1: gives n2
    const NetworkNode* right = nullptr;  // kind 1: gives n3
    std::int32_t leftVariable = 0;       // kind 0: X variable that is n2
    std::int32_t rightVariable = 0;      // kind 0: X variable that is n3
    std::int16_t level = 1;
};

// The node's polynomial for inputs n2 and n3, summed in the reference order;
// every evaluation of a node goes through here so that all agree to the bit.
inline double nodePolynomial(const NetworkNode& node, double n2, double n3) {
    double sum = node.b * n2 + node.a;
    sum += node.c * n3;
    sum += (node.d * n2) * n2;
    sum += (node.e * n3) * n3;
    sum += (node.f * n2) * n3;
    return sum;
}

}  // namespace morvale
