#include "network/candidate_fits.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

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
constexpr std::size_t pairSumKinds = 7;
constexpr std::size_t coefficientCount = 6;
constexpr std::size_t solutionValuesPerPair = coefficientCount + 1;  // and whether the training rows are checked

std::size_t columnCount(int inputCount) { return static_cast<std::size_t>(std::max(inputCount, 0)); }

// The one-column sums as the kernels lay them out: wide enough for a batch's lanes.
std::size_t columnSumsWidth(int inputCount) { return columnCount(inputCount) + PairBatch::lanesAtMost; }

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
    layer.columnSumsWidth = columnSumsWidth(tables.inputCount);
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

// visit(batch, lane, pair) for every pair of the batches, pair from 0: the
// batches' lanes are the pairs in pair order.
template <class Visit>
void forEachPair(std::vector<PairBatch>& batches, Visit visit) {
    std::size_t pair = 0;
    for (PairBatch& batch : batches) {
        for (int lane = 0; lane < batch.lanes; ++lane) visit(batch, lane, pair++);
    }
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

// The sum of term(r) over rows first..last of a block, from zero in row order.
template <class Term>
double blockPart(int first, int last, Term term) {
    double part = 0;
    for (int r = first; r <= last; ++r) part += term(r);
    return part;
}

// Tasks on the threads: runs of batches in pair order, or groups of columns
// for their own sums, small enough to share the rows among threads evenly.
class BatchTasks {
public:
    // Threads by the work: a block of few rows or pairs stays on the caller.
    BatchTasks(std::vector<PairBatch>& batches, const FitSettings& settings, int rows)
        : batches_(batches), workers_(settings.workers.get()) {
        std::size_t pairs = 0;
        for (const PairBatch& batch : batches) pairs += static_cast<std::size_t>(batch.lanes);
        threads_ = workers_ ? threadsForLayer(pairs, rows, workers_->threadCount()) : 1;
        const auto threads = static_cast<std::size_t>(threads_);
        perTask_ = std::clamp<std::size_t>((batches.size() + threads * tasksPerThread - 1) / (threads * tasksPerThread),
                                           1, batchesPerTaskAtMost);
    }

    std::size_t pairTasks() const { return (batches_.size() + perTask_ - 1) / perTask_; }

    void run(std::size_t tasks, const std::function<void(std::size_t)>& task) const {
        if (threads_ > 1) {
            workers_->run(tasks, task, threads_);
        } else {
            for (std::size_t i = 0; i < tasks; ++i) task(i);
        }
    }
    // work(run, count) on the batches of pair task number task.
    template <class Work>
    void onBatches(std::size_t task, Work work) const {
        const std::size_t first = task * perTask_;
        work(&batches_[first], std::min(perTask_, batches_.size() - first));
    }
    template <class Work>
    void runOnBatches(Work work) const {
        run(pairTasks(), [&](std::size_t task) { onBatches(task, work); });
    }

private:
    std::vector<PairBatch>& batches_;
    WorkerPool* workers_;
    int threads_;
    std::size_t perTask_;
};

// Passes over rows 1..last, each small enough to stay in the shared cache
// while every task reads it, however large the table.
void forEachPass(const LayerTables& tables, int last, const std::function<void(int, int)>& pass) {
    const int rowsPerPass = static_cast<int>(
        std::max(passRowsAtLeast, passBytes / (sizeof(double) * std::max<std::size_t>(tables.stride, 1))));
    for (int first = 1; first <= last; first += rowsPerPass) pass(first, std::min(last, first + rowsPerPass - 1));
}

// The blocks of rows 1..last of tables, each summed by part, combined in
// block order; zero sums without a block.
template <class Sums, class Part>
Sums combinedBlocks(const LayerTables& tables, int last, Part part) {
    std::optional<Sums> total;
    forEachBlock(1, last, tables.blockRows, [&](int from, int to, bool) {
        Sums sums = part(blockOfTables(tables, from, to));
        total = total ? combine(std::move(*total), sums) : std::move(sums);
    });
    return total ? std::move(*total) : Sums::zero(tables.inputCount);
}

}  // namespace

LayerTables layerTables(const DataTable& data, const ObservationTable& fitted, const ObservationTable& outputs,
                        int inputCount, int blockRows) {
    if (fitted.stride() != outputs.stride()) throw std::invalid_argument("a layer's tables of different widths");
    return {fitted.cells(),     outputs.cells(),       fitted.stride(), data.y.data(),
            data.trainingCount, data.observationCount, inputCount,      blockRows};
}

