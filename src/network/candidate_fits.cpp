#include "network/candidate_fits.h"

#include <stdexcept>

#include "network/fitting.h"

namespace morvale {

LayerTables layerTables(const DataSet& data, int inputCount, bool firstLayer) {
    if (firstLayer && data.saved.x.stride() != data.x.stride()) {
        throw std::invalid_argument("the X values as read and x are tables of different widths");
    }
    return {data.x.cells(), (firstLayer ? data.saved.x : data.x).cells(), data.x.stride(), data.y.data(),
            data.trainingCount, data.observationCount, inputCount};
}

void fitLayerCandidates(const DataSet& data, int inputCount, bool firstLayer, std::vector<CandidateFit>& fits,
                        const FitSettings& settings) {
    fitLayerCandidates(layerTables(data, inputCount, firstLayer), fits, settings);
}

void fitLayerCandidates(const LayerTables& tables, std::vector<CandidateFit>& fits, const FitSettings& settings) {
    const KernelPath path = settings.path;
    const int inputCount = tables.inputCount;
    const std::size_t count = inputCount < 2 ? 0 : pairNumber(inputCount, inputCount - 1, inputCount);
    if (fits.size() < count + 1) fits.resize(count + 1);
    if (count == 0) return;

    LayerColumns layer;
    layer.fitTable = tables.fitTable;
    layer.outputTable = tables.outputTable;
    layer.stride = tables.stride;
    layer.y = tables.y;
    layer.trainingCount = tables.trainingCount;
    layer.observationCount = tables.observationCount;
    layer.inputCount = inputCount;
    for (int r = 1; r <= tables.trainingCount; ++r) layer.sumY += tables.y[r] * 1.0;
    for (int r = tables.trainingCount + 1; r <= tables.observationCount; ++r) {
        layer.checkingSquaredY += tables.y[r] * tables.y[r];
    }
    std::vector<ColumnSums> columnSums(static_cast<std::size_t>(inputCount) + 1);
    computeColumnSums(path, layer, columnSums.data());
    layer.columnSums = columnSums.data();

    // The pairs of one p are a task; the first have the most pairs, so they
    // are taken first.
    auto fitPairsOf = [&](std::size_t task) { fitPairs(path, layer, static_cast<int>(task) + 1, fits.data()); };
    const auto tasks = static_cast<std::size_t>(inputCount - 1);
    if (settings.workers) {
        settings.workers->run(tasks, fitPairsOf);
    } else {
        for (std::size_t task = 0; task < tasks; ++task) fitPairsOf(task);
    }
    for (std::size_t i = 1; i <= count; ++i) {
        CandidateFit& fit = fits[i];
        fit.error = fit.finiteOnTraining ? relativeError(fit.squaredError, layer.checkingSquaredY) : unusableError;
    }
}

}  // namespace morvale
