// One two-input quadratic node: Y = A + B*n2 + C*n3 + D*n2*n2 + E*n3*n3 + F*n2*n3.
#pragma once

#include <cstdint>
#include <limits>

namespace morvale {

// What a node's two inputs are; a network file's messages give the number.
enum class NodeKind : std::uint8_t {
    twoVariables = 0,  // two X variables
    twoNodes = 1,      // two nodes of the layer below
};

// The bounds a node's output is kept within; unbounded unless a build clips.
struct OutputRange {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();

    bool bounded() const {
        return low != -std::numeric_limits<double>::infinity() || high != std::numeric_limits<double>::infinity();
    }
    // NaN stays NaN, so that an unusable node is still seen as one; with no
    // bounds every value is itself, bit for bit.
    double keep(double value) const { return value < low ? low : value > high ? high : value; }
};

struct NetworkNode {
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    NodeKind kind = NodeKind::twoVariables;
    const NetworkNode* left = nullptr;   // twoNodes: gives n2
    const NetworkNode* right = nullptr;  // twoNodes: gives n3
    std::int32_t leftVariable = 0;       // twoVariables: X variable that is n2
    std::int32_t rightVariable = 0;      // twoVariables: X variable that is n3
    std::int16_t level = 1;
    OutputRange range{};
};

// The node's polynomial for inputs n2 and n3, summed in the reference order;
// every evaluation of a node goes through here so that all agree to the bit.
inline double nodePolynomial(const NetworkNode& node, double n2, double n3) {
    double sum = node.b * n2 + node.a;
    sum += node.c * n3;
    sum += (node.d * n2) * n2;
    sum += (node.e * n3) * n3;
    sum += (node.f * n2) * n3;
    return node.range.keep(sum);
}

}  // namespace morvale