int threadsForLayer(std::size_t pairs, int rows, int available) {
    const std::size_t work = pairs * static_cast<std::size_t>(std::max(rows, 0));
    const auto most = static_cast<std::size_t>(std::max(available, 1));
    return static_cast<int>(std::clamp<std::size_t>(work / pairRowsPerThread, 1, most));
}

LayerTables blockOfTables(const LayerTables& tables, int first, int last) {
    const auto before = static_cast<std::size_t>(first - 1);
    const int rows = last - first + 1;
    LayerTables block = tables;
    block.fitTable += before * tables.stride;
    block.outputTable += before * tables.stride;
    block.y += before;
    block.observationCount = rows;
    block.trainingCount = std::clamp(tables.trainingCount - (first - 1), 0, rows);
    return block;
}

namespace {

// The steps on the batches of the layer, which each step overwrites: one
// set of batches serves every step and block of a layer.
TrainingSums trainingSumsOf(const LayerTables& block, std::vector<PairBatch>& batches, const FitSettings& settings) {
    const int n = block.inputCount;
    const CandidateKernel& kernel = candidateKernel(settings.path);
    const LayerColumns layer = columnsOf(block);
    std::vector<double> columnSums(columnSumKinds * layer.columnSumsWidth);
    for (PairBatch& batch : batches) std::fill_n(&batch.sums[0][0], sizeof batch.sums / sizeof(double), 0.0);
    const BatchTasks tasks(batches, settings, block.observationCount);
    const std::size_t columnTasks = (columnCount(n) + columnsPerTask - 1) / columnsPerTask;
    forEachPass(block, block.trainingCount, [&](int first, int last) {
        tasks.run(columnTasks + tasks.pairTasks(), [&](std::size_t task) {
            if (task < columnTasks) {
                const int firstColumn = 1 + static_cast<int>(task * columnsPerTask);
                const int lastColumn = std::min(n, firstColumn + static_cast<int>(columnsPerTask) - 1);
                kernel.columnSums(layer, columnSums.data(), firstColumn, lastColumn, first, last);
            } else {
                tasks.onBatches(task - columnTasks, [&](PairBatch* run, std::size_t count) {
                    kernel.pairSums(layer, run, count, first, last);
                });
            }
        });
    });

    TrainingSums sums = TrainingSums::zero(n);
    double* out = sums.values.data();
    out[0] = blockPart(1, block.trainingCount, [&](int r) { return block.y[r] * 1.0; });
    for (std::size_t kind = 0; kind < columnSumKinds; ++kind) {
        for (std::size_t c = 1; c <= columnCount(n); ++c) {
            out[kind * columnCount(n) + c] = columnSums[kind * layer.columnSumsWidth + c];
        }
    }
    double* pairSums = out + 1 + columnSumKinds * columnCount(n);
    forEachPair(batches, [&](const PairBatch& batch, int lane, std::size_t pair) {
        for (std::size_t s = 0; s < pairSumKinds; ++s) pairSums[pair * pairSumKinds + s] = batch.sums[s][lane];
    });
    return sums;
}

LayerSolution solutionOf(const TrainingSums& total, int trainingCount, std::vector<PairBatch>& batches,
                         const FitSettings& settings) {
    const int n = total.inputCount;
    if (total.values.size() != TrainingSums::sizeFor(n)) throw std::invalid_argument("training sums of the wrong size");
    LayerColumns layer;
    layer.trainingCount = trainingCount;
    layer.inputCount = n;
    layer.columnSumsWidth = columnSumsWidth(n);
    layer.sumY = total.values[0];
    std::vector<double> columnSums(columnSumKinds * layer.columnSumsWidth);
    for (std::size_t kind = 0; kind < columnSumKinds; ++kind) {
        for (std::size_t c = 1; c <= columnCount(n); ++c) {
            columnSums[kind * layer.columnSumsWidth + c] = total.values[kind * columnCount(n) + c];
        }
    }
    markNonFiniteColumns(layer, columnSums);
    layer.columnSums = columnSums.data();
    const double* pairSums = total.values.data() + 1 + columnSumKinds * columnCount(n);
    forEachPair(batches, [&](PairBatch& batch, int lane, std::size_t pair) {
        for (std::size_t s = 0; s < pairSumKinds; ++s) batch.sums[s][lane] = pairSums[pair * pairSumKinds + s];
    });
    const CandidateKernel& kernel = candidateKernel(settings.path);
    BatchTasks(batches, settings, trainingCount).runOnBatches([&](PairBatch* run, std::size_t count) {
        kernel.solve(layer, run, count);
    });

    LayerSolution solution = LayerSolution::of(n, std::vector<double>(LayerSolution::sizeFor(n)));
    forEachPair(batches, [&](const PairBatch& batch, int lane, std::size_t pair) {
        double* out = &solution.values[pair * solutionValuesPerPair];
        for (std::size_t k = 0; k < coefficientCount; ++k) out[k] = batch.coefficients[k][lane];
        out[coefficientCount] = batch.trainingChecked ? 1.0 : 0.0;
    });
    return solution;
}

CheckingSums checkingSumsOf(const LayerTables& block, const LayerSolution& solution, std::vector<PairBatch>& batches,
                            const FitSettings& settings) {
    const int n = solution.inputCount;
    if (block.inputCount != n || solution.values.size() != LayerSolution::sizeFor(n)) {
        throw std::invalid_argument("coefficients of another layer");
    }
    for (PairBatch& batch : batches) {
        batch.trainingChecked = true;
        std::ranges::fill(batch.squaredError, 0.0);
        std::ranges::fill(batch.nonFinite, 0.0);
    }
    forEachPair(batches, [&](PairBatch& batch, int lane, std::size_t pair) {
        const double* in = &solution.values[pair * solutionValuesPerPair];
        for (std::size_t k = 0; k < coefficientCount; ++k) batch.coefficients[k][lane] = in[k];
        batch.trainingChecked = batch.trainingChecked && in[coefficientCount] != 0.0;
    });
    const CandidateKernel& kernel = candidateKernel(settings.path);
    const LayerColumns layer = columnsOf(block);
    const BatchTasks tasks(batches, settings, block.observationCount);
    forEachPass(block, block.observationCount, [&](int first, int last) {
        tasks.runOnBatches([&](PairBatch* run, std::size_t count) { kernel.outputs(layer, run, count, first, last); });
    });

    CheckingSums sums = CheckingSums::zero(n);
    const std::size_t pairs = pairCount(n);
    sums.values[0] =
        blockPart(block.trainingCount + 1, block.observationCount, [&](int r) { return block.y[r] * block.y[r]; });
    forEachPair(batches, [&](const PairBatch& batch, int lane, std::size_t pair) {
        sums.values[1 + pair] = batch.squaredError[lane];
        sums.values[1 + pairs + pair] = batch.nonFinite[lane];
    });
    return sums;
}

}  // namespace

