/*
 * Turns a network into JSON text and reads such text back, stopping at the first rule broken.
 * Reading runs top down in readDocument: the text is parsed, the top-level members are checked,
 * and the counts are read early because they limit the names and nodes read later. Nodes are taken
 * in list order and may name just the nodes before them, so a network read here has no cycles and
 * its last node is the root. The checks throw JsonFault, which parseNetworkJson turns into a
 * failed reading. The writer sorts nodes by level to meet the same order.
 */
#include "netfile/network_json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "network/evaluator.h"
#include "platform/quoted_text.h"

namespace morvale {

namespace {

using nlohmann::json;

constexpr const char* formatName = "morvale network";
constexpr int formatVersion = 1;

// The first fault found, with its place; caught where the reading starts.
struct JsonFault {
    std::string reason;
};

[[noreturn]] void fail(const std::string& where, const std::string& reason) { throw JsonFault{where + ": " + reason}; }

// Top-level callers pass the member's own name as the place, so a missing count reads:
// variableCount: "variableCount" is missing.
const json& member(const json& object, const std::string& where, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) fail(where, std::string("\"") + key + "\" is missing");
    return *found;
}

// Refuses misspelt or misplaced members, which would otherwise be ignored without a word. readNode
// passes a list that depends on the level, so "inputs" in a level 1 node counts as unknown.
void allowOnly(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
    for (const auto& item : object.items()) {
        const std::string& key = item.key();  // a named variable, as clang 14 captures no structured binding
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
            fail(where, "unknown member " + quotedForMessage(key));
        }
    }
}

// A number written 3.0 is held as floating point and refused, and so is an integer too long for 64
// bits. high must lie below the int64 maximum, because high + 1 is used as a value out of range.
std::int64_t integer(const json& value, const std::string& where, std::int64_t low, std::int64_t high) {
    if (!value.is_number_integer()) fail(where, "must be a whole number");
    // The parser keeps integers from 0 up as unsigned. 18446744073709551615 would become -1 as an
    // int64, so high + 1 stands in for it and fails the upper limit.
    const std::int64_t n = value.is_number_unsigned() &&
                                   value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                               ? high + 1
                               : value.get<std::int64_t>();
    if (n < low || n > high) {
        fail(where,
             "must be between " + std::to_string(low) + " and " + std::to_string(high) + ", not " + value.dump());
    }
    return n;
}

std::pair<std::int64_t, std::int64_t> integerPair(const json& value, const std::string& where, std::int64_t low,
                                                  std::int64_t high) {
    if (!value.is_array() || value.size() != 2) fail(where, "must be a list of two whole numbers");
    // Braces evaluate from left to right, so when both entries are bad the fault named is that of
    // [0].
    return {integer(value[0], where + "[0]", low, high), integer(value[1], where + "[1]", low, high)};
}

NetworkCounts readCounts(const json& document) {
    using Count = decltype(NetworkCounts::variableCount);
    constexpr std::int64_t countLimit = std::numeric_limits<Count>::max();
    NetworkCounts counts;
    // At least 2, since a level 1 node needs two different variables.
    counts.variableCount =
        static_cast<Count>(integer(member(document, "variableCount", "variableCount"), "variableCount", 2, countLimit));
    counts.observationCount = static_cast<Count>(
        integer(member(document, "observationCount", "observationCount"), "observationCount", 0, countLimit));
    // observationCount has to be read before this, as it is the upper limit: with 150
    // observations, 151 for training is refused.
    counts.trainingCount = static_cast<Count>(
        integer(member(document, "trainingCount", "trainingCount"), "trainingCount", 0, counts.observationCount));
    return counts;
}

// A clipped node's [low, high]: finite, low not above high.
OutputRange readBounds(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        fail(where, "must be a list of two numbers, low and high");
    }
    const OutputRange range{value[0].get<double>(), value[1].get<double>()};
    if (!std::isfinite(range.low) || !std::isfinite(range.high) || range.low > range.high) {
        fail(where, "must be finite, low not above high");
    }
    return range;
}

