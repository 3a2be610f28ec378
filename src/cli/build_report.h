// What `morvale build` tells while it builds: the listing for --listing, a
// line per layer on standard output (or each layer's outcome kept for a
// summary in JSON), the times for --time, and a progress line on a terminal
// when the build takes long.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/fit_summary.h"
#include "cli/command_line.h"
#include "cli/files.h"
#include "cli/progress_line.h"
#include "dataset/column_names.h"
#include "network/construction.h"
#include "network/subset_search.h"

namespace morvale {

struct BuildReportChoice {
    OutputWriter* listing;  // none without --listing
    bool summary;
    bool times;
    bool progress;  // a line on standard error while the build runs (a terminal, without -q)
};

// What a layer came to: its smallest error (noBestError: no usable candidate) and the nodes it carried.
struct LayerOutcome {
    int layer;
    double minimumError;
    int nodesCarried;
};

class BuildReport final : public ConstructionObserver {
public:
    BuildReport(CommandStreams& streams, BuildReportChoice choice);

    void started(int variableCount);
    void candidateMade(const ConstructionState& state, int p, int q, const CandidateMade& made) override;
    void layerCompleted(const ConstructionState& state) override;
    void finished(int layerCount);
    // A search of subsets of at most size of variableCount X variables begins.
    void searchingSubsets(int variableCount, int size);
    // The best linear model of each size, its variables by name, and the models fitted.
    void subsetsSearched(const SubsetSearch& search, Criterion criterion, const ColumnNames& names);
    // The result, once the network is in its file: the layers kept of those
    // built, and whether only the layer limit stopped a falling error.
    void saved(int layerCount, bool endedByLayerLimit);

    // The summary of a build as JSON: {"layers_kept", "layers_built",
    // "ended_by_layer_limit", "layers": [{"layer", "minimum_error", "nodes_carried"}], "fit"},
    // and after a search of subsets "subsets": {"criterion", "models_fitted",
    // "best_of_size": [{"variables", "error"}]}, where the layers built are those kept.
    std::string summaryJson(int layerCount, bool endedByLayerLimit, const FitSummary& fit) const;

    const std::vector<LayerOutcome>& layers() const { return layers_; }

private:
    using Clock = std::chrono::steady_clock;
    void tellFitting(int layer, int inputCount);
    // The listing's lines go out a layer or a block of lines at a time.
    void list(const std::string& text);
    void sendListing();

    CommandStreams& streams_;
    BuildReportChoice choice_;
    std::string listingHeld_;
    Clock::time_point start_, layerStart_;
    std::vector<double> layerSeconds_;
    std::vector<LayerOutcome> layers_;
    struct SubsetOutcome {
        std::vector<std::string> variables;
        double error;
    };
    std::vector<SubsetOutcome> subsets_;
    std::uint64_t modelsFitted_ = 0;
    Criterion subsetCriterion_ = Criterion::checking;
    bool subsetsSearched_ = false;
    ProgressLine progress_;
};

}  // namespace morvale
