// Any bytes as a network file: refused with a reason, or read into a network
// that evaluates and is written back to a file that reads the same again.
// Read as either form, told apart by content, a refusal leaves no node.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "netfile/network_store.h"
#include "netfile/reader.h"
#include "netfile/writer.h"
#include "network/network.h"

using namespace morvale;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const NetworkReading either = readNetwork(bytes);
    if (!either.ok() && (either.network.root || either.network.nodes.liveCount() != 0)) std::abort();

    const NetworkReading read = parseNetworkFile(bytes);
    const StoredNetwork& file = read.network;
    if (!read.ok()) {
        if (file.root || file.nodes.liveCount() != 0) std::abort();
        return 0;
    }
    InputRow row{};
    for (int v = 1; v <= file.counts.variableCount; ++v) row[static_cast<std::size_t>(v)] = v;
    evaluateNode(*file.root, row);

    const NetworkBytes written = serializeNetwork(*file.root, file.counts);
    if (!written.reason.empty()) std::abort();
    const NetworkReading again = parseNetworkFile(written.bytes);
    if (!again.ok() || again.network.counts != file.counts) std::abort();
    if (serializeNetwork(*again.network.root, again.network.counts).bytes != written.bytes) std::abort();
    return 0;
}