// earlier holds the nodes before this entry in list order, and its size limits what "inputs" may
// name. The level is read first because it decides whether the node takes variables or other
// nodes.
NetworkNode readNode(const json& entry, const std::string& where, const std::vector<const NetworkNode*>& earlier,
                     const NetworkCounts& counts) {
    if (!entry.is_object()) fail(where, "must be an object");
    NetworkNode node;
    node.level = static_cast<std::int16_t>(
        integer(member(entry, where, "level"), where + ".level", 1, std::numeric_limits<std::int16_t>::max()));
    const json& coefficients = member(entry, where, "coefficients");
    if (!coefficients.is_array() || coefficients.size() != 6)
        fail(where + ".coefficients", "must be a list of six numbers");
    // The list runs from a to f, the order in which writeNetworkJson prints it.
    double* const fields[] = {&node.a, &node.b, &node.c, &node.d, &node.e, &node.f};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!coefficients[i].is_number()) fail(where + ".coefficients[" + std::to_string(i) + "]", "must be a number");
        *fields[i] = coefficients[i].get<double>();
        if (!std::isfinite(*fields[i])) fail(where + ".coefficients[" + std::to_string(i) + "]", "must be finite");
    }
    // Without "bounds" the node keeps the range it was constructed with.
    if (entry.contains("bounds")) node.range = readBounds(entry["bounds"], where + ".bounds");
    if (node.level == 1) {
        allowOnly(entry, where, {"level", "coefficients", "variables", "bounds"});
        const auto [left, right] =
            integerPair(member(entry, where, "variables"), where + ".variables", 1, counts.variableCount);
        // Rising order rules out a variable paired with itself and leaves one spelling for a pair:
        // [2, 5] passes, [5, 2] and [2, 2] do not.
        if (left >= right) fail(where + ".variables", "the first X variable must come before the second");
        node.kind = NodeKind::twoVariables;
        node.leftVariable = static_cast<std::int32_t>(left);
        node.rightVariable = static_cast<std::int32_t>(right);
        return node;
    }
    allowOnly(entry, where, {"level", "coefficients", "inputs", "bounds"});
    // With no earlier node the upper limit below would be -1, so this case gets a message of its
    // own.
    if (earlier.empty()) fail(where + ".inputs", "the first node must be of level 1");
    // Positions count from 0 and run over the whole list, unlike the network file, which counts
    // from 1 within the level below. After three nodes, 0 to 2 are allowed.
    const auto [left, right] = integerPair(member(entry, where, "inputs"), where + ".inputs", 0,
                                           static_cast<std::int64_t>(earlier.size()) - 1);
    if (left == right) fail(where + ".inputs", "must name two different nodes");
    node.kind = NodeKind::twoNodes;
    // The node keeps pointers to nodes owned by the pool, so those must stay where they are for as
    // long as this one is used.
    node.left = earlier[static_cast<std::size_t>(left)];
    node.right = earlier[static_cast<std::size_t>(right)];
    // A level 3 node takes two level 2 nodes and nothing lower. The writer's sort by level relies
    // on this step of exactly one.
    if (node.left->level != node.level - 1 || node.right->level != node.level - 1) {
        fail(where + ".inputs", "must name two nodes of level " + std::to_string(node.level - 1));
    }
    return node;
}

std::string nameText(const json& value, const std::string& where) {
    if (!value.is_string() || value.get<std::string>().empty())
        fail(where, "must be a name, a string of one character or more");
    return value.get<std::string>();
}

// X names must differ from each other, but the output is not compared with them and may share a
// name.
ColumnNames readNames(const json& document, std::int32_t variableCount) {
    const bool hasOutput = document.contains("outputName");
    if (hasOutput != document.contains("variableNames"))
        fail("the document", "\"outputName\" and \"variableNames\" come together");
    if (!hasOutput) return {};
    ColumnNames names;
    names.y = nameText(document["outputName"], "outputName");
    const json& list = document["variableNames"];
    if (!list.is_array() || list.size() != static_cast<std::size_t>(variableCount)) {
        fail("variableNames", "must be a list of variableCount names");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        names.x.push_back(nameText(list[i], "variableNames[" + std::to_string(i) + "]"));
        // The new name is already at the back, so the search stops one short of it; reaching that
        // point means no duplicate.
        if (std::find(names.x.begin(), names.x.end() - 1, names.x.back()) != names.x.end() - 1) {
            fail("variableNames[" + std::to_string(i) + "]", "names an X variable named before");
        }
    }
    return names;
}

// The parser quotes the token it read last, which may be a whole string of
// the file, megabytes of it, with bytes a terminal acts on: cut and escaped.
std::string withLastReadShown(const std::string& reason) {
    const std::string lastRead = "; last read: '";
    const std::size_t start = reason.find(lastRead);
    if (start == std::string::npos) return reason;
    const std::size_t tokenStart = start + lastRead.size();
    // Searched from the end, because the token itself may contain these words. tokenEnd is the
    // position of the closing quote.
    std::size_t tokenEnd = reason.rfind("'; expected ");
    // With no "expected" part the closing quote is the last character. In "bad; last read: 'ab'"
    // the token starts at 17 and the quote is at 19, which leaves ab.
    if (tokenEnd == std::string::npos || tokenEnd < tokenStart) tokenEnd = reason.size() - 1;
    return reason.substr(0, start) +
           "; last read: " + quotedForMessage(std::string_view(reason).substr(tokenStart, tokenEnd - tokenStart)) +
           reason.substr(tokenEnd + 1);
}

