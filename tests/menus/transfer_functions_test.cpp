/*
 * Runs the command that lists a network's transfer functions page by page, and checks the pages,
 * the echo to printer or file, and the keys that move through them. A test gives the workspace a
 * network, queues one key for each expected wait, runs the command and then reads the recorded
 * screens by index. The walk goes from a node to its left input and then its right, numbering the
 * inputs of node n as 2n and 2n + 1, so a shared node gets a page and a number under each parent.
 */
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis_support.h"
#include "menus/commands.h"
#include "support/fixture_data.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// The window (7, 3)-(73, 22).
constexpr WindowInterior listing{7, 3};

// Reads just as many cells as the expected text has, so whatever follows it in the row goes
// unchecked; leading blanks in the text do count.
void expectAt(const ScreenShot& s, int x, int y, std::string_view expected) {
    EXPECT_EQ(listing.text(s, x, y, static_cast<int>(expected.size())), expected) << "at (" << x << ", " << y << ")";
}

// The pool moves into the workspace because the nodes that root points to must outlive the local
// net.
void giveSharedNetwork(Workspace& ws) {
    SharedNetwork net;
    giveNetwork(ws, std::move(net.pool), net.root);
}

void giveDeepNetwork(Workspace& ws, int levels) {
    DeepNetwork net(levels);
    giveNetwork(ws, std::move(net.pool), net.root);
}

// The number field is the four cells after "Node ", columns 27 to 30: node 1 reads as three blanks
// and a 1, and a longer number shows its first four digits.
std::string pageNumber(const ScreenShot& s) { return listing.text(s, 27, 4, 4); }

TEST(TransferFunctions, RefusedWithoutANetwork) {
    Harness h;
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runTransferFunctions));
    ASSERT_EQ(h.waits().size(), 1u);
    EXPECT_EQ(h.wait(0).text(16, 17, 48), "The Neural Network has not been constructed yet!");
    EXPECT_EQ(h.wait(0).attr(16, 17), 0x4F);
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
}

TEST(TransferFunctions, OneLevelNetworkIsOnePage) {
    Harness h;
    NodePool pool;
    // The coefficients are A to F in order. D and F are too small for four decimals: 1e-5 shows as
    // 0.0000, while -0.00004 keeps its sign and shows as -0.0000.
    const NetworkNode* root = pool.create(variableNode(2, 5, {1.5, -2.25, 0, 1e-5, 100, -0.00004}));
    giveNetwork(*h.ws, std::move(pool), root);  // no data: a network read from a file
    h.ws->report.echoToPrinter = true;
    h.press(keys::ch('x'));
    ASSERT_TRUE(h.run(runTransferFunctions));
    ASSERT_EQ(h.waits().size(), 1u);
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.text(30, 3, 20), " The Neural Network ");
    expectAt(s, 10, 2, "This network has been constructed with 1 level(s).");
    EXPECT_EQ(listing.attr(s, 10, 2), 0x0E);
    expectAt(s, 22, 4, "Node    1   Level    1");
    EXPECT_EQ(listing.attr(s, 22, 4), 0x02);
    // The number field ends at column 30, so column 31 is back to the window's own colour; the
    // level field starts at column 40.
    EXPECT_EQ(listing.attr(s, 27, 4), 0x1F);
    EXPECT_EQ(listing.attr(s, 30, 4), 0x1F);
    EXPECT_EQ(listing.attr(s, 31, 4), 0x0E);
    EXPECT_EQ(listing.attr(s, 40, 4), 0x1F);
    expectAt(s, 14, 6, "This is the output node of the Network.");
    expectAt(s, 22, 8, "Y =");
    const std::string_view lines[] = {"Y =        1.5000",           "  +       -2.2500 * n2",
                                      "  +        0.0000 * n3",      "  +        0.0000 * n2 * n2",
                                      "  +      100.0000 * n3 * n3", "  +       -0.0000 * n2 * n3"};
    // A coefficient takes 13 cells, columns 26 to 38, and column 39 is the gap before the asterisk
    // at column 40.
    for (int i = 0; i < 6; ++i) {
        expectAt(s, 22, 8 + i, lines[i]);
        EXPECT_EQ(listing.attr(s, 26, 8 + i), 0x1F);
        EXPECT_EQ(listing.attr(s, 38, 8 + i), 0x1F);
        EXPECT_EQ(listing.attr(s, 39, 8 + i), 0x0E);  // the window as it was cleared, yellow on black
    }
    EXPECT_EQ(listing.attr(s, 24, 9), 0x02);
    EXPECT_EQ(listing.attr(s, 40, 9), 0x02);
    // Node 1 has the inputs 2 and 3, so its variables are called n2 and n3 whatever their own
    // indexes are, here X[2] and X[5].
    expectAt(s, 16, 16, "Where n2 is the X variable  X[2]");
    expectAt(s, 16, 17, "  and n3 is the X variable  X[5]");
    EXPECT_EQ(listing.attr(s, 16, 16), 0x02);
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
    EXPECT_EQ(h.screen().console.cursorShape, CursorShape::hidden);
    EXPECT_EQ(h.ws->answerKey, 'x');
    EXPECT_EQ(h.printed,
              "\r\n\n           The Neural Network:\r\n\r\n"
              "------------------------------------------------------\r\n"
              "   This is the output node of the Network\r\n"
              "     This node will be referred to as NODE 1\r\n"
              "                  NODE 1\r\n"
              "\r\n"
              "  Level = 1\r\n"
              "\r\n"
              " Y = A + B*n2 + C*n3 + D*n2*n2 + E*n3*n3 + F*n2*n3\r\n"
              "\r\n"
              "       A =     1.5000\r\n"
              "       B =    -2.2500\r\n"
              "       C =     0.0000\r\n"
              "       D =     0.0000\r\n"
              "       E =   100.0000\r\n"
              "       F =    -0.0000\r\n"
              "\r\n"
              "n2 = The X variable  X[2]\r\n"
              "n3 = The X variable  X[5]\r\n"
              "------------------------------------------------------\r\n");
}

