/*
 * Checks a binary network file and builds the network from it. checkNetworkFile walks the records
 * once, tracking the current level and the size of the one below, and reports the first fault.
 * parseNetworkFile calls it first and then walks the records again to make the nodes, using their
 * positions as indexes without further tests. A rule dropped from the check therefore has to be
 * replaced in the second walk.
 */
#include "netfile/reader.h"

#include <vector>

#include "dataset/data_set.h"

namespace morvale {

namespace {

// Rounds down, so a partial record at the end is not counted; checkNetworkFile looks at the
// remainder separately.
std::size_t recordCount(std::span<const std::uint8_t> bytes) { return bytes.size() / networkRecordBytes; }

// index must be below recordCount, as the span is not checked here. Record 2 starts at byte 84.
NetworkFileRecord recordAt(std::span<const std::uint8_t> bytes, std::size_t index) {
    return unpackRecord(bytes.subspan(index * networkRecordBytes).first<networkRecordBytes>());
}

std::string text(long value) { return std::to_string(value); }

std::string range(long low, long high) { return text(low) + ".." + text(high); }

// Indexes count from 0 and messages from 1, so the header at index 0 is reported as record 1.
std::string fault(std::size_t index, const std::string& reason) {
    return "record " + text(static_cast<long>(index) + 1) + ": " + reason;
}

std::string checkHeader(const NetworkFileRecord& header) {
    if (header.level < 1 || header.level > maxVariables)
        return fault(0, "variable count " + text(header.level) + " is outside " + range(1, maxVariables));
    if (header.leftInput < 1 || header.leftInput > maxObservations)
        return fault(0, "observation count " + text(header.leftInput) + " is outside " + range(1, maxObservations));
    // The upper limit is the observation count checked just above, so training rows cannot
    // outnumber observations.
    if (header.rightInput < 1 || header.rightInput > header.leftInput)
        return fault(0, "training count " + text(header.rightInput) + " is outside " + range(1, header.leftInput));
    return {};
}

// The two inputs of a record: rising variable numbers in level 1, two
// different positions of the level below above it.
std::string checkInputs(std::size_t index, const NetworkFileRecord& record, int variableCount, int nodesBelow) {
    const std::string inputs = " " + text(record.leftInput) + " and " + text(record.rightInput);
    if (record.level == 1) {
        // With left at least 1, left below right and right within the count, both numbers are in
        // range.
        if (record.leftInput < 1 || record.leftInput >= record.rightInput || record.rightInput > variableCount)
            return fault(index, "variables" + inputs + " are not two rising numbers of " + range(1, variableCount));
    } else {
        if (record.leftInput < 1 || record.leftInput > nodesBelow || record.rightInput < 1 ||
            record.rightInput > nodesBelow)
            return fault(index, "inputs" + inputs + " are not positions " + range(1, nodesBelow) + " of level " +
                                    text(record.level - 1));
        if (record.leftInput == record.rightInput)
            return fault(index,
                         "both inputs name position " + text(record.leftInput) + " of level " + text(record.level - 1));
    }
    return {};
}

// Leaves kind and inputs to the caller, which knows the level below. A record has no place for
// bounds, so the range stays as constructed.
NetworkNode nodeOf(const NetworkFileRecord& record) {
    NetworkNode node;
    node.a = decodeReal6(record.a);
    node.b = decodeReal6(record.b);
    node.c = decodeReal6(record.c);
    node.d = decodeReal6(record.d);
    node.e = decodeReal6(record.e);
    node.f = decodeReal6(record.f);
    node.level = record.level;
    return node;
}

}  // namespace

std::string checkNetworkFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < networkRecordBytes)
        return fault(0, "the file is shorter than a header (" + text(static_cast<long>(bytes.size())) + " of " +
                            text(static_cast<long>(networkRecordBytes)) + " bytes)");
    const NetworkFileRecord header = recordAt(bytes, 0);
    if (auto reason = checkHeader(header); !reason.empty()) return reason;
    const std::size_t records = recordCount(bytes);
    // A file of 60 bytes ends here as well: 60 / 42 is 1, so the piece of a second record is
    // reported as no node at all.
    if (records == 1) return fault(1, "the file holds no node");

    int level = 1;
    int nodesInLevel = 0;
    int nodesBelow = 0;
    for (std::size_t index = 1; index < records; ++index) {
        const NetworkFileRecord record = recordAt(bytes, index);
        // Must precede the step below, which would accept a first record of level 2 as the level
        // after 1.
        if (index == 1 && record.level != 1)
            return fault(index, "the first level is " + text(record.level) + ", not 1");
        // Levels may rise by one or stay. For levels 1, 1, 1, 2, 2, 3 the first 2 sets nodesBelow
        // to 3 and the 3 sets it to 2, which are the limits for the positions checkInputs accepts.
        if (record.level == level + 1) {
            ++level;
            nodesBelow = nodesInLevel;
            nodesInLevel = 0;
        } else if (record.level != level) {
            return fault(index, "level " + text(record.level) + " follows level " + text(level));
        }
        if (++nodesInLevel > maxLevelNodes)
            return fault(index, "level " + text(level) + " holds more than " + text(maxLevelNodes) + " nodes");
        if (auto reason = checkInputs(index, record, header.level, nodesBelow); !reason.empty()) return reason;
    }
    // Tested after the whole records, which keeps the faults in file order.
    if (bytes.size() % networkRecordBytes != 0)
        return fault(records, "cut short (" + text(static_cast<long>(bytes.size() % networkRecordBytes)) + " of " +
                                  text(static_cast<long>(networkRecordBytes)) + " bytes)");
    // The last record is taken as the root, so the top level must hold that one node.
    if (nodesInLevel != 1)
        return fault(records - 1, "the top level " + text(level) + " holds " + text(nodesInLevel) + " nodes, not 1");
    return {};
}

NetworkReading parseNetworkFile(std::span<const std::uint8_t> bytes) {
    if (auto reason = checkNetworkFile(bytes); !reason.empty()) return failedReading(std::move(reason));
    NetworkReading reading;
    StoredNetwork& network = reading.network;
    const NetworkFileRecord header = recordAt(bytes, 0);
    network.counts = {header.level, header.leftInput, header.rightInput};

    std::vector<const NetworkNode*> below;
    std::vector<const NetworkNode*> current;
    const NetworkNode* last = nullptr;
    for (std::size_t index = 1; index < recordCount(bytes); ++index) {
        const NetworkFileRecord record = recordAt(bytes, index);
        // At a new level the finished one becomes below, and current is emptied for the nodes to
        // come. last is null for the first node, which has no level before it.
        if (last && record.level != last->level) {
            below.swap(current);
            current.clear();
        }
        NetworkNode node = nodeOf(record);
        if (record.level == 1) {
            node.kind = NodeKind::twoVariables;
            node.leftVariable = record.leftInput;
            node.rightVariable = record.rightInput;
        } else {
            node.kind = NodeKind::twoNodes;
            // Positions count from 1, so position 3 is below[2]. checkInputs has already kept them
            // within the level.
            node.left = below[static_cast<std::size_t>(record.leftInput - 1)];
            node.right = below[static_cast<std::size_t>(record.rightInput - 1)];
        }
        // The pool's own node is the one to remember, since the next level will point to it; the
        // local copy ends with this pass.
        last = network.nodes.create(node);
        current.push_back(last);
    }
    network.root = last;
    // A file may list nodes the root does not use; the network keeps none of them.
    network.nodes.releaseUnreachable({network.root});
    return reading;
}

}  // namespace morvale
