#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <vector>

#include "analysis/graph_fixtures.h"
#include "analysis/graph_network.h"
#include "menus/commands.h"
#include "network/level_lists.h"
#include "platform/graphics_adapter.h"
#include "support/harness.h"
#include "support/picture.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

using namespace keys;

// Four levels over three variables, with shared nodes and nodes of equal inputs:
//   level 1: A(1,2) B(2,3) C(1,3) D(1,2)   level 2: P(A,B) Q(D,C) R(A,B)
//   level 3: S(P,Q) T(R,Q)                  level 4: the root (S,T)
// The walk meets level 1 as A B D C and level 2 as P Q R.
struct EqualInputsNetwork {
    NodePool pool;
    const NetworkNode *a, *b, *c, *d, *p, *q, *r, *s, *t, *root;
    EqualInputsNetwork() {
        a = pool.create(variableNode(1, 2, {1, 0, 0, 0, 0, 0}));
        b = pool.create(variableNode(2, 3, {2, 0, 0, 0, 0, 0}));
        c = pool.create(variableNode(1, 3, {3, 0, 0, 0, 0, 0}));
        d = pool.create(variableNode(1, 2, {4, 0, 0, 0, 0, 0}));
        p = pool.create(joinNode(a, b, {1, 0, 0, 0, 0, 0}));
        q = pool.create(joinNode(d, c, {2, 0, 0, 0, 0, 0}));
        r = pool.create(joinNode(a, b, {3, 0, 0, 0, 0, 0}));
        s = pool.create(joinNode(p, q, {1, 0, 0, 0, 0, 0}));
        t = pool.create(joinNode(r, q, {2, 0, 0, 0, 0, 0}));
        root = pool.create(joinNode(s, t, {0, 1, 1, 0, 0, 0}));
    }
};

// The slots of a level's nodes, in the order the walk from the root meets them.
std::vector<int> slots(const NetworkNode& root, int level) {
    const LevelLists levels = collectLevels(root);
    std::vector<LevelEntry> entries;
    for (const NetworkNode* node : levels[std::size_t(level - 1)]) entries.push_back({node, 0});
    assignSlots(entries);
    std::vector<int> result;
    for (const LevelEntry& entry : entries) result.push_back(entry.slot);
    return result;
}

