/*
 * Keeps network nodes in slots that never move and takes back the ones no longer needed by
 * counting uses. create counts a use for each input of a new node and lists the node in unused_.
 * releaseUnreachable starts from that list, works down through the inputs while lowering their
 * counts, and puts the emptied slots on free_, which create draws on first.
 */
#include "network/node_pool.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace morvale {

// A moved deque keeps its elements in place, so the slot pointers in free_ and unused_ stay good;
// the exchanges leave other an empty pool.
NodePool::NodePool(NodePool&& other) noexcept
    : slots_(std::exchange(other.slots_, {})),
      free_(std::exchange(other.free_, {})),
      unused_(std::exchange(other.unused_, {})) {}

NodePool& NodePool::operator=(NodePool&& other) noexcept {
    if (this != &other) {
        slots_ = std::exchange(other.slots_, {});
        free_ = std::exchange(other.free_, {});
        unused_ = std::exchange(other.unused_, {});
    }
    return *this;
}

NodePool::Slot& NodePool::slotOf(const NetworkNode* node) {
    static_assert(std::is_standard_layout_v<Slot>, "a node must share its slot's address");
    return *reinterpret_cast<Slot*>(const_cast<NetworkNode*>(node));
}

namespace {

bool isVariable(std::int32_t number) { return number >= 1; }

}  // namespace

const NetworkNode* NodePool::create(const NetworkNode& value) {
    // The evaluator indexes rows by these numbers and follows these links unchecked.
    const bool valid = value.kind == NodeKind::twoVariables
                           ? isVariable(value.leftVariable) && isVariable(value.rightVariable)
                           : value.kind == NodeKind::twoNodes && value.left && value.right;
    if (!valid) throw std::invalid_argument("a network node without valid inputs");
    Slot* slot;
    if (free_.empty()) {
        slot = &slots_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
        // Must come before the slot is written, since its node was poisoned on release.
        ASAN_UNPOISON_MEMORY_REGION(&slot->node, sizeof(NetworkNode));
    }
    *slot = Slot{value, 0, true, false};
    if (value.kind == NodeKind::twoNodes) {
        // A node whose left and right are the same counts as two users, matching the two
        // decrements on release.
        ++slotOf(value.left).users;
        ++slotOf(value.right).users;
    }
    unused_.push_back(slot);
    return &slot->node;
}

void NodePool::releaseUnreachable(std::span<const NetworkNode* const> keep) {
    for (const NetworkNode* node : keep) {
        if (node) slotOf(node).kept = true;
    }
    std::vector<Slot*> stillUnused;
    std::vector<Slot*> doomed;
    auto consider = [&](Slot* slot) {
        // An entry that has gained users drops off the list here; it is considered again when its
        // last user is released.
        if (!slot->live || slot->users > 0) return;
        if (slot->kept) {
            stillUnused.push_back(slot);
            return;
        }
        slot->live = false;  // marks it once, however often it is reached
        doomed.push_back(slot);
    };
    for (Slot* slot : unused_) consider(slot);
    while (!doomed.empty()) {
        Slot* slot = doomed.back();
        doomed.pop_back();
        const NetworkNode& node = slot->node;
        if (node.kind == NodeKind::twoNodes) {
            for (const NetworkNode* input : {node.left, node.right}) {
                // If only B is built on A and neither is kept, releasing B takes A's users from 1
                // to 0, so A joins doomed in the same call.
                Slot& inputSlot = slotOf(input);
                --inputSlot.users;
                consider(&inputSlot);
            }
        }
        // Under the address sanitizer a use of a released node is caught.
        ASAN_POISON_MEMORY_REGION(&slot->node, sizeof(NetworkNode));
        free_.push_back(slot);
    }
    // The marks hold for one call; left set, they would keep these nodes at the next one too.
    for (const NetworkNode* node : keep) {
        if (node) slotOf(node).kept = false;
    }
    unused_ = std::move(stillUnused);
}

bool NodePool::isLive(const NetworkNode* node) const { return slotOf(node).live; }

}  // namespace morvale
