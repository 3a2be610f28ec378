#include "network/candidate_fits.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <span>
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
    layer.blockRows = tables.blockRows;
    layer.sumY = sumByBlocks(1, tables.trainingCount, tables.blockRows, [&](int r) { return tables.y[r] * 1.0; });
    layer.checkingSquaredY = sumByBlocks(tables.trainingCount + 1, tables.observationCount, tables.blockRows,
                                         [&](int r) { return tables.y[r] * tables.y[r]; });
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

// The sums a block adds to: set aside and zeroed before it, added back after.
class HeldSums {
public:
    explicit HeldSums(std::vector<std::span<double>> sums) : sums_(std::move(sums)) {}

    void hold() {
        held_.clear();
        for (std::span<double> sum : sums_) {
            held_.insert(held_.end(), sum.begin(), sum.end());
            std::ranges::fill(sum, 0.0);
        }
    }
    void addBack() {
        auto held = held_.begin();
        for (std::span<double> sum : sums_) {
            for (double& value : sum) value = *held++ + value;
        }
    }

private:
    std::vector<std::span<double>> sums_;
    std::vector<double> held_;
};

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

LayerTables layerTables(const DataTable& data, const ObservationTable& fitted, const ObservationTable& outputs,
                        int inputCount, int blockRows) {
    if (fitted.stride() != outputs.stride()) throw std::invalid_argument("a layer's tables of different widths");
    return {fitted.cells(), outputs.cells(), fitted.stride(), data.y.data(), data.trainingCount, data.observationCount,
            inputCount, blockRows};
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
    // Passes over the rows of each block in turn, the block's sums from zero.
    auto forEachPass = [&](int last, HeldSums& sums, const std::function<void(int, int)>& pass) {
        forEachBlock(1, last, tables.blockRows, [&](int from, int to, bool firstPart) {
            if (!firstPart) sums.hold();
            for (int first = from; first <= to; first += rowsPerPass) pass(first, std::min(to, first + rowsPerPass - 1));
            if (!firstPart) sums.addBack();
        });
    };
    std::vector<std::span<double>> trainingSums{
        std::span(columnSums).first(static_cast<std::size_t>(ColumnSum::trainingMagnitude) * layer.columnSumsWidth)};
    std::vector<std::span<double>> checkingSums;
    for (PairBatch& batch : batches) {
        trainingSums.push_back(std::span(&batch.sums[0][0], sizeof batch.sums / sizeof(double)));
        checkingSums.push_back(std::span(batch.squaredError));
    }
    HeldSums heldTraining(std::move(trainingSums)), heldChecking(std::move(checkingSums));

    forEachPass(tables.trainingCount, heldTraining, [&](int first, int last) {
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
    forEachPass(tables.observationCount, heldChecking, [&](int first, int last) {
        runTasks(pairTasks, [&](std::size_t task) {
            batchesOf(task, [&](PairBatch* run, std::size_t n) { kernel.outputs(layer, run, n, first, last); });
        });
    });
    storeFits(layer, batches, fits);
}

}  // namespace morvale
