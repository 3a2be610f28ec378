// Building a network from arrays, as `morvale build` builds one from a file.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <pybind11/pybind11.h>

#include "analysis/fit_summary.h"
#include "analysis/input_importance.h"
#include "arrays.h"
#include "netfile/stored_network.h"
#include "network/construction.h"
#include "request/build_request.h"

namespace morvale::python {

struct BuiltNetwork {
    std::unique_ptr<StoredNetwork> network;
    std::vector<double> layerErrors;        // the best error of each layer built
    FitSummary fit;                         // on the training and checking rows as the build split them
    std::vector<double> checkingResiduals;  // |Y - computed| on the checking rows
    std::vector<InputImportance> inputs;    // measured on the checking rows
    bool checkingFitted = false;            // the nodes were fitted on the checking rows too
};

// Runs construction without the GIL, callback(layer, error) after each layer
// unless it is None, and keeps its network as one of counts (ValueError
// noNetwork(), worked out only then, when there is none).
BuiltNetwork runBuild(const py::object& callback, const NetworkCounts& counts,
                      const std::function<std::string()>& noNetwork,
                      const std::function<ConstructionResult(ConstructionObserver&)>& construction);

// ValueError, as for rows in memory, for blocks that no build could use.
void requireBlockedRows(int observations, int training, int variables);

// Called with the GIL held; releases it while the network is built. A signal
// (Ctrl+C) or an exception of the callback ends the build with that error.
BuiltNetwork buildFromArrays(const Matrix& x, const Vector& y, const BuildRequest& request, const py::object& callback);

}  // namespace morvale::python
