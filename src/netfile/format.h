// The network file: fixed 42-byte records, integers little-endian, numbers
// as Real6. A header (the three counts), then the nodes reachable from the
// root level by level, the root last.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/real6.h"

namespace morvale {

constexpr std::size_t networkRecordBytes = 42;
constexpr int maxLevelNodes = 276;  // the pairs of 24 inputs
constexpr int maxNetworkLevels = 32767;

// A node record; the header keeps variableCount in level, observationCount in
// leftInput and trainingCount in rightInput, and nothing in a..f.
struct NetworkFileRecord {
    std::int16_t level = 0;
    Real6 a, b, c, d, e, f;
    // Level 1: the two variable numbers. Above: positions, counted from 1,
    // of the two inputs in the list of the level below.
    std::int16_t leftInput = 0;
    std::int16_t rightInput = 0;
};

using RecordBytes = std::array<std::uint8_t, networkRecordBytes>;

RecordBytes packRecord(const NetworkFileRecord& record);
NetworkFileRecord unpackRecord(std::span<const std::uint8_t, networkRecordBytes> bytes);

// The counts of the data a network was built on, kept in the header.
struct NetworkCounts {
    std::int32_t variableCount = 0;
    std::int32_t observationCount = 0;
    std::int32_t trainingCount = 0;
    bool operator==(const NetworkCounts&) const = default;
};

}  // namespace morvale
