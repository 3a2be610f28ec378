// Building a network from arrays, as `morvale build` builds one from a file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "analysis/fit_summary.h"
#include "arrays.h"
#include "netfile/stored_network.h"
#include "network/construction.h"
#include "network/layer_columns.h"
#include "network/stopping_rule.h"

namespace morvale::python {

// The options of `morvale build`; none stands for its default.
struct BuildChoices {
    std::optional<int> training;  // observations in the training set; two thirds when none
    double stopPercent = 0.0;
    double minError = 0.0;
    std::optional<int> maxLayers = 6;  // none: until the rest of the rule stops
    std::optional<int> keep;           // as many as there are X variables when none
    std::optional<int> threads;        // every core when none
    py::object callback;               // callback(layer, error) after each layer, or None
    // The choices beyond the menus, as `morvale build` names them.
    std::string node = "quadratic";
    std::string criterion = "checking";
    int folds = 5;
    std::uint64_t seed = 1;
    bool carryAll = false;
    int blockRows = defaultBlockRows;
    bool shuffle = false;
    std::optional<int> every = std::nullopt;
    std::string algorithm = "layers";
    int subsetSize = 20;
};

struct BuiltNetwork {
    std::unique_ptr<StoredNetwork> network;
    std::vector<double> layerErrors;  // the best error of each layer built
    FitSummary fit;                   // on the training and checking rows as the build split them
};

// ValueError for a stop_percent, min_error or max_layers the command line refuses.
StoppingRule stoppingRule(const BuildChoices& choices);

// The pool's threads and the nodes it carries (ValueError for counts out of bounds).
void setUpPool(CandidatePool& pool, const BuildChoices& choices);

// Runs construction without the GIL, the choices' callback after each layer,
// and keeps its network as one of counts (ValueError noNetwork when there is none).
BuiltNetwork runBuild(const BuildChoices& choices, const NetworkCounts& counts, const std::string& noNetwork,
                      const std::function<ConstructionResult(ConstructionObserver&)>& construction);

// ValueError, as for rows in memory, for blocks that no build could use.
void requireBlockedRows(int observations, int training, int variables);

// Called with the GIL held; releases it while the network is built. A signal
// (Ctrl+C) or an exception of the callback ends the build with that error.
BuiltNetwork buildFromArrays(const Matrix& x, const Vector& y, const BuildChoices& choices);

}  // namespace morvale::python
