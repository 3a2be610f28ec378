/*
 * Shows the network one node to a page and sends the same content to the listing outputs.
 * runTransferFunctions opens the window and hands listNode to the walk as its callback; listNode
 * has drawNodePage fill the window, echoes the node's text and waits for a key. Its result steers
 * the walk, so Esc on a page ends both the display and the listing there.
 */
#include <string>

#include "analysis/transfer_listing.h"
#include "menus/commands.h"
#include "menus/network_gate.h"
#include "menus/workspace.h"
#include "platform/numtext.h"
#include "platform/pc_keys.h"
#include "screen/keys.h"
#include "screen/row_writer.h"

namespace morvale {

namespace {

constexpr FrameRect transferWindow{7, 3, 73, 22};

// Right-aligned in 4 columns; a longer number keeps its first 4 characters.
std::string fourColumns(const std::string& digits) { return padLeft(digits, 4).substr(0, 4); }

void label(Screen& screen, int x, int y, const std::string& text) {
    setColors(screen, labelColours);
    writeInRow(screen, x, y, text);
}

void value(Screen& screen, int x, int y, const std::string& text) {
    setColors(screen, fieldColours);
    writeInRow(screen, x, y, text);
}

// Lays out the node's polynomial with one term to a row. For the output node it reads Y = a + b *
// n2 + c * n3 + d * n2 * n2 + e * n3 * n3 + f * n2 * n3.
void drawNodePage(Screen& screen, const NetworkNode& node, const NodeNumber& number) {
    const std::string n = number.text();
    const std::string l = number.input(false).text();
    const std::string r = number.input(true).text();
    label(screen, 22, 4, "Node");
    value(screen, 27, 4, fourColumns(n));
    label(screen, 34, 4, "Level");
    value(screen, 40, 4, fourColumns(intToText(node.level)));
    if (number.isOutputNode()) {
        label(screen, 14, 6, "This is the output node of the Network.");
        label(screen, 22, 8, "Y =");
    } else {
        label(screen, 20, 6, number.isLeftInput() ? "Left child of node " : "Right child of node ");
        value(screen, 40, 6, fourColumns(number.parent().text()));
        label(screen, 14, 8, "Node");
        label(screen, 19, 8, fourColumns(n));
        label(screen, 24, 8, "=");
    }
    // The output node's terms read "n2" and "n3", which are its input numbers too.
    const std::string terms[5] = {"* n" + l, "* n" + r, "* n" + l + " * n" + l, "* n" + r + " * n" + r,
                                  "* n" + l + " * n" + r};
    for (int i = 0; i < 5; ++i) {
        label(screen, 24, 9 + i, "+");
        label(screen, 40, 9 + i, terms[i]);
    }
    const double coefficients[] = {node.a, node.b, node.c, node.d, node.e, node.f};
    // The constant a stands in row 8 beside the equals sign, so coefficient i + 1 shares row 9 + i
    // with terms[i]. The order of the two arrays must be kept in step.
    for (int i = 0; i < 6; ++i) value(screen, 26, 8 + i, realToText(coefficients[i], 13, 4));
    // The inputs are either the outputs of two other nodes, named by their numbers, or two X
    // variables, named by their column index.
    if (node.kind == NodeKind::twoNodes) {
        label(screen, 24, 16, "Where n" + l + " = Node " + l);
        label(screen, 24, 17, "  and n" + r + " = Node " + r);
    } else {
        label(screen, 16, 16, "Where n" + l + " is the X variable  X[" + intToText(node.leftVariable) + "]");
        label(screen, 16, 17, "  and n" + r + " is the X variable  X[" + intToText(node.rightVariable) + "]");
    }
}

// One page of the walk: false when it is left with Esc, which ends the walk.
bool listNode(Workspace& ws, const NetworkNode& node, const NodeNumber& number) {
    Screen& screen = ws.screen;
    drawNodePage(screen, node, number);
    echoText(ws, nodeBlockText(node, number));
    ws.answerKey = static_cast<char>(readKeyCode(screen, CursorSetting::hidden, CursorSetting::hidden).ch);
    // Leaving here skips the echo of the node's inputs, so the listing of the page left with Esc
    // ends with its node block.
    if (ws.answerKey == static_cast<char>(charCode::esc)) return false;
    clearWindow(screen);
    echoText(ws, nodeInputsText(node, number));
    return true;
}

}  // namespace

void runTransferFunctions(Workspace& ws) {
    Screen& screen = ws.screen;
    // The root is dereferenced below, which relies on this check having passed.
    if (!haveNetwork(ws, 16)) return;
    ws.answerKey = static_cast<char>(charCode::enter);
    openPopup(screen, transferWindow, " The Neural Network ", dialogFrame);
    setColors(screen, messageColours);
    clearWindow(screen);
    echoText(ws, transferListingHeader());
    const NetworkNode& root = *ws.network.root;
    // Row 2 lies above what drawNodePage writes, so this line stays beside the first page until
    // listNode clears the window after the key.
    writeAt(screen, 10, 2, "This network has been constructed with " + intToText(root.level) + " level(s).");
    walkTransferFunctions(
        root, [&](const NetworkNode& node, const NodeNumber& number) { return listNode(ws, node, number); });
    closePopup(screen);
}

}  // namespace morvale
