/*
 * Turns a network into text in two forms: a long listing that repeats a node under each path that
 * reaches it, and a short one that gives each distinct node once under a running number. The long
 * form comes from walkTransferFunctions, which hands a node and its number to nodeBlockText and
 * nodeInputsText; transferListingLines measures those same two texts, so its count follows a
 * change in their lines by itself. The short form numbers all nodes in topDownOrder before
 * distinctNodeText writes the first, because a node names inputs that are listed after it.
 */
#include "analysis/transfer_listing.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "network/evaluator.h"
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

std::uint64_t lineCount(std::string_view text) { return static_cast<std::uint64_t>(std::ranges::count(text, '\n')); }

// The comparison is with the maximum minus b, which cannot wrap, where a + b could; a sum that is
// too large stays at the maximum.
std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// b is tested first because the check divides by it.
std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max()
                                                                       : a * b;
}

// Every distinct node from the root down, breadth first, left input before
// right: the order of the node listing and its numbers (index + 1).
std::vector<const NetworkNode*> topDownOrder(const NetworkNode& root,
                                             std::unordered_map<const NetworkNode*, std::uint64_t>& numbers) {
    // The vector is queue and result at once. It grows while it is read, so it is walked by index:
    // push_back may move the elements and would invalidate iterators.
    std::vector<const NetworkNode*> order{&root};
    numbers.emplace(&root, 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i]->kind != NodeKind::twoNodes) continue;
        for (const NetworkNode* input : {order[i]->left, order[i]->right}) {
            // emplace keeps the first number of a node already met and reports false, so a shared
            // node is queued once. With only the root queued, its left input gets 1 + 1 = 2 and
            // its right input 3, or no new number when both inputs are the same node.
            if (numbers.emplace(input, order.size() + 1).second) order.push_back(input);
        }
    }
    return order;
}

std::string distinctNodeText(const NetworkNode& node, std::uint64_t number, const std::string& l,
                             const std::string& r) {
    const std::string n = std::to_string(number);
    const std::string polynomial =
        " = A + B*" + l + " + C*" + r + " + D*" + l + "*" + l + " + E*" + r + "*" + r + " + F*" + l + "*" + r;
    const bool output = number == 1;
    std::string text = output ? rule + line("   This is the output node of the Network") : "";
    text += line("                  NODE " + n) + line("  Level = " + intToText(node.level)) + "\r\n" +
            line((output ? " Y" : "(NODE " + n + ")") + polynomial) + coefficientLines(node);
    // For this kind l and r look like n2, so substr(1) leaves the bare number; a name such as X[3]
    // must not get here.
    if (node.kind == NodeKind::twoNodes)
        text += line(l + " = NODE " + l.substr(1) + "      and       " + r + " = NODE " + r.substr(1));
    return text + rule;
}

}  // namespace

// path and number must move together: a push goes with toInput, a pop with toParent. The path is
// kept because a shared node has several parents, and the way back up is the one the walk came
// down. For a root with two X-fed inputs the visits are the root, the left input, then the right
// one; the climb from there ends at the root and the walk is over.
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
            // Only the root is left, either because both its subtrees are done or because it takes
            // X variables itself.
            if (path.size() == 1) return;
            path.pop_back();
            number.toParent();
            path.push_back(path.back()->right);
            number.toInput(true);
        }
        if (!visit(*path.back(), number)) return;
    }
}

std::string transferListingHeader() { return "\r\n\n           The Neural Network:\r\n\r\n"; }

std::string nodeBlockText(const NetworkNode& node, const NodeNumber& number) {
    const std::string n = number.text();
    const std::string level = intToText(node.level);
    if (number.isOutputNode()) {
        // n2 and n3 are fixed text here and must agree with the numbers nodeInputsText prints for
        // the output node's inputs.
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

// A node fed by X variables still calls its inputs by the numbers that child nodes would have
// there, because its polynomial in nodeBlockText uses those names.
std::string nodeInputsText(const NetworkNode& node, const NodeNumber& number) {
    const std::string l = number.input(false).text();
    const std::string r = number.input(true).text();
    if (node.kind == NodeKind::twoNodes)
        return line("n" + l + " = NODE " + l + "      and       n" + r + " = NODE " + r) + rule;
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

// A root over two X-fed nodes gives 4 header lines, 18 for the root and 16 for each input, 54 in
// all; the count is the same when both inputs are one shared node, which then has two paths.
std::uint64_t transferListingLines(const NetworkNode& root) {
    // The walk visits a node once for every path to it from the root.
    std::vector<const NetworkNode*> order = evaluationOrder(root);
    std::unordered_map<const NetworkNode*, std::uint64_t> paths{{&root, 1}};
    std::uint64_t lines = lineCount(transferListingHeader());
    const NodeNumber rootNumber, inputNumber = rootNumber.input(false);
    for (auto node = order.rbegin(); node != order.rend(); ++node) {  // each node before its inputs
        // Final by now: the nodes that take this one as an input came earlier in the reversed
        // order and have added their visits.
        const std::uint64_t visits = paths[*node];
        // The line count depends on whether the node is the output node, not on which number it
        // has, so one input number stands for all the others.
        const NodeNumber& number = *node == &root ? rootNumber : inputNumber;
        const std::uint64_t nodeLines =
            lineCount(nodeBlockText(**node, number)) + lineCount(nodeInputsText(**node, number));
        lines = saturatingSum(lines, saturatingProduct(visits, nodeLines));
        if ((*node)->kind != NodeKind::twoNodes) continue;
        for (const NetworkNode* input : {(*node)->left, (*node)->right})
            paths[input] = saturatingSum(paths[input], visits);
    }
    return lines;
}

void writeNodeListing(const NetworkNode& root, const std::function<void(std::string_view)>& write) {
    write(transferListingHeader());
    std::unordered_map<const NetworkNode*, std::uint64_t> numbers;
    for (const NetworkNode* node : topDownOrder(root, numbers)) {
        // The map is asked only for a node fed by nodes; at would throw for the inputs of an X-fed
        // one, which were never numbered.
        auto name = [&](const NetworkNode* input, std::int32_t variable) {
            return node->kind == NodeKind::twoNodes ? "n" + std::to_string(numbers.at(input)) : variableText(variable);
        };
        write(distinctNodeText(*node, numbers.at(node), name(node->left, node->leftVariable),
                               name(node->right, node->rightVariable)));
    }
}

}  // namespace morvale
