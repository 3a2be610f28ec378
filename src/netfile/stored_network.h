// A network as its files keep it, in either form, and what reading one gives.
#pragma once

#include <optional>
#include <string>

#include "dataset/column_names.h"
#include "netfile/format.h"
#include "netfile/study.h"
#include "network/node_pool.h"

namespace morvale {

struct StoredNetwork {
    NetworkCounts counts;
    NodePool nodes;  // owns root and every node below it
    const NetworkNode* root = nullptr;
    ColumnNames names;           // of the data it was built on; empty when that had none
    std::optional<Study> study;  // none in a network file, or JSON written before studies were kept
};

inline const Study* keptStudy(const StoredNetwork& network) { return network.study ? &*network.study : nullptr; }

// A network read, or the reason there is none. The reason names the place
// of the fault where there is one: "record 3: ..." in a network file,
// "line 4, column 17: ..." or "nodes[2].inputs: ..." in JSON. When it is
// set, the network has no nodes, no root and no counts.
struct NetworkReading {
    StoredNetwork network;
    std::string reason;
    bool ok() const { return reason.empty(); }
};

inline NetworkReading failedReading(std::string reason) {
    NetworkReading reading;
    reading.reason = std::move(reason);
    return reading;
}

}  // namespace morvale