// Three levels give 1 + 2 + 4 = 7 pages, so seven keys are queued. Function keys, letters and a
// blank all move on to the next page as Enter does.
TEST(TransferFunctions, PagesInWalkOrderWithTheirParentsAndInputs) {
    Harness h;
    giveSharedNetwork(*h.ws);
    h.press({keys::enter, keys::f(1), keys::ch(' '), keys::enter, keys::ch('q'), keys::enter, keys::down});
    ASSERT_TRUE(h.run(runTransferFunctions));
    ASSERT_EQ(h.waits().size(), 7u);
    const char* numbers[] = {"   1", "   2", "   4", "   5", "   3", "   6", "   7"};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(pageNumber(h.wait(i)), numbers[i]) << i;
    EXPECT_EQ(h.ws->answerKey, 80);  // the second code of Down

    const ScreenShot& node2 = h.wait(1);
    // The line with the number of levels belongs to the first page alone.
    EXPECT_FALSE(node2.contains("This network has been constructed"));
    expectAt(node2, 34, 4, "Level    2");
    expectAt(node2, 20, 6, "Left child of node     1");
    EXPECT_EQ(listing.attr(node2, 20, 6), 0x02);
    EXPECT_EQ(listing.attr(node2, 40, 6), 0x1F);
    expectAt(node2, 14, 8, "Node    2 =        0.2500");
    EXPECT_EQ(listing.attr(node2, 19, 8), 0x02);
    expectAt(node2, 40, 9, "* n4");
    expectAt(node2, 40, 13, "* n4 * n5");
    expectAt(node2, 24, 16, "Where n4 = Node 4");
    expectAt(node2, 24, 17, "  and n5 = Node 5");

    const ScreenShot& node5 = h.wait(3);
    expectAt(node5, 20, 6, "Right child of node    2");
    // Row 11 is the D term, the square of the left input: node 5 has the inputs 10 and 11.
    expectAt(node5, 40, 11, "* n10 * n10");
    expectAt(node5, 16, 16, "Where n10 is the X variable  X[1]");
    expectAt(node5, 16, 17, "  and n11 is the X variable  X[3]");
    // The shared node again, under its second parent.
    expectAt(h.wait(5), 16, 16, "Where n12 is the X variable  X[1]");
    expectAt(h.wait(5), 20, 6, "Left child of node     3");
}

TEST(TransferFunctions, WideCoefficientWidensItsField) {
    Harness h;
    giveSharedNetwork(*h.ws);
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runTransferFunctions));
    // This value needs 18 cells, five more than the field has, and is shown whole; the row above
    // it keeps the usual 13 cells.
    expectAt(h.wait(0), 26, 10, "1000000000000.0000");
    expectAt(h.wait(0), 26, 9, "      -2.5000");
}

TEST(TransferFunctions, EscEndsTheWalkAndTheEchoWithThatNodesCoefficients) {
    Harness h;
    NodePool pool;
    const NetworkNode* left = pool.create(variableNode(1, 2, {1, 0, 0, 0, 0, 0}));
    const NetworkNode* right = pool.create(variableNode(2, 3, {2, 0, 0, 0, 0, 0}));
    giveNetwork(*h.ws, std::move(pool), pool.create(joinNode(left, right, {3, 0, 0, 0, 0, 0})));
    h.ws->report.echoToPrinter = true;
    // Enter passes node 1 and Esc ends the walk on node 2, so node 3 gets no page.
    h.press({keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runTransferFunctions));
    EXPECT_EQ(h.waits().size(), 2u);
    EXPECT_EQ(h.ws->answerKey, 27);
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
    // The echo of a node stops after its coefficients until the key is known. After Esc the lines
    // naming the inputs and the closing rule are left out.
    const std::string ending = "       F =     0.0000\r\n\r\n";
    ASSERT_GE(h.printed.size(), ending.size());
    EXPECT_EQ(h.printed.substr(h.printed.size() - ending.size()), ending);
    // Node 1 was passed with Enter, so its inputs are in the echo.
    EXPECT_NE(h.printed.find("n2 = NODE 2      and       n3 = NODE 3\r\n"), std::string::npos);
    EXPECT_NE(h.printed.find("                  NODE 2\r\n"), std::string::npos);
    EXPECT_EQ(h.printed.find("n4 = The X variable"), std::string::npos);
    // "NODE 3" alone would be found in node 1's line of inputs, so the search includes the start
    // of the line that follows a heading.
    EXPECT_EQ(h.printed.find("NODE 3\r\n  RIGHT"), std::string::npos);
}

