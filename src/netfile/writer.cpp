/*
 * Turns a network into the bytes of a network file, or into a reason why it has none. The nodes
 * are listed level by level; a header record with the counts comes first, then one record for each
 * node, which names its inputs by variable or by position in the level below. A check that fails
 * on the way drops the bytes gathered so far, and the finished bytes must pass the reader's own
 * check before they are returned.
 */
#include "netfile/writer.h"

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>

#include "dataset/data_set.h"
#include "netfile/reader.h"
#include "network/level_lists.h"

namespace morvale {

namespace {

// Position of every listed node in its level's list, counted from 1.
std::unordered_map<const NetworkNode*, std::int16_t> positionsOf(const LevelLists& lists) {
    std::unordered_map<const NetworkNode*, std::int16_t> positions;
    // Counting from 1 leaves 0 free to mean an input that is not in the level below.
    for (const auto& list : lists)
        for (std::size_t i = 0; i < list.size(); ++i) positions[list[i]] = static_cast<std::int16_t>(i + 1);
    return positions;
}

std::string numberText(double value) {
    char text[32];
    // 17 significant digits tell any two doubles apart. The longest such text, like
    // -1.2345678901234567e-308, has 24 characters, so it fits with its terminator.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string refuse(std::size_t recordIndex, const std::string& reason) {
    // recordIndex counts from 0 with the header included, the message from 1: the first node has
    // index 1 and is called record 2.
    return "record " + std::to_string(recordIndex + 1) + ": " + reason;
}

std::optional<std::string> encodeCoefficients(const NetworkNode& node, NetworkFileRecord& record,
                                              std::size_t recordIndex) {
    const double values[] = {node.a, node.b, node.c, node.d, node.e, node.f};
    Real6* fields[] = {&record.a, &record.b, &record.c, &record.d, &record.e, &record.f};
    // Stops at the first coefficient without a Real6 and names it by letter: i = 2 gives c. The
    // fields before it are already filled, so the caller must drop the record.
    for (std::size_t i = 0; i < 6; ++i) {
        const auto encoded = encodeReal6(values[i]);
        if (!encoded)
            return refuse(recordIndex, std::string(1, static_cast<char>('a' + i)) + " = " + numberText(values[i]) +
                                           " cannot be written as a 6-byte real");
        *fields[i] = *encoded;
    }
    return std::nullopt;
}

}  // namespace

bool countsFitNetworkFile(const NetworkCounts& counts) {
    return counts.variableCount <= maxVariables && counts.observationCount <= maxObservations;
}

std::string networkFileLimits() {
    return "a network file holds at most " + std::to_string(maxVariables) + " X variables and " +
           std::to_string(maxObservations) + " observations";
}

NetworkBytes serializeNetwork(const NetworkNode& root, const NetworkCounts& counts) {
    const LevelLists lists = collectLevels(root);
    const auto positions = positionsOf(lists);
    NetworkBytes result;
    auto append = [&](const NetworkFileRecord& record) {
        const RecordBytes bytes = packRecord(record);
        result.bytes.insert(result.bytes.end(), bytes.begin(), bytes.end());
    };
    // Moves result out, so nothing may use result afterwards: each call is returned at once.
    auto fail = [&](std::string reason) {
        result.bytes.clear();
        result.reason = std::move(reason);
        return std::move(result);
    };

    // Must come before the casts to 16 bits below, which could change a larger count without
    // notice.
    if (!countsFitNetworkFile(counts)) return fail(networkFileLimits());
    NetworkFileRecord header;
    // The header borrows the fields of a node record: level holds the variables, leftInput the
    // observations and rightInput the training rows.
    header.level = static_cast<std::int16_t>(counts.variableCount);
    header.leftInput = static_cast<std::int16_t>(counts.observationCount);
    header.rightInput = static_cast<std::int16_t>(counts.trainingCount);
    append(header);
    std::size_t recordIndex = 1;
    for (std::size_t level = 1; level <= lists.size(); ++level) {
        for (const NetworkNode* node : lists[level - 1]) {
            NetworkFileRecord record;
            record.level = node->level;
            // Reading two variables and being on level 1 must go together: a level 1 node fed by
            // nodes is refused, and so is a level 2 node fed by variables.
            if ((node->kind == NodeKind::twoVariables) != (node->level == 1))
                return fail(refuse(recordIndex, "a node of level " + std::to_string(node->level) +
                                                    " has inputs of kind " +
                                                    std::to_string(static_cast<int>(node->kind))));
            if (node->range.bounded()) {
                return fail(refuse(recordIndex,
                                   "a node's output is clipped, which a network file cannot hold: "
                                   "save it as JSON"));
            }
            if (auto reason = encodeCoefficients(*node, record, recordIndex)) return fail(std::move(*reason));
            if (node->kind == NodeKind::twoNodes) {
                // Positions in the list of the level below; an input of any other level has none.
                auto positionBelow = [&](const NetworkNode* input) -> std::int16_t {
                    // For a node of level 3, an input listed second on level 2 gives 2, and an
                    // input of level 1 gives 0.
                    return input->level == node->level - 1 ? positions.at(input) : std::int16_t{0};
                };
                record.leftInput = positionBelow(node->left);
                record.rightInput = positionBelow(node->right);
            } else {
                record.leftInput = node->leftVariable;
                record.rightInput = node->rightVariable;
            }
            append(record);
            ++recordIndex;
        }
    }
    if (auto reason = checkNetworkFile(result.bytes); !reason.empty()) return fail(std::move(reason));
    return result;
}

}  // namespace morvale