TrainingSums blockTrainingSums(const LayerTables& block, const FitSettings& settings) {
    std::vector<PairBatch> batches = pairBatches(block.inputCount);
    return trainingSumsOf(block, batches, settings);
}

LayerSolution solveLayer(const TrainingSums& total, int trainingCount, const FitSettings& settings) {
    std::vector<PairBatch> batches = pairBatches(total.inputCount);
    return solutionOf(total, trainingCount, batches, settings);
}

CheckingSums blockCheckingSums(const LayerTables& block, const LayerSolution& solution, const FitSettings& settings) {
    std::vector<PairBatch> batches = pairBatches(solution.inputCount);
    return checkingSumsOf(block, solution, batches, settings);
}

void storeLayerFits(const LayerSolution& solution, const CheckingSums& total, std::vector<CandidateFit>& fits) {
    const int n = solution.inputCount;
    if (total.inputCount != n || total.values.size() != CheckingSums::sizeFor(n) ||
        solution.values.size() != LayerSolution::sizeFor(n)) {
        throw std::invalid_argument("checking sums of another layer");
    }
    const std::size_t pairs = pairCount(n);
    if (fits.size() < pairs + 1) fits.resize(pairs + 1);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        const double* k = &solution.values[pair * solutionValuesPerPair];
        CandidateFit& fit = fits[pair + 1];
        fit = {k[0], k[1], k[2], k[3], k[4], k[5], total.values[1 + pair], total.values[1 + pairs + pair] == 0.0};
        fit.error = fit.finiteOnTraining ? relativeError(fit.squaredError, total.values[0]) : unusableError;
    }
}

void fitLayerCandidates(const LayerTables& tables, std::vector<CandidateFit>& fits, const FitSettings& settings) {
    const int n = tables.inputCount;
    const std::size_t count = pairCount(n);
    if (fits.size() < count + 1) fits.resize(count + 1);
    if (count == 0) return;
    std::vector<PairBatch> batches = pairBatches(n);
    const TrainingSums training = combinedBlocks<TrainingSums>(
        tables, tables.trainingCount,
        [&](const LayerTables& block) { return trainingSumsOf(block, batches, settings); });
    const LayerSolution solution = solutionOf(training, tables.trainingCount, batches, settings);
    const CheckingSums checking = combinedBlocks<CheckingSums>(
        tables, tables.observationCount,
        [&](const LayerTables& block) { return checkingSumsOf(block, solution, batches, settings); });
    storeLayerFits(solution, checking, fits);
}

}  // namespace morvale
