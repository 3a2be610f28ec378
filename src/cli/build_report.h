// What `morvale build` tells while it builds: the listing for --listing, a
// line per layer on standard output, the times for --time, and a progress
// line on a terminal when the build takes long.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "network/construction.h"

namespace morvale {

struct BuildReportChoice {
    bool listing;
    bool summary;
    bool times;
};

class BuildReport final : public ConstructionObserver {
public:
    BuildReport(CommandStreams& streams, BuildReportChoice choice);

    void started();
    void candidateMade(const ConstructionState& state, int p, int q, const CandidateMade& made) override;
    void layerCompleted(const ConstructionState& state) override;
    void finished(int layerCount);
    // The result, once the network is in its file: the layers kept of those
    // built, and whether only the layer limit stopped a falling error.
    void saved(int layerCount, bool endedByLayerLimit);

    const std::string& listing() const { return listing_; }

private:
    using Clock = std::chrono::steady_clock;
    void showProgress(const ConstructionState& state, const CandidateMade& made);
    void clearProgress();

    CommandStreams& streams_;
    BuildReportChoice choice_;
    std::string listing_;
    Clock::time_point start_, layerStart_, lastProgress_;
    std::vector<double> layerSeconds_;
    bool progressShown_ = false;
};

}  // namespace morvale
