/*
 * Holds a binary number of any length in 32-bit limbs and walks the tree of nodes by shifting it
 * one bit: left to reach an input, right to return to the parent. input and parent shift a copy,
 * toInput and toParent the number itself. No method removes the last limb, which isLeftInput reads
 * unchecked.
 */
#include "analysis/node_number.h"

namespace morvale {

NodeNumber NodeNumber::input(bool right) const {
    NodeNumber number = *this;
    number.toInput(right);
    return number;
}

NodeNumber NodeNumber::parent() const {
    NodeNumber number = *this;
    number.toParent();
    return number;
}

void NodeNumber::toInput(bool right) {
    // The chosen side enters as the lowest bit, and each limb's top bit moves into the next: 5
    // becomes 11 for its right input.
    std::uint32_t carry = right ? 1 : 0;
    for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> 31;
        limb = (limb << 1) | carry;
        carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
}

void NodeNumber::toParent() {
    std::uint32_t carry = 0;
    // Goes from the highest limb down, because bits now move towards the lower ones: 2^32, limbs 0
    // and 1, becomes the single limb 2^31.
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
        const std::uint32_t next = *limb & 1;
        *limb = (*limb >> 1) | (carry << 31);
        carry = next;
    }
    // A zero top limb must go, since isOutputNode tests the limb count.
    if (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
}

std::string NodeNumber::text() const {
    if (limbs_.size() == 1) return std::to_string(limbs_[0]);
    // Nine decimal digits at a time, lowest first, by long division.
    constexpr std::uint32_t chunk = 1'000'000'000;
    std::vector<std::uint32_t> rest = limbs_;
    std::string reversed;
    while (!rest.empty()) {
        std::uint64_t remainder = 0;
        for (auto limb = rest.rbegin(); limb != rest.rend(); ++limb) {
            // remainder is below 10^9, so the shifted value fits 64 bits and its quotient 32.
            const std::uint64_t value = (remainder << 32) | *limb;
            *limb = static_cast<std::uint32_t>(value / chunk);
            remainder = value % chunk;
        }
        while (!rest.empty() && rest.back() == 0) rest.pop_back();
        // Zeros inside the number are kept while higher digits remain, but none are written in
        // front: 2^32 gives 294967296, then 4.
        for (int digit = 0; digit < 9 && (remainder != 0 || !rest.empty()); ++digit) {
            reversed.push_back(static_cast<char>('0' + remainder % 10));
            remainder /= 10;
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

}  // namespace morvale