TEST(DrawingLevels, NodesWithTheSameInputsShareASlot) {
    const EqualInputsNetwork net;
    using Nodes = std::vector<const NetworkNode*>;
    const LevelLists levels = collectLevels(*net.root);
    EXPECT_EQ(levels[0], (Nodes{net.a, net.b, net.d, net.c}));
    EXPECT_EQ(levels[1], (Nodes{net.p, net.q, net.r}));
    EXPECT_EQ(slots(*net.root, 1), (std::vector<int>{1, 2, 1, 3}));
    EXPECT_EQ(slots(*net.root, 2), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(slots(*net.root, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(slots(*net.root, 4), (std::vector<int>{1}));
}

// Two nodes a level, each on both nodes below: 2^40 paths from the root, 80 nodes.
TEST(DrawingLevels, FortyLevelsAreWalkedOnceAndDrawAtOnce) {
    NodePool pool;
    const NetworkNode* x = pool.create(variableNode(1, 2, {}));
    const NetworkNode* y = pool.create(variableNode(2, 3, {}));
    for (int level = 2; level <= 40; ++level) {
        const NetworkNode* nx = pool.create(joinNode(x, y, {}));
        y = pool.create(joinNode(y, x, {}));
        x = nx;
    }
    for (int level = 1; level <= 40; ++level) {
        EXPECT_EQ(slots(*x, level), (level == 40 ? std::vector<int>{1} : std::vector<int>{1, 2})) << level;
    }
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    drawNetwork(picture, *x, 3);
    EXPECT_GT(countPixels(picture, lightBlue), 1000);
}

TEST(NetworkColours, FollowTheLargestColour) {
    const struct {
        int largest;
        std::array<int, 6> roles;  // labels, lines, boxes, circles, frame, title
    } cases[] = {{1, {1, 1, 1, 1, 1, 0}},
                 {2, {1, 2, 3, 1, 1, 0}},
                 {14, {1, 2, 3, 1, 1, 0}},
                 {15, {14, 9, 10, 15, 7, 1}},
                 {0, {14, 9, 10, 15, 7, 1}}};
    for (const auto& c : cases) {
        const NetworkColours r = networkColours(c.largest);
        EXPECT_EQ((std::array{r.labels, r.lines, r.boxes, r.circles, r.frame, r.title}), c.roles) << c.largest;
    }
}

// columnStep 639 div 6 = 106; rows: variables 479 div 4 = 119, level 1 479 div 4 (three
// slots) = 119, levels 2 and 3 479 div 3 = 159, the output 479 div 2 = 239.
TEST(NetworkDrawing, PutsVariablesNodesAndLinesWhereTheLayoutSays) {
    const EqualInputsNetwork net;
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    drawNetwork(picture, *net.root, 3);
    EXPECT_EQ(picture.at(4, 240), 7);  // the frame
    EXPECT_EQ(picture.at(179, 0), 7);  // the title bar
    for (int v = 1; v <= 3; ++v) {     // variable boxes (98, y-4)-(106, y+4) and their numbers
        const int y = 119 * v;
        EXPECT_EQ(picture.at(98, y - 4), lightGreen);
        EXPECT_EQ(picture.at(98, y + 4), lightGreen);
        EXPECT_EQ(picture.at(102, y - 4), lightGreen);
        EXPECT_EQ(picture.at(102, y), 0);
        expectText(picture, 84, y - 3, std::to_string(v), yellow, 0);  // centred at (88, y + 1)
    }
    // Level 1 at x 212: A and D share slot 1 (y 119), B at 238, C at 357.
    EXPECT_EQ(picture.at(216, 119), white);
    EXPECT_EQ(picture.at(212, 115), white);
    EXPECT_EQ(picture.at(212, 123), white);
    EXPECT_EQ(picture.at(216, 238), white);
    EXPECT_EQ(picture.at(216, 357), white);
    EXPECT_EQ(picture.at(150, 119), lightBlue);  // A to variable 1, level with it
    EXPECT_EQ(picture.at(216, 190), 0);          // no fourth slot
    // Level 2 at x 318: P and R at 159, Q at 318 (their right sides lie under the lines from level 3).
    EXPECT_EQ(picture.at(314, 159), white);
    EXPECT_EQ(picture.at(314, 318), white);
    EXPECT_EQ(picture.at(318, 314), white);
    EXPECT_EQ(picture.at(266, 198), lightBlue);  // P to B (212, 238)
    EXPECT_EQ(picture.at(265, 219), lightBlue);  // Q to D, which sits in A's place (212, 119)
    // Level 3 at x 424: S at 159, T at 318; S to P is level.
    EXPECT_EQ(picture.at(428, 159), white);
    EXPECT_EQ(picture.at(370, 159), lightBlue);
    EXPECT_EQ(picture.at(428, 318), white);
    EXPECT_EQ(picture.at(370, 318), lightBlue);  // T to Q
    // The output box (530, 235)-(538, 243) with "Y" centred at (546, 240).
    EXPECT_EQ(picture.at(530, 235), lightGreen);
    EXPECT_EQ(picture.at(538, 243), lightGreen);
    EXPECT_EQ(picture.at(534, 243), lightGreen);
    expectText(picture, 542, 236, "Y", yellow, 0);
    EXPECT_EQ(picture.at(424 + 53, 159 + 40), lightBlue);  // root to S, half way
}

TEST(NetworkDrawing, AOneLevelNetworkIsItsVariablesAndTheOutputBox) {
    Network network;
    const NetworkNode* root = installPassThrough(network);
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    drawNetwork(picture, *root, 2);
    // columnStep 213, variable rows 159 and 318, the output at (426, 239).
    EXPECT_EQ(picture.at(426, 235), lightGreen);
    EXPECT_EQ(picture.at(434, 243), lightGreen);
    expectText(picture, 438, 236, "Y", yellow, 0);
    EXPECT_EQ(countPixels(picture, white), 0);   // no circles
    EXPECT_EQ(picture.at(213, 159), lightBlue);  // the lines end at the boxes' right edges
    EXPECT_EQ(picture.at(213, 318), lightBlue);
    EXPECT_EQ(picture.at(212, 159), 0);
}

TEST(NetworkDrawing, OnASmallScreenTheFrameAndTitleVanish) {
    const EqualInputsNetwork net;
    Framebuffer picture = blankFramebuffer(smallGraphicsMode);
    drawNetwork(picture, *net.root, 24);
    EXPECT_EQ(picture.at(4, 100), 0);
    EXPECT_EQ(picture.at(179, 0), 0);
    EXPECT_EQ(picture.at(300, 5), 0);
    // 24 variables on 200 rows: 7 rows apart, so the 9-row boxes touch and overlap.
    for (int y = 3; y <= 172; ++y) ASSERT_EQ(picture.at(98, y), 1) << y;
    EXPECT_EQ(picture.at(98, 2), 0);
}

// A full binary tree over leafCount first-level nodes, each on a pair of
// variables of its own, as a network read from JSON may be.
struct FullTree {
    std::deque<NetworkNode> nodes;
    const NetworkNode* root = nullptr;
    FullTree(int leafCount, int variableCount) {
        std::vector<const NetworkNode*> level;
        for (int left = 1; left < variableCount && std::ssize(level) < leafCount; ++left) {
            for (int right = left + 1; right <= variableCount && std::ssize(level) < leafCount; ++right) {
                level.push_back(&nodes.emplace_back(variableNode(left, right, {1, 0, 0, 0, 0, 0})));
            }
        }
        while (level.size() > 1) {
            std::vector<const NetworkNode*> above;
            for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
                above.push_back(&nodes.emplace_back(joinNode(level[i], level[i + 1], {0, 1, 1, 0, 0, 0})));
            }
            level = std::move(above);
        }
        root = level.front();
    }
};

struct RowsCase {
    const char* name;
    int variableCount;
    int leafCount;
    bool fits;
};

class NetworkDrawingRows : public testing::TestWithParam<RowsCase> {};

// On 480 rows each of up to 478 variables or places of a level gets a row step of at least 1.
TEST_P(NetworkDrawingRows, SaySoWhenTheyOutnumberThePicture) {
    const RowsCase& c = GetParam();
    const FullTree tree(c.leafCount, c.variableCount);
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    EXPECT_EQ(drawNetwork(picture, *tree.root, c.variableCount), c.fits);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BeyondTheMenus, NetworkDrawingRows,
    testing::Values(RowsCase{"478 variables", 478, 2, true}, RowsCase{"479 variables", 479, 2, false},
                    RowsCase{"256 nodes in the first level", 33, 256, true},
                    RowsCase{"512 nodes in the first level", 33, 512, false}),
    NamedBySentence{});
// clang-format on

// Refused before anything is drawn: neither a label for each of 2^31 - 1
// variables nor a comparison of each pair of 2^17 nodes of a level.
TEST(NetworkDrawingRows, TooManyPlacesAreRefusedAtOnceWithNothingDrawn) {
    const Framebuffer blank = blankFramebuffer(standardGraphicsMode);
    const EqualInputsNetwork net;
    Framebuffer picture = blank;
    EXPECT_FALSE(drawNetwork(picture, *net.root, std::numeric_limits<int>::max()));
    EXPECT_TRUE(picture.pixels == blank.pixels);

    // 2^18 first-level nodes on the same two variables share one slot; the
    // 2^17 of the level above each have inputs of their own.
    std::deque<NetworkNode> nodes;
    std::vector<const NetworkNode*> level(1 << 18);
    for (auto& node : level) node = &nodes.emplace_back(variableNode(1, 2, {1, 0, 0, 0, 0, 0}));
    while (level.size() > 1) {
        std::vector<const NetworkNode*> above;
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            above.push_back(&nodes.emplace_back(joinNode(level[i], level[i + 1], {0, 1, 1, 0, 0, 0})));
        }
        level = std::move(above);
    }
    EXPECT_FALSE(drawNetwork(picture, *level.front(), 3));
    EXPECT_TRUE(picture.pixels == blank.pixels);
}

TEST(GraphNetwork, WarnsOnASmallScreenBeforeTheDrawing) {
    Harness h;
    const EqualInputsNetwork net;
    h.ws->network.root = net.root;
    h.ws->data.variableCount = 3;  // as a network file gives it, without a data set
    h.pc.graphics.detectedMode = smallGraphicsMode;
    h.press({ch('x'), ch('y')});
    ASSERT_TRUE(h.run([](Workspace& ws) { runGraphNetwork(ws); }));
    ASSERT_EQ(h.waits().size(), 2u);
    const ScreenShot& warning = h.wait(0);
    EXPECT_FALSE(warning.graphicsShown);
    EXPECT_EQ(warning.row(2).substr(1, 78), std::string(78, ' '));
    EXPECT_EQ(warning.text(2, 3, 66), "Complicated networks may be distorted using detected graphics card");
    EXPECT_EQ(warning.text(28, 24, 25), "Press any key to continue");
    const ScreenShot& drawing = h.wait(1);
    ASSERT_TRUE(drawing.graphicsShown);
    Framebuffer expected = blankFramebuffer(smallGraphicsMode);
    drawNetwork(expected, *net.root, 3);
    EXPECT_TRUE(drawing.picture.pixels == expected.pixels);
    EXPECT_FALSE(h.pc.graphicsShown);
}

}  // namespace
}  // namespace morvale::test