TEST(TransferFunctions, AListingFileThatFailsIsReportedOnceAndTheWalkGoesOn) {
    Harness h;
    giveSharedNetwork(*h.ws);
    // On Linux /dev/full can be opened, but writing to it fails for lack of space.
    h.ws->report.outputFileName = "/dev/full";
    h.ws->report.outputFile.reset(std::fopen("/dev/full", "wb"));
    // The first Enter answers the error box, the second passes node 1, and Esc ends the walk on
    // node 2.
    h.press({keys::enter, keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runTransferFunctions));
    ASSERT_EQ(h.waits().size(), 3u);
    EXPECT_TRUE(h.wait(0).contains("Cannot write the output file!"));
    EXPECT_EQ(pageNumber(h.wait(1)), "   1");
    EXPECT_EQ(pageNumber(h.wait(2)), "   2");
    // The echo to the file is switched off after the failure, which is why the second page brings
    // no second box.
    EXPECT_FALSE(h.ws->report.echoToFile());
}

// Thirty-five levels down the left inputs: numbers past 32 bits, whole in the
// texts and the echo, cut to four characters in the small fields, and no
// text runs on into the next row.
TEST(TransferFunctions, DeepNumbersStayExact) {
    Harness h;
    giveDeepNetwork(*h.ws, 40);
    h.ws->report.echoToPrinter = true;
    // Each Enter goes down one left input and doubles the number: 1, 2, 4 and so on. The 35th page
    // is node 2^34, and its level is 40 - 34 = 6.
    for (int i = 0; i < 34; ++i) h.press(keys::enter);
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runTransferFunctions));
    ASSERT_EQ(h.waits().size(), 35u);
    const ScreenShot& s = h.waits().back();  // node 2^34 = 17179869184, on level 6
    expectAt(s, 22, 4, "Node 1717   Level    6");
    expectAt(s, 20, 6, "Left child of node  8589");
    expectAt(s, 14, 8, "Node 1717");
    expectAt(s, 40, 9, "* n34359738368");
    expectAt(s, 40, 11, "* n34359738368 * n34359738");  // cut at the window's edge
    // The row above reaches the last interior column, 65. Text running past it would show up at
    // the start of this row.
    EXPECT_EQ(listing.text(s, 1, 12, 20), std::string(20, ' '));
    expectAt(s, 24, 16, "Where n34359738368 = Node 34359738368");
    EXPECT_NE(h.printed.find("                  NODE 17179869184\r\n  LEFT  child of NODE 8589934592\r\n"),
              std::string::npos);
    EXPECT_NE(h.printed.find("(NODE 17179869184) = A + B*n34359738368 + C*n34359738369 + "), std::string::npos);
}

// Esc must end the command before it follows any input: the paths through a network can double
// with every level, so walking them all is out of the question here.
TEST(TransferFunctions, EscOnTheFirstPageOfADeepNetworkEndsAtOnce) {
    Harness h;
    giveDeepNetwork(*h.ws, 200);
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runTransferFunctions));
    EXPECT_EQ(h.waits().size(), 1u);
    expectAt(h.wait(0), 10, 2, "This network has been constructed with 200 level(s).");
}

// The echo of a three-level network built from the air quality data, every
// page seen, kept as it was checked by hand.
TEST(TransferFunctions, ListingFileMatchesTheGoldenCopy) {
    TempDir dir;
    Harness h;
    loadFixtureData(*h.ws, "airqual.dat", 90);
    h.press(keys::enter);  // Create Network's press-any-key box
    ASSERT_TRUE(h.run(runCreateNetwork));
    h.ws->report.outputFile.reset(std::fopen(dir.file("out.lst").c_str(), "wb"));
    h.ws->report.echoToPrinter = true;
    // Three levels make seven pages, with one Enter for each.
    for (int i = 0; i < 7; ++i) h.press(keys::enter);
    ASSERT_TRUE(h.run(runTransferFunctions));
    // Closing the file writes out what is still buffered, so this has to come before the file is
    // read.
    h.ws->report.outputFile.reset();
    // The listing of the same network read back from its file is compared with this golden copy
    // too, so a change to it affects both tests.
    const std::string golden = readFile(fixturePath("golden/airqual-functions.lst"));
    EXPECT_EQ(dir.read("out.lst"), golden);
    EXPECT_EQ(h.printed, golden);
}

}  // namespace
}  // namespace morvale::test