StoredNetwork readDocument(std::string_view text) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        // Its text reads "[json.exception.parse_error.101] parse error at line 3, column 7: ...".
        std::string reason = error.what();
        // Removes the bracketed id with the space after it, then the 15 characters of "parse error
        // at ", so that the reason opens with the line and column.
        reason.erase(0, reason.find(']') + 2);
        if (reason.starts_with("parse error at ")) reason.erase(0, 15);
        throw JsonFault{withLastReadShown(reason)};
    }
    if (!document.is_object()) fail("the document", "must be an object");
    allowOnly(document, "the document",
              {"format", "version", "variableCount", "observationCount", "trainingCount", "outputName", "variableNames",
               "study", "nodes"});
    // A value that is not a string compares unequal and gets this same message.
    if (member(document, "format", "format") != formatName)
        fail("format", std::string("must be \"") + formatName + "\"");
    if (member(document, "version", "version") != formatVersion) {
        fail("version", "must be " + std::to_string(formatVersion));
    }
    StoredNetwork stored;
    stored.counts = readCounts(document);
    stored.names = readNames(document, stored.counts.variableCount);
    if (document.contains("study")) {
        try {
            stored.study = studyFromJson(document["study"]);
        } catch (const std::invalid_argument& error) {
            // The study's messages already begin with their place, such as study.split, so none is
            // added.
            throw JsonFault{error.what()};
        }
    }
    const json& entries = member(document, "nodes", "nodes");
    if (!entries.is_array() || entries.empty()) fail("nodes", "must be a list of at least one node");
    std::vector<const NetworkNode*> nodes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string where = "nodes[" + std::to_string(i) + "]";
        // readNode runs before the push, so a node cannot name itself or a later one, and
        // positions in nodes match those in the list.
        nodes.push_back(stored.nodes.create(readNode(entries[i], where, nodes, stored.counts)));
    }
    stored.root = nodes.back();
    // A node that does not feed the last one is a fault here, whereas parseNetworkFile drops such
    // nodes.
    const std::size_t reachable = evaluationOrder(*stored.root).size();
    if (reachable != nodes.size()) {
        fail("nodes",
             std::to_string(nodes.size() - reachable) + " node(s) are not inputs of the last node, the output");
    }
    return stored;
}

}  // namespace

// NaN and infinity are dumped as null, which readNode refuses as a coefficient, so values must be
// finite for the text to read back.
std::string jsonNumber(double value) { return json(value).dump(); }

void writeJsonNames(std::ostream& out, const ColumnNames& names) {
    if (names.empty()) return;
    // dump adds the quotes and escapes; it throws on text that is not valid UTF-8.
    const auto text = [](const std::string& value) { return json(value).dump(); };
    out << ",\n  \"outputName\": " << text(names.y) << ",\n  \"variableNames\": [";
    for (std::size_t i = 0; i < names.x.size(); ++i) out << (i == 0 ? "" : ", ") << text(names.x[i]);
    out << "]";
}

void writeNetworkJson(std::ostream& out, const NetworkNode& root, const NetworkCounts& counts, const ColumnNames& names,
                      const Study* study) {
    std::vector<const NetworkNode*> order = evaluationOrder(root);
    // Inputs have a lower level than their node, so after sorting they are written first and
    // index.at finds them. The root has the highest level and ends up last, where readDocument
    // expects it.
    std::stable_sort(order.begin(), order.end(),
                     [](const NetworkNode* a, const NetworkNode* b) { return a->level < b->level; });
    std::unordered_map<const NetworkNode*, std::size_t> index;
    out << "{\n  \"format\": \"" << formatName << "\",\n  \"version\": " << formatVersion
        << ",\n  \"variableCount\": " << counts.variableCount
        << ",\n  \"observationCount\": " << counts.observationCount
        << ",\n  \"trainingCount\": " << counts.trainingCount;
    writeJsonNames(out, names);
    if (study) out << ",\n  \"study\": " << studyJson(*study).dump();
    out << ",\n  \"nodes\": [";
    for (const NetworkNode* node : order) {
        out << (index.empty() ? "\n" : ",\n") << "    {\"level\": " << node->level;
        if (node->kind == NodeKind::twoVariables) {
            out << ", \"variables\": [" << node->leftVariable << ", " << node->rightVariable << "]";
        } else {
            out << ", \"inputs\": [" << index.at(node->left) << ", " << index.at(node->right) << "]";
        }
        out << ", \"coefficients\": [" << jsonNumber(node->a) << ", " << jsonNumber(node->b) << ", "
            << jsonNumber(node->c) << ", " << jsonNumber(node->d) << ", " << jsonNumber(node->e) << ", "
            << jsonNumber(node->f) << "]";
        if (node->range.bounded()) {
            out << ", \"bounds\": [" << jsonNumber(node->range.low) << ", " << jsonNumber(node->range.high) << "]";
        }
        out << "}";
        // The size is taken before the insertion, so the first node gets 0 and the second 1. Until
        // then an empty index also marks the first entry, which has no comma before it.
        index.emplace(node, index.size());
    }
    out << "\n  ]\n}\n";
}

NetworkReading parseNetworkJson(std::string_view text) {
    try {
        // On a fault the partly filled network is destroyed as the exception leaves readDocument,
        // and the caller gets the reason alone.
        return {readDocument(text), ""};
    } catch (const JsonFault& fault) {
        return failedReading(fault.reason);
    }
}

}  // namespace morvale
