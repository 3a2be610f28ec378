// The number of a node in the transfer-function walk: 1 for the output node,
// 2N for the left input of node N and 2N + 1 for its right input. It doubles
// at every level, so it is kept exact however deep the network is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvale {

class NodeNumber {
public:
    NodeNumber() = default;  // 1, the output node

    bool isOutputNode() const { return limbs_.size() == 1 && limbs_[0] == 1; }
    bool isLeftInput() const { return (limbs_[0] & 1) == 0; }  // even

    NodeNumber input(bool right) const;  // 2N or 2N + 1
    NodeNumber parent() const;           // N div 2
    void toInput(bool right);
    void toParent();

    std::string text() const;  // decimal digits

private:
    std::vector<std::uint32_t> limbs_{1};  // base 2^32, least significant first
};

}  // namespace morvale
