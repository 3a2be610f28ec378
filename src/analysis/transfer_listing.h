// Transfer Functions without a screen: the walk over the network's nodes and
// the listing text it echoes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/node_number.h"
#include "network/node.h"

namespace morvale {

// Visits root, then the whole subtree of its left input, then that of its
// right input, each node with its number; a node shared by several parents is
// visited under each of them. Ends at once when visit returns false.
// Iterative, as a network may be thousands of levels deep.
void walkTransferFunctions(const NetworkNode& root,
                           const std::function<bool(const NetworkNode&, const NodeNumber&)>& visit);

// What the listing starts with.
std::string transferListingHeader();

// The echo of one node up to its pause: its name, parent and level, its
// polynomial and its six coefficients.
std::string nodeBlockText(const NetworkNode& node, const NodeNumber& number);

// The echo of one node after its pause: what its two inputs are, then a rule.
std::string nodeInputsText(const NetworkNode& node, const NodeNumber& number);

// The whole listing of the network, as the echo has it when no page is left
// with Esc, handed to write piece by piece. Its length doubles with every level.
void writeTransferListing(const NetworkNode& root, const std::function<void(std::string_view)>& write);

// The lines of writeTransferListing's listing, counted from the number of
// paths to each node without writing it; UINT64_MAX when there are more.
std::uint64_t transferListingLines(const NetworkNode& root);

// The longest listing of every path the command line writes (a few tens of MB).
constexpr std::uint64_t maxPathListingLines = 1'000'000;

// The listing of every distinct node once, from the output node down, the
// nodes numbered in that order from 1 (for a network without shared nodes,
// the numbers of the walk). A node's inputs are named by their numbers, or
// as X[v], so that the listing grows with the nodes, not with the paths.
void writeNodeListing(const NetworkNode& root, const std::function<void(std::string_view)>& write);

}  // namespace morvale
