#include "network/candidate_fits.h"

#include "network/fitting.h"

namespace morvale {

void fitLayerCandidates(const DataSet& data, int inputCount, bool firstLayer, std::vector<CandidateFit>& fits,
                        const FitSettings& settings) {
    const KernelPath path = settings.path;
    const std::size_t count = inputCount < 2 ? 0 : pairNumber(inputCount, inputCount - 1, inputCount);
    if (fits.size() < count + 1) fits.resize(count + 1);
    if (count == 0) return;

    LayerColumns layer;
    static_assert(sizeof(ObservationTable) == sizeof(double) * VariableRow::size() * ObservationTable::size());
    layer.fitTable = &data.x[0][0];
    layer.outputTable = &(firstLayer ? data.saved.x : data.x)[0][0];
    layer.stride = VariableRow::size();
    layer.y = &data.y[0];
    layer.trainingCount = data.trainingCount;
    layer.observationCount = data.observationCount;
    layer.inputCount = inputCount;
    for (int r = 1; r <= data.trainingCount; ++r) layer.sumY += data.y[r] * 1.0;
    for (int r = data.trainingCount + 1; r <= data.observationCount; ++r) layer.checkingSquaredY += data.y[r] * data.y[r];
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
