#include "network/candidate_fits.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

#include "network/fitting.h"

namespace morvale {

namespace {

// Each task reads its rows from the shared cache once for all its batches:
// as many batches to a task as still leave every thread a few tasks.
constexpr std::size_t batchesPerTaskAtMost = 32;
constexpr std::size_t tasksPerThread = 4;
constexpr std::size_t columnsPerTask = 8;
constexpr std::size_t passBytes = std::size_t{4} << 20;
constexpr std::size_t passRowsAtLeast = 256;

LayerColumns columnsOf(const LayerTables& tables) {
    LayerColumns layer;
    layer.fitTable = tables.fitTable;
    layer.outputTable = tables.outputTable;
    layer.stride = tables.stride;
    layer.y = tables.y;
    layer.trainingCount = tables.trainingCount;
    layer.observationCount = tables.observationCount;
    layer.inputCount = tables.inputCount;
    for (int r = 1; r <= tables.trainingCount; ++r) layer.sumY += tables.y[r] * 1.0;
    for (int r = tables.trainingCount + 1; r <= tables.observationCount; ++r) {
        layer.checkingSquaredY += tables.y[r] * tables.y[r];
    }
    layer.columnSumsWidth = static_cast<std::size_t>(tables.inputCount) + PairBatch::lanesAtMost;
    return layer;
}

// Every pair in pair order, four to a batch as long as p stays the same.
std::vector<PairBatch> pairBatches(int inputCount) {
    const int lanes = PairBatch::lanesAtMost;
    std::size_t count = 0;
    for (int p = 1; p < inputCount; ++p) count += static_cast<std::size_t>((inputCount - p + lanes - 1) / lanes);
    std::vector<PairBatch> batches(count);  // zeroed in one piece, which costs less than one by one
    PairBatch* batch = batches.data();
    for (int p = 1; p < inputCount; ++p) {
        for (int q0 = p + 1; q0 <= inputCount; q0 += lanes, ++batch) {
            batch->p = p, batch->q0 = q0, batch->lanes = std::min(lanes, inputCount - q0 + 1);
        }
    }
    return batches;
}

// Columns with a value that is not finite on a training row bound nothing.
void markNonFiniteColumns(const LayerColumns& layer, std::vector<double>& columnSums) {
    const std::size_t width = layer.columnSumsWidth;
    double* magnitudes = columnSums.data() + static_cast<std::size_t>(ColumnSum::trainingMagnitude) * width;
    const double* nonFinite = columnSums.data() + static_cast<std::size_t>(ColumnSum::nonFinite) * width;
    for (std::size_t c = 1; c <= static_cast<std::size_t>(layer.inputCount); ++c) {
        if (nonFinite[c] != 0.0) magnitudes[c] = std::numeric_limits<double>::infinity();
    }
}

void storeFits(const LayerColumns& layer, const std::vector<PairBatch>& batches, std::vector<CandidateFit>& fits) {
    for (const PairBatch& batch : batches) {
        const auto& k = batch.coefficients;
        for (int l = 0; l < batch.lanes; ++l) {
            CandidateFit& fit = fits[pairNumber(layer.inputCount, batch.p, batch.q0 + l)];
            fit = {k[0][l], k[1][l], k[2][l], k[3][l], k[4][l], k[5][l], batch.squaredError[l],
                   batch.nonFinite[l] == 0.0};
            fit.error = fit.finiteOnTraining ? relativeError(fit.squaredError, layer.checkingSquaredY) : unusableError;
        }
    }
}

}  // namespace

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

int threadsForLayer(std::size_t pairs, int rows, int available) {
    const std::size_t work = pairs * static_cast<std::size_t>(std::max(rows, 0));
    return static_cast<int>(std::clamp<std::size_t>(work / pairRowsPerThread, 1, static_cast<std::size_t>(std::max(available, 1))));
}

void fitLayerCandidates(const LayerTables& tables, std::vector<CandidateFit>& fits, const FitSettings& settings) {
    const int inputCount = tables.inputCount;
    const std::size_t count = inputCount < 2 ? 0 : pairNumber(inputCount, inputCount - 1, inputCount);
    if (fits.size() < count + 1) fits.resize(count + 1);
    if (count == 0) return;

    const CandidateKernel& kernel = candidateKernel(settings.path);
    LayerColumns layer = columnsOf(tables);
    std::vector<double> columnSums(columnSumKinds * layer.columnSumsWidth);
    layer.columnSums = columnSums.data();
    std::vector<PairBatch> batches = pairBatches(inputCount);

    // Tasks are runs of batches in pair order, or groups of columns for
    // their own sums, small enough to share the rows among threads evenly. A
    // pass takes a block of rows that stays in the shared cache while every
    // task reads it, however large the table.
    const int threads = threadsForLayer(count, tables.observationCount, settings.workers ? settings.workers->threadCount() : 1);
    auto runTasks = [&](std::size_t tasks, const std::function<void(std::size_t)>& task) {
        if (threads > 1) {
            settings.workers->run(tasks, task, threads);
        } else {
            for (std::size_t i = 0; i < tasks; ++i) task(i);
        }
    };
    const std::size_t columnTasks = (static_cast<std::size_t>(inputCount) + columnsPerTask - 1) / columnsPerTask;
    const std::size_t batchesPerTask = std::clamp<std::size_t>(
        (batches.size() + static_cast<std::size_t>(threads) * tasksPerThread - 1) / (static_cast<std::size_t>(threads) * tasksPerThread),
        1, batchesPerTaskAtMost);
    const std::size_t pairTasks = (batches.size() + batchesPerTask - 1) / batchesPerTask;
    auto batchesOf = [&](std::size_t task, const std::function<void(PairBatch*, std::size_t)>& work) {
        const std::size_t first = task * batchesPerTask;
        work(&batches[first], std::min(batchesPerTask, batches.size() - first));
    };
    const int rowsPerPass = static_cast<int>(
        std::max(passRowsAtLeast, passBytes / (sizeof(double) * std::max<std::size_t>(tables.stride, 1))));
    auto forEachPass = [&](int last, const std::function<void(int, int)>& pass) {
        for (int first = 1; first <= last; first += rowsPerPass) pass(first, std::min(last, first + rowsPerPass - 1));
    };

    forEachPass(tables.trainingCount, [&](int first, int last) {
        runTasks(columnTasks + pairTasks, [&](std::size_t task) {
            if (task < columnTasks) {
                const int firstColumn = 1 + static_cast<int>(task * columnsPerTask);
                const int lastColumn = std::min(inputCount, firstColumn + static_cast<int>(columnsPerTask) - 1);
                kernel.columnSums(layer, columnSums.data(), firstColumn, lastColumn, first, last);
            } else {
                batchesOf(task - columnTasks, [&](PairBatch* run, std::size_t n) {
                    kernel.pairSums(layer, run, n, first, last);
                });
            }
        });
    });
    markNonFiniteColumns(layer, columnSums);
    runTasks(pairTasks, [&](std::size_t task) {
        batchesOf(task, [&](PairBatch* run, std::size_t n) { kernel.solve(layer, run, n); });
    });
    forEachPass(tables.observationCount, [&](int first, int last) {
        runTasks(pairTasks, [&](std::size_t task) {
            batchesOf(task, [&](PairBatch* run, std::size_t n) { kernel.outputs(layer, run, n, first, last); });
        });
    });
    storeFits(layer, batches, fits);
}

}  // namespace morvale
