/*
 * Checks two ways of listing a network's nodes. The walk follows every path from the root, so a
 * node shared by two parents is visited under each, with a different number each time; the node
 * listing writes a distinct node once, under a number of its own. Small networks pin the order and
 * the exact text. Deep ones show that numbers stay exact, and that a walk can be stopped, or its
 * lines counted, where running it to the end would be hopeless.
 */
#include "analysis/transfer_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis_support.h"

namespace morvale::test {
namespace {

using Visit = std::pair<const NetworkNode*, std::string>;

// Records the visits in order. The callback stores a visit before comparing, and returning false
// ends the walk, so stopAfter = 3 yields three visits; the default lets the walk run to its end.
std::vector<Visit> walk(const NetworkNode& root, std::size_t stopAfter = SIZE_MAX) {
    std::vector<Visit> visits;
    walkTransferFunctions(root, [&](const NetworkNode& node, const NodeNumber& number) {
        visits.emplace_back(&node, number.text());
        return visits.size() < stopAfter;
    });
    return visits;
}

// Builds the expected numbers independently of the walk: the number itself, then all those under
// 2n, then those under 2n + 1. Starting from 1 with three levels gives 1, 2, 4, 5, 3, 6, 7. levels
// must be at least 1, or the recursion would miss its stop.
void preOrder(unsigned long long number, int levels, std::vector<std::string>& numbers) {
    numbers.push_back(std::to_string(number));
    if (levels == 1) return;
    preOrder(2 * number, levels - 1, numbers);
    preOrder(2 * number + 1, levels - 1, numbers);
}

TEST(TransferWalk, NodeThenLeftSubtreeThenRightOneWithASharedNodeUnderEachParent) {
    const SharedNetwork net;
    // q is an input of both a and b, so it appears as 5 and as 6: six nodes make seven visits.
    const std::vector<Visit> expected = {{net.root, "1"}, {net.a, "2"}, {net.p, "4"}, {net.q, "5"},
                                         {net.b, "3"},    {net.q, "6"}, {net.r, "7"}};
    EXPECT_EQ(walk(*net.root), expected);
    // Numbers are relative to the node the walk starts from: p is 4 below the root but 1 here.
    EXPECT_EQ(walk(*net.p), (std::vector<Visit>{{net.p, "1"}}));
}

TEST(TransferWalk, EndsAtOnceWhenTheVisitSaysSo) {
    const SharedNetwork net;
    // The full walk has seven visits, so the last round asks for a stop just where the walk ends
    // anyway.
    for (std::size_t stop = 1; stop <= 7; ++stop) EXPECT_EQ(walk(*net.root, stop).size(), stop);
}

TEST(TransferWalk, CoversTheWholeTreeOfADeepNetworkInPreOrder) {
    const DeepNetwork net(11);
    std::vector<std::string> expected;
    // Eleven levels give 2^11 - 1 = 2047 numbers.
    preOrder(1, 11, expected);
    std::vector<std::string> numbers;
    for (const Visit& visit : walk(*net.root)) numbers.push_back(visit.second);
    EXPECT_EQ(numbers, expected);
}

TEST(TransferWalk, NumbersDownAHundredLevelsAreExact) {
    const DeepNetwork net(100);
    // A full walk would take 2^100 - 1 visits, so the limit is essential. The first 100 go
    // straight down the left inputs, which puts 2^i at index i; the last two show the walk
    // climbing back to take the right inputs it had passed.
    const std::vector<Visit> visits = walk(*net.root, 102);
    EXPECT_EQ(visits[63].second, "9223372036854775808");
    EXPECT_EQ(visits[64].second, "18446744073709551616");
    EXPECT_EQ(visits[99].second, "633825300114114700748351602688");  // 2^99, first level
    EXPECT_EQ(visits[99].first->level, 1);
    EXPECT_EQ(visits[100].second, "633825300114114700748351602689");  // its right sibling
    EXPECT_EQ(visits[101].second, "316912650057057350374175801345");  // 2^98 + 1
}

TEST(TransferListing, OutputNodeBlock) {
    const SharedNetwork net;
    // Coefficients are padded to ten characters with four decimals; a longer one, such as C,
    // widens its line instead of being cut.
    EXPECT_EQ(nodeBlockText(*net.root, NodeNumber{}),
              "------------------------------------------------------\r\n"
              "   This is the output node of the Network\r\n"
              "     This node will be referred to as NODE 1\r\n"
              "                  NODE 1\r\n"
              "\r\n"
              "  Level = 3\r\n"
              "\r\n"
              " Y = A + B*n2 + C*n3 + D*n2*n2 + E*n3*n3 + F*n2*n3\r\n"
              "\r\n"
              "       A = 12345.6789\r\n"
              "       B =    -2.5000\r\n"
              "       C = 1000000000000.0000\r\n"
              "       D =     0.0000\r\n"
              "       E =    -0.0001\r\n"
              "       F =     0.1250\r\n"
              "\r\n");
    EXPECT_EQ(nodeInputsText(*net.root, NodeNumber{}),
              "n2 = NODE 2      and       n3 = NODE 3\r\n"
              "------------------------------------------------------\r\n");
}

TEST(TransferListing, InputNodeBlocks) {
    const SharedNetwork net;
    // Right from 1 is 3 and left from 3 is 6, so the node's own inputs are numbered 12 and 13.
    const NodeNumber six = NodeNumber{}.input(true).input(false);
    EXPECT_EQ(nodeBlockText(*net.q, six),
              "                  NODE 6\r\n"
              "  LEFT  child of NODE 3\r\n"
              "  Level = 1\r\n"
              "\r\n"
              "(NODE 6) = A + B*n12 + C*n13 + D*n12*n12 + E*n13*n13 + F*n12*n13\r\n"
              "\r\n"
              "       A =    -1.0000\r\n"
              "       B =     0.5000\r\n"
              "       C =     0.0000\r\n"
              "       D =     0.0000\r\n"
              "       E =     0.0000\r\n"
              "       F =     0.0000\r\n"
              "\r\n");
    // In this listing the formula of a first-level node also speaks of n12 and n13; these lines
    // tie the two names to variables.
    EXPECT_EQ(nodeInputsText(*net.q, six),
              "n12 = The X variable  X[1]\r\n"
              "n13 = The X variable  X[3]\r\n"
              "------------------------------------------------------\r\n");
    const NodeNumber three = NodeNumber{}.input(true);
    const std::string rightChild = "                  NODE 3\r\n  RIGHT child of NODE 1\r\n";
    EXPECT_EQ(nodeBlockText(*net.b, three).substr(0, rightChild.size()), rightChild);
    EXPECT_EQ(nodeInputsText(*net.b, three),
              "n6 = NODE 6      and       n7 = NODE 7\r\n"
              "------------------------------------------------------\r\n");
}

// A network read from JSON may read variables beyond 16 bits.
TEST(TransferListing, NamesEveryVariableNumber) {
    // 40000 is above 32767, the largest signed 16-bit value, so a narrowing to that type would
    // change the printed number.
    const NetworkNode node{.leftVariable = 2, .rightVariable = 40000};
    EXPECT_EQ(nodeInputsText(node, NodeNumber{}.input(false)),
              "n4 = The X variable  X[2]\r\n"
              "n5 = The X variable  X[40000]\r\n"
              "------------------------------------------------------\r\n");
}

TEST(TransferListing, WholeListingIsTheHeaderAndEveryNodeInWalkOrder) {
    const SharedNetwork net;
    std::string listing;
    writeTransferListing(*net.root, [&](std::string_view text) { listing += text; });
    std::string expected = "\r\n\n           The Neural Network:\r\n\r\n";
    walkTransferFunctions(*net.root, [&](const NetworkNode& node, const NodeNumber& number) {
        // The expected text is put together from the same two functions the tests above pin, so
        // this comparison is about the header, the order and completeness.
        expected += nodeBlockText(node, number) + nodeInputsText(node, number);
        return true;
    });
    EXPECT_EQ(listing, expected);
    // A fixed string that does not depend on those functions: q as the right input of node 2 is 5,
    // and its first input is 10.
    EXPECT_NE(listing.find("(NODE 5) = A + B*n10"), std::string::npos);
}

// Collects the numbers from the heading lines, in listing order. The run of spaces in the search
// text keeps out other mentions, such as "child of NODE 3" or "(NODE 5)"; the number runs up to
// the carriage return.
std::vector<std::string> headings(const std::string& listing) {
    std::vector<std::string> found;
    const std::string heading = "                  NODE ";
    for (std::size_t at = listing.find(heading); at != std::string::npos; at = listing.find(heading, at + 1)) {
        found.push_back(listing.substr(at + heading.size(), listing.find('\r', at) - at - heading.size()));
    }
    return found;
}

TEST(NodeListing, EveryDistinctNodeOnceWithItsInputsByNumber) {
    const SharedNetwork net;  // q is an input of both a and b
    std::string listing;
    writeNodeListing(*net.root, [&](std::string_view text) { listing += text; });
    // Six distinct nodes get 1 to 6 without gaps, going down level by level. q is 5 for both
    // parents, so b reads 5 and 6 where the walk would say 6 and 7.
    EXPECT_EQ(headings(listing), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(listing.substr(0, transferListingHeader().size()), transferListingHeader());
    // First-level formulas name their variables directly here, as in X[1], not through an input
    // number.
    for (const char* text : {" Y = A + B*n2 + C*n3 + D*n2*n2 + E*n3*n3 + F*n2*n3\r\n",
                             "(NODE 2) = A + B*n4 + C*n5 + D*n4*n4", "n4 = NODE 4      and       n5 = NODE 5\r\n",
                             "(NODE 3) = A + B*n5 + C*n6 + D*n5*n5", "n5 = NODE 5      and       n6 = NODE 6\r\n",
                             "(NODE 5) = A + B*X[1] + C*X[3] + D*X[1]*X[1] + E*X[3]*X[3] + F*X[1]*X[3]\r\n"}) {
        EXPECT_NE(listing.find(text), std::string::npos) << text;
    }
}

// Without shared nodes both listings number the nodes alike.
TEST(NodeListing, ATreeIsNumberedAsTheWalkNumbersIt) {
    NodePool pool;
    std::vector<const NetworkNode*> level;
    for (int v = 1; v <= 8; ++v) level.push_back(pool.create(variableNode(v, v + 1, {1, 0, 0, 0, 0, 0})));
    while (level.size() > 1) {
        std::vector<const NetworkNode*> above;
        // Eight nodes halve to 4, 2 and 1, so the level's size is even in each round and i + 1
        // stays in range; 15 nodes result.
        for (std::size_t i = 0; i < level.size(); i += 2)
            above.push_back(pool.create(joinNode(level[i], level[i + 1], {0, 1, 1, 0, 0, 0})));
        level = above;
    }
    std::string nodes, paths;
    writeNodeListing(*level.front(), [&](std::string_view text) { nodes += text; });
    writeTransferListing(*level.front(), [&](std::string_view text) { paths += text; });
    std::vector<std::string> walked = headings(paths);
    // The walk goes depth first (1, 2, 4, 8, 9, 5, ...) while the node listing ascends, so the
    // walk's numbers are sorted first. They are compared as integers because as text "10" would
    // come before "2".
    std::ranges::sort(walked, [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    EXPECT_EQ(headings(nodes), walked);
    EXPECT_NE(nodes.find("(NODE 6) = A + B*n12 + C*n13"), std::string::npos);
}

// The walk's length, counted without walking: exact for a small network, and
// for one of 70 shared levels (2^69 paths to a first-level node) at once and
// saturated, while the node listing has its 139 nodes.
TEST(NodeListing, ThePathListingIsCountedWithoutWritingIt) {
    const SharedNetwork net;
    std::string listing;
    writeTransferListing(*net.root, [&](std::string_view text) { listing += text; });
    // Lines are counted by line feeds, so the bare one in the header counts too.
    EXPECT_EQ(transferListingLines(*net.root), static_cast<std::uint64_t>(std::ranges::count(listing, '\n')));

    const DeepNetwork deep(70);
    // The walk would make 2^70 - 1 visits of several lines each, more than 64 bits can count, so
    // the result must stop at the maximum and not wrap round.
    EXPECT_EQ(transferListingLines(*deep.root), UINT64_MAX);
    std::string nodes;
    writeNodeListing(*deep.root, [&](std::string_view text) { nodes += text; });
    EXPECT_EQ(headings(nodes).size(), 139u);
}

}  // namespace
}  // namespace morvale::test
