/*
 * Checks the numbering of nodes by their path from the output node, which is 1: a step to an input
 * turns n into 2n on the left and 2n + 1 on the right, and a step to the parent halves it again.
 * Paths are replayed step by step and compared as decimal text, since the longer ones exceed the
 * built-in integers.
 */
#include "analysis/node_number.h"

#include <gtest/gtest.h>

#include <string>

namespace morvale {
namespace {

// The number reached from the output node by a path of inputs, false for left.
NodeNumber along(std::initializer_list<bool> path) {
    NodeNumber number;
    for (bool right : path) number.toInput(right);
    return number;
}

NodeNumber leftSpine(int steps) {
    NodeNumber number;
    for (int i = 0; i < steps; ++i) number.toInput(false);
    return number;
}

TEST(NodeNumber, InputsAreTwiceTheParentAndOneMore) {
    const NodeNumber root;
    EXPECT_TRUE(root.isOutputNode());
    EXPECT_EQ(root.text(), "1");
    EXPECT_EQ(root.input(false).text(), "2");
    EXPECT_EQ(root.input(true).text(), "3");
    // Right, left, right runs 1, 3, 6, 13; left inputs are the even numbers, and the parent of 13
    // is 6.
    EXPECT_EQ(along({true, false, true}).text(), "13");
    EXPECT_TRUE(along({true, false}).isLeftInput());
    EXPECT_FALSE(along({false, true}).isLeftInput());
    EXPECT_FALSE(along({false}).isOutputNode());
    EXPECT_EQ(along({true, false, true}).parent().text(), "6");
    EXPECT_TRUE(along({true}).parent().isOutputNode());
}

// Numbers beyond 32 and 64 bits stay exact, with the zeros inside them.
TEST(NodeNumber, StaysExactPastEveryWordSize) {
    // 63 left steps reach 2^63. One more to the right gives 2^64 + 1, and a right step in front as
    // well gives 3 * 2^64 + 1.
    const std::string lefts63(63, 'L');
    const struct {
        std::string path;  // L for a left input, R for a right one
        const char* text;
    } cases[] = {
        {std::string(30, 'L'), "1073741824"},
        {std::string(31, 'L'), "2147483648"},
        {std::string(31, 'R'), "4294967295"},
        {std::string(32, 'L'), "4294967296"},
        {std::string(63, 'R'), "18446744073709551615"},
        {std::string(64, 'L'), "18446744073709551616"},
        {lefts63 + "R", "18446744073709551617"},
        {"R" + lefts63 + "R", "55340232221128654849"},
        {std::string(100, 'L'), "1267650600228229401496703205376"},
        {std::string(199, 'L'), "803469022129495137770981046170581301261101496891396417650688"},
    };
    for (const auto& c : cases) {
        NodeNumber number;
        for (char step : c.path) number.toInput(step == 'R');
        EXPECT_EQ(number.text(), c.text) << c.path;
        EXPECT_EQ(number.isLeftInput(), c.path.back() == 'L') << c.path;
    }
}

TEST(NodeNumber, ClimbsBackToTheOutputNode) {
    NodeNumber number = leftSpine(150);
    number.toInput(true);
    // The number is 2^151 + 1 here; halving must drop the final 1 to return to 2^150.
    number.toParent();
    EXPECT_EQ(number.text(), leftSpine(150).text());
    for (int i = 0; i < 150; ++i) number.toParent();
    EXPECT_TRUE(number.isOutputNode());
}

}  // namespace
}  // namespace morvale
