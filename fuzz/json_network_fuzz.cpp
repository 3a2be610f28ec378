// Any text as a JSON network: refused with a reason, or read into a network
// that evaluates and is written back as the same text again and again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "export/json_network.h"
#include "network/evaluator.h"
#include "network/network.h"

using namespace morvale;

namespace {

std::string networkJson(const StoredNetwork& network) {
    std::ostringstream out;
    writeNetworkJson(out, *network.root, network.counts);
    return out.str();
}

StoredNetwork readJson(const std::string& text) {
    std::istringstream in(text);
    return readNetworkJson(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StoredNetwork network;
    try {
        network = readJson(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const JsonNetworkError&) {
        return 0;
    }
    if (!network.root) std::abort();
    // A row as long as the variables the nodes use; the count itself may be any int.
    std::int32_t largestVariable = 0;
    for (const NetworkNode* node : evaluationOrder(*network.root)) {
        if (node->kind == NodeKind::twoVariables) largestVariable = std::max({largestVariable, node->leftVariable, node->rightVariable});
    }
    std::vector<double> row(static_cast<std::size_t>(largestVariable) + 1);
    for (std::size_t v = 1; v < row.size(); ++v) row[v] = static_cast<double>(v);
    evaluateNode(*network.root, row);

    const std::string written = networkJson(network);
    StoredNetwork again;
    try {
        again = readJson(written);
    } catch (const JsonNetworkError&) {
        std::abort();  // the program's own output is refused
    }
    if (again.counts != network.counts || networkJson(again) != written) std::abort();
    return 0;
}
