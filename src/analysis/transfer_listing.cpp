#include "analysis/transfer_listing.h"

#include <vector>

#include "platform/numtext.h"

namespace morvale {

namespace {

const std::string rule = std::string(54, '-') + "\r\n";

std::string line(std::string_view text) { return std::string(text) + "\r\n"; }

std::string coefficientLines(const NetworkNode& node) {
    std::string text = "\r\n";
    const char letters[] = "ABCDEF";
    const double coefficients[] = {node.a, node.b, node.c, node.d, node.e, node.f};
    for (int i = 0; i < 6; ++i) {
        text += line(std::string("       ") + letters[i] + " = " + realToText(coefficients[i], 10, 4));
    }
    return text + "\r\n";
}

std::string variableText(std::int32_t variable) { return "X[" + intToText(variable) + "]"; }

}  // namespace

void walkTransferFunctions(const NetworkNode& root,
                           const std::function<bool(const NetworkNode&, const NodeNumber&)>& visit) {
    std::vector<const NetworkNode*> path{&root};  // from the output node to the one visited
    NodeNumber number;
    if (!visit(root, number)) return;
    for (;;) {
        const NetworkNode* node = path.back();
        if (node->kind == NodeKind::twoNodes) {
            path.push_back(node->left);
            number.toInput(false);
        } else {
            // Up past every right input; the left input found is followed by its right sibling.
            while (path.size() > 1 && !number.isLeftInput()) {
                path.pop_back();
                number.toParent();
            }
            if (path.size() == 1) return;
            path.pop_back();
            number.toParent();
            path.push_back(path.back()->right);
            number.toInput(true);
        }
        if (!visit(*path.back(), number)) return;
    }
}

std::string transferListingHeader() {
    return "\r\n\n           The Neural Network:\r\n\r\n";
}

std::string nodeBlockText(const NetworkNode& node, const NodeNumber& number) {
    const std::string n = number.text();
    const std::string level = intToText(node.level);
    if (number.isOutputNode()) {
        return rule + line("   This is the output node of the Network") +
               line("     This node will be referred to as NODE 1") + line("                  NODE " + n) + "\r\n" +
               line("  Level = " + level) + "\r\n" + line(" Y = A + B*n2 + C*n3 + D*n2*n2 + E*n3*n3 + F*n2*n3") +
               coefficientLines(node);
    }
    const std::string l = number.input(false).text();
    const std::string r = number.input(true).text();
    const std::string side = number.isLeftInput() ? "  LEFT  child of NODE " : "  RIGHT child of NODE ";
    return line("                  NODE " + n) + line(side + number.parent().text()) + line("  Level = " + level) +
           "\r\n" +
           line("(NODE " + n + ") = A + B*n" + l + " + C*n" + r + " + D*n" + l + "*n" + l + " + E*n" + r + "*n" + r +
                " + F*n" + l + "*n" + r) +
           coefficientLines(node);
}

std::string nodeInputsText(const NetworkNode& node, const NodeNumber& number) {
    const std::string l = number.input(false).text();
    const std::string r = number.input(true).text();
    if (node.kind == NodeKind::twoNodes) return line("n" + l + " = NODE " + l + "      and       n" + r + " = NODE " + r) + rule;
    return line("n" + l + " = The X variable  " + variableText(node.leftVariable)) +
           line("n" + r + " = The X variable  " + variableText(node.rightVariable)) + rule;
}

void writeTransferListing(const NetworkNode& root, const std::function<void(std::string_view)>& write) {
    write(transferListingHeader());
    walkTransferFunctions(root, [&](const NetworkNode& node, const NodeNumber& number) {
        write(nodeBlockText(node, number));
        write(nodeInputsText(node, number));
        return true;
    });
}

}  // namespace morvale
