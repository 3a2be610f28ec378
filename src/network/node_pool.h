// The one owner of network nodes. Nodes keep their address for as long as they
// live, so every consumer refers to them by plain pointers; moving a pool moves
// ownership without moving a node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <vector>

#include "network/node.h"

namespace morvale {

class NodePool {
public:
    NodePool() = default;
    NodePool(NodePool&& other) noexcept;
    NodePool& operator=(NodePool&& other) noexcept;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() = default;

    // A new node equal to value. The inputs of a twoNodes node must live in this
    // pool. std::invalid_argument for a twoVariables node on a variable below 1, a
    // twoNodes node without both inputs, or any other kind.
    const NetworkNode* create(const NetworkNode& value);

    // Releases every node that is not in keep and not reachable from it.
    // Its cost is the number of nodes released or newly made since the last
    // call, not the size of the pool, so a long construction can call it
    // after every layer.
    void releaseUnreachable(std::span<const NetworkNode* const> keep);
    void releaseUnreachable(std::initializer_list<const NetworkNode*> keep) {
        releaseUnreachable(std::span<const NetworkNode* const>(keep.begin(), keep.size()));
    }

    // node must have been made by this pool (or by the one it was moved from).
    bool isLive(const NetworkNode* node) const;
    std::size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        NetworkNode node;        // first, so that a node's address is its slot's
        std::int32_t users = 0;  // live nodes that take this one as an input
        bool live = false;
        bool kept = false;
    };
    static Slot& slotOf(const NetworkNode* node);

    std::deque<Slot> slots_;
    std::vector<Slot*> free_;
    // Every live node without users is here (others may be too, stale).
    std::vector<Slot*> unused_;
};

}  // namespace morvale
