// Any bytes from the terminal give the same keys whether they arrive in one
// read, one byte at a time, or in reads of any sizes.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

using namespace morvale;

namespace {

using Keys = std::vector<std::uint8_t>;

// The keys of the bytes cut into reads of the given sizes (cycled), and
// those the escape delay then gives.
Keys decodeInReads(std::string_view bytes, const std::vector<std::size_t>& readSizes) {
    KeyDecoder decoder;
    Keys keys;
    for (std::size_t position = 0, read = 0; position < bytes.size(); ++read) {
        const std::size_t size = readSizes[read % readSizes.size()];
        decodeKeys(decoder, bytes.substr(position, size), keys);
        position += size;
    }
    resolvePending(decoder, keys);
    return keys;
}

// Read sizes of 1 to 64 bytes drawn from the bytes themselves, so that each
// input always splits the same way.
std::vector<std::size_t> chunkSizes(std::string_view bytes) {
    constexpr std::size_t largestRead = 64;
    std::uint32_t state = 2166136261u;
    for (const char c : bytes) state = (state ^ static_cast<std::uint8_t>(c)) * 16777619u;
    std::vector<std::size_t> sizes;
    for (int i = 0; i < 16; ++i) {
        state = state * 1664525u + 1013904223u;
        sizes.push_back(1 + (state >> 16) % largestRead);
    }
    return sizes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.empty()) return 0;
    const Keys whole = decodeInReads(bytes, {bytes.size()});
    if (decodeInReads(bytes, {1}) != whole) std::abort();
    if (decodeInReads(bytes, chunkSizes(bytes)) != whole) std::abort();
    return 0;
}
