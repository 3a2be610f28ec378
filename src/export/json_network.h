// The network as JSON: the whole model in a text form that other programs read
// without help, and the form in which networks of any size are saved. The
// format is described in doc/network-json.md.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "dataset/column_names.h"
#include "export/polynomial.h"
#include "netfile/format.h"
#include "network/node_pool.h"

namespace morvale {

struct StoredNetwork {
    NetworkCounts counts;
    NodePool nodes;  // owns root and every node below it
    const NetworkNode* root = nullptr;
    ColumnNames names;  // of the data it was built on; empty when that had none
};

// What is wrong with a JSON network, with the place: "line 3, column 7: ...",
// "nodes[4].inputs: ...".
struct JsonNetworkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// With names, the document holds "outputName" and "variableNames" too.
void writeNetworkJson(std::ostream& out, const NetworkNode& root, const NetworkCounts& counts,
                      const ColumnNames& names = {});

// The expanded polynomial: {"format": "morvale polynomial", "version": 1,
// "variableCount": n, "terms": [{"coefficient": c, "powers": {"X1": 2, ...}}, ...]}.
void writePolynomialJson(std::ostream& out, const Polynomial& polynomial, std::int32_t variableCount,
                         const ColumnNames& names = {});

// Reads the whole text and checks every rule of the format; throws
// JsonNetworkError on the first one broken.
StoredNetwork readNetworkJson(std::istream& in);

}  // namespace morvale
