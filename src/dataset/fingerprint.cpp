/*
 * Folds a table's counted rows into one 64-bit number, a byte at a time, so that the order of rows
 * and columns matters as well as the values.
 */
#include "dataset/fingerprint.h"

#include <bit>

namespace morvale {

namespace {

constexpr std::uint64_t fnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnvPrime = 0x100000001b3ULL;

// Takes the bit pattern from its low byte up, so 0.0 and -0.0 hash differently though they compare
// equal.
void mix(std::uint64_t& hash, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        hash ^= (bits >> shift) & 0xffU;
        hash *= fnvPrime;
    }
}

}  // namespace

DataFingerprint fingerprintOf(const DataTable& data) {
    std::uint64_t hash = fnvOffset;
    for (int r = 1; r <= data.observationCount; ++r) {
        mix(hash, data.y[r]);
        for (int c = 1; c <= data.variableCount; ++c) mix(hash, data.x[r][c]);
    }
    return {data.observationCount, data.variableCount + 1, hash};
}

}  // namespace morvale
