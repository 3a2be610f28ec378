/*
 * Fits a six-coefficient quadratic in two columns, by least squares on the training rows, to every
 * pair p < q of a layer's columns, and scores it on the checking rows. Sums over training rows go
 * through a solve to coefficients, and those through the output polynomial to squared errors. One
 * route exposes these steps with flat value arrays between them, so that callers can combine
 * blocks of rows; the other keeps everything in reused batches and hands out fits a block of pairs
 * at a time. Tasks write disjoint columns or batches, so the thread count does not affect the
 * sums.
 */
#include "network/candidate_fits.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

#include "network/fitting.h"

namespace morvale {

namespace {

// Each task reads its rows from the shared cache once for all its batches:
// as many batches to a task as still leave every thread a few tasks.
constexpr std::size_t batchesPerTaskAtMost = 32;
constexpr std::size_t tasksPerThread = 4;
// Keep this a multiple of the four lanes. The column kernel stores whole lanes, so a task ending
// in mid-group would also write the first columns of its neighbour; as it is, only the last task
// can end short, and its extra lanes land in the padding of columnSumsWidth.
constexpr std::size_t columnsPerTask = 8;
constexpr std::size_t passBytes = std::size_t{4} << 20;
constexpr std::size_t passRowsAtLeast = 256;
// The order is that of PairSums in the kernels: uv, uvv, uuv, uuvv, uuuv, uvvv, yuv. The flat
// training sums keep seven consecutive values per pair in this order.
constexpr std::size_t pairSumKinds = 7;
constexpr std::size_t coefficientCount = 6;
constexpr std::size_t solutionValuesPerPair = coefficientCount + 1;  // and whether the training rows are checked

// A negative count becomes 0 here; converted directly it would wrap to a huge size.
std::size_t columnCount(int inputCount) { return static_cast<std::size_t>(std::max(inputCount, 0)); }

// The one-column sums as the kernels lay them out: wide enough for a batch's lanes.
std::size_t columnSumsWidth(int inputCount) { return columnCount(inputCount) + PairBatch::lanesAtMost; }

// Leaves columnSums and sumY unset: the summing and output kernels do not read them, only the
// solve does, and its callers fill them in themselves.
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
    // Column p has inputCount - p partners, rounded up to whole batches. With 6 columns, p = 1 has
    // 5 partners and takes 2 batches, p = 2 to 5 take one each, 6 in all. The count must agree
    // with the loops below, which write through a bare pointer.
    for (int p = 1; p < inputCount; ++p) count += static_cast<std::size_t>((inputCount - p + lanes - 1) / lanes);
    std::vector<PairBatch> batches(count);  // zeroed in one piece, which costs less than one by one
    PairBatch* batch = batches.data();
    for (int p = 1; p < inputCount; ++p) {
        for (int q0 = p + 1; q0 <= inputCount; q0 += lanes, ++batch) {
            // The last batch of a p may be short: with 6 columns, p = 1 gives q0 = 2 with 4 lanes,
            // then q0 = 6 with 1.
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
        // The nonFinite sum adds u - u per row, which is 0 for finite values and NaN otherwise,
        // and NaN != 0 holds. The magnitude alone cannot be relied on, since larger may drop a
        // NaN. An infinite magnitude makes the solve's bound infinite or NaN, so the training
        // outputs of pairs with this column are computed rather than skipped.
        if (nonFinite[c] != 0.0) magnitudes[c] = std::numeric_limits<double>::infinity();
    }
}

// The sum of term(r) over rows first..last of a block, from zero in row order.
template <class Term>
double blockPart(int first, int last, Term term) {
    double part = 0;
    // Row order matters to the last bit, as floating-point addition is not associative. An empty
    // range gives 0.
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
        // More than one thread implies a pool, which run relies on when it uses workers_ without a
        // check.
        threads_ = workers_ ? threadsForLayer(pairs, rows, workers_->threadCount()) : 1;
        const auto threads = static_cast<std::size_t>(threads_);
        // Batches divided by four tasks per thread, rounded up. With 100 batches and 4 threads
        // this is (100 + 15) / 16 = 7 batches a task, hence 15 tasks. The lower bound of 1 also
        // keeps pairTasks from dividing by zero when there are no batches.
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
        // task must be below pairTasks(), or the subtraction below wraps. The last task takes what
        // remains. Runs of different tasks do not overlap, so each can write its batches without
        // locking.
        const std::size_t first = task * perTask_;
        work(&batches_[first], std::min(perTask_, batches_.size() - first));
    }
    template <class Work>
    void runOnBatches(Work work) const {
        run(pairTasks(), [&](std::size_t task) { onBatches(task, work); });
    }

private:
    // Held by reference, with perTask_ worked out from its size: the vector must outlive this
    // object and keep its size while tasks run.
    std::vector<PairBatch>& batches_;
    WorkerPool* workers_;
    int threads_;
    std::size_t perTask_;
};

// Passes over rows 1..last, each small enough to stay in the shared cache
// while every task reads it, however large the table.
void forEachPass(const LayerTables& tables, int last, const std::function<void(int, int)>& pass) {
    // For a stride of 64 a row takes 512 bytes, so a pass is 8192 rows. A stride of 4096 would
    // give only 128, which is raised to 256. A stride of 0 counts as 1 to avoid dividing by zero.
    const int rowsPerPass = static_cast<int>(
        std::max(passRowsAtLeast, passBytes / (sizeof(double) * std::max<std::size_t>(tables.stride, 1))));
    // Passes do not change results: the kernels load the sums left by the previous pass and go on
    // from them. Blocks of rows do, since each is summed from zero and then added.
    for (int first = 1; first <= last; first += rowsPerPass) pass(first, std::min(last, first + rowsPerPass - 1));
}

}  // namespace

// The result points into data and both tables and owns nothing, so they must outlive it and must
// not reallocate.
LayerTables layerTables(const DataTable& data, const ObservationTable& fitted, const ObservationTable& outputs,
                        int inputCount, int blockRows) {
    // A single stride steps through both tables, so unequal widths would read the wrong cells from
    // one of them.
    if (fitted.stride() != outputs.stride()) throw std::invalid_argument("a layer's tables of different widths");
    return {fitted.cells(),     outputs.cells(),       fitted.stride(), data.y.data(),
            data.trainingCount, data.observationCount, inputCount,      blockRows};
}

int threadsForLayer(std::size_t pairs, int rows, int available) {
    const std::size_t work = pairs * static_cast<std::size_t>(std::max(rows, 0));
    const auto most = static_cast<std::size_t>(std::max(available, 1));
    // 4950 pairs over 2000 rows are 9.9 million pair-rows, hence 9 threads, or 8 if only 8 are
    // available. Less than a million divides to 0 and is raised to 1.
    return static_cast<int>(std::clamp<std::size_t>(work / pairRowsPerThread, 1, most));
}

LayerTables blockOfTables(const LayerTables& tables, int first, int last) {
    // Rows count from 1 and row r starts at r * stride, so moving the pointers by first - 1 rows
    // makes row first read as row 1 of the block.
    const auto before = static_cast<std::size_t>(first - 1);
    const int rows = last - first + 1;
    LayerTables block = tables;
    block.fitTable += before * tables.stride;
    block.outputTable += before * tables.stride;
    block.y += before;
    block.observationCount = rows;
    // Training rows come first in the tables. With 700 of them and blocks of 512 rows, the first
    // block has 512, the second 700 - 512 = 188, and in the third the negative difference is
    // clamped to 0.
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
    // The kernel adds to what the batches hold, so sums left from an earlier block would be
    // counted again.
    for (PairBatch& batch : batches) std::fill_n(&batch.sums[0][0], sizeof batch.sums / sizeof(double), 0.0);
    const BatchTasks tasks(batches, settings, block.observationCount);
    const std::size_t columnTasks = (columnCount(n) + columnsPerTask - 1) / columnsPerTask;
    forEachPass(block, block.trainingCount, [&](int first, int last) {
        // One index range serves both kinds of work, columns first. With 20 columns there are 3
        // column tasks, so task 3 is pair task 0. Both kinds only read the tables and write to
        // places of their own.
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
            // Drops the lane padding. Slot 0 is the sum of y, then each kind takes n consecutive
            // slots: for 3 columns, kind 0 is in 1..3 and kind 1 in 4..6. The pair sums follow the
            // last kind.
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
    // The indexing below trusts this size, so it is checked before anything is read.
    if (total.values.size() != TrainingSums::sizeFor(n)) throw std::invalid_argument("training sums of the wrong size");
    LayerColumns layer;
    layer.trainingCount = trainingCount;
    layer.inputCount = n;
    layer.columnSumsWidth = columnSumsWidth(n);
    layer.sumY = total.values[0];
    // The padding is put back, as zeros: the solve loads four columns from q0, and for q0 = n it
    // reads up to column n + 3.
    std::vector<double> columnSums(columnSumKinds * layer.columnSumsWidth);
    for (std::size_t kind = 0; kind < columnSumKinds; ++kind) {
        for (std::size_t c = 1; c <= columnCount(n); ++c) {
            columnSums[kind * layer.columnSumsWidth + c] = total.values[kind * columnCount(n) + c];
        }
    }
    // Must come before the solve, which reads the magnitudes to decide whether a batch's training
    // outputs can be skipped.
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
        // The flag belongs to the whole batch but is stored with each pair, so that the solution
        // can be read without knowing how pairs were batched.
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
        // Starts the conjunction over the lanes below. A single pair not shown to be finite makes
        // its whole batch compute the training rows.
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
    // Runs over all rows: training rows can only affect nonFinite, and checking rows give the
    // squared error.
    forEachPass(block, block.observationCount, [&](int first, int last) {
        tasks.runOnBatches([&](PairBatch* run, std::size_t count) { kernel.outputs(layer, run, count, first, last); });
    });

    CheckingSums sums = CheckingSums::zero(n);
    const std::size_t pairs = pairCount(n);
    // A block made up of training rows alone gives an empty range and contributes 0.
    sums.values[0] =
        blockPart(block.trainingCount + 1, block.observationCount, [&](int r) { return block.y[r] * block.y[r]; });
    forEachPair(batches, [&](const PairBatch& batch, int lane, std::size_t pair) {
        // Slot 0 is the sum of y * y, then come all squared errors, then all nonFinite sums. For 3
        // pairs these are slots 1..3 and 4..6. Unused lanes of short batches are not copied.
        sums.values[1 + pair] = batch.squaredError[lane];
        sums.values[1 + pairs + pair] = batch.nonFinite[lane];
    });
    return sums;
}

}  // namespace

namespace {

// A block of pairs: as many batches as keep a layer's memory small whatever
// its number of pairs, and its threads busy.
constexpr std::size_t batchesPerPairBlock = std::size_t{1} << 14;

// The batches of a layer in pair order, a block of them at a time.
class BatchCursor {
public:
    explicit BatchCursor(int inputCount) : n_(inputCount) {}
    // The next block into batches, zeroed but for the pairs; false after the last.
    bool next(std::vector<PairBatch>& batches) {
        // Clearing keeps the capacity, so later blocks reuse the memory of the first.
        batches.clear();
        const int lanes = PairBatch::lanesAtMost;
        while (p_ < n_ && batches.size() < batchesPerPairBlock) {
            PairBatch& batch = batches.emplace_back();
            batch.p = p_, batch.q0 = q0_, batch.lanes = std::min(lanes, n_ - q0_ + 1);
            q0_ += lanes;
            // Moves on to the next p once its partners are used up: with 6 columns, after p = 1,
            // q0 = 6 comes p = 2, q0 = 3. A block may end in the middle of a p, and the next call
            // resumes there.
            if (q0_ > n_) q0_ = ++p_ + 1;
        }
        return !batches.empty();
    }

private:
    int n_, p_ = 1, q0_ = 2;
};

// What every pair of a layer shares: the one-column sums of the training
// rows (laid out for the kernels, columns with a value that is not finite
// marked), y * 1.0 over them, and y * y over the checking rows, each summed
// by blocks of rows as the steps sum them.
struct LayerTotals {
    std::vector<double> columnSums;
    double sumY = 0, checkingYY = 0;
};

// Runs task(0..count) on the threads the settings have, or on the caller.
void runTasks(const FitSettings& settings, int threads, std::size_t count,
              const std::function<void(std::size_t)>& task) {
    if (threads > 1) {
        settings.workers->run(count, task, threads);
    } else {
        for (std::size_t i = 0; i < count; ++i) task(i);
    }
}

LayerTotals layerTotals(const LayerTables& tables, const FitSettings& settings) {
    const int n = tables.inputCount;
    const std::size_t width = columnSumsWidth(n);
    LayerTotals totals;
    totals.columnSums.assign(columnSumKinds * width, 0.0);
    // Holds one block's sums, refilled with zeros for each block, so that every block is summed on
    // its own before it joins the totals.
    std::vector<double> part(totals.columnSums.size());
    const CandidateKernel& kernel = candidateKernel(settings.path);
    const std::size_t columnTasks = (columnCount(n) + columnsPerTask - 1) / columnsPerTask;
    const int threads =
        settings.workers ? threadsForLayer(columnCount(n), tables.trainingCount, settings.workers->threadCount()) : 1;
    const std::size_t magnitudes = static_cast<std::size_t>(ColumnSum::trainingMagnitude) * width;
    forEachBlock(1, tables.trainingCount, tables.blockRows, [&](int from, int to, bool firstBlock) {
        const LayerTables block = blockOfTables(tables, from, to);
        const LayerColumns layer = columnsOf(block);
        std::ranges::fill(part, 0.0);
        forEachPass(block, block.trainingCount, [&](int first, int last) {
            runTasks(settings, threads, columnTasks, [&](std::size_t task) {
                const int firstColumn = 1 + static_cast<int>(task * columnsPerTask);
                const int lastColumn = std::min(n, firstColumn + static_cast<int>(columnsPerTask) - 1);
                kernel.columnSums(layer, part.data(), firstColumn, lastColumn, first, last);
            });
        });
        const double sumY = blockPart(1, block.trainingCount, [&](int r) { return block.y[r] * 1.0; });
        totals.sumY = firstBlock ? sumY : totals.sumY + sumY;
        for (std::size_t kind = 0; kind < columnSumKinds; ++kind) {
            for (std::size_t c = 1; c <= columnCount(n); ++c) {
                const std::size_t i = kind * width + c;
                double& total = totals.columnSums[i];
                // Magnitudes combine by maximum, the other kinds by addition: block maxima of 3
                // and 5 give 5, not 8. A NaN in a nonFinite sum survives the addition, so one bad
                // block is enough to mark the column.
                total = firstBlock                                  ? part[i]
                        : i >= magnitudes && i < magnitudes + width ? std::max(total, part[i])
                                                                    : total + part[i];
            }
        }
    });
    LayerColumns layer = columnsOf(tables);
    // Done once all blocks are in, so that the marking sees a non-finite value from any of them.
    markNonFiniteColumns(layer, totals.columnSums);
    forEachBlock(1, tables.observationCount, tables.blockRows, [&](int from, int to, bool firstBlock) {
        const LayerTables block = blockOfTables(tables, from, to);
        const double yy =
            blockPart(block.trainingCount + 1, block.observationCount, [&](int r) { return block.y[r] * block.y[r]; });
        totals.checkingYY = firstBlock ? yy : totals.checkingYY + yy;
    });
    return totals;
}

// The sums of a block of pairs over the blocks of rows so far, where there
// are several: each block's part added in block order.
struct RunningParts {
    std::vector<double> pairSums, squaredErrors, nonFinite;
};

// Adds the values of each batch that select picks out to running, or starts
// it with them for the first block of rows.
template <class Select>
void addBlockPart(std::vector<PairBatch>& batches, std::vector<double>& running, bool firstBlock, Select select) {
    // batches must not be empty, as the first one gives the number of values per batch. Resizing
    // for each block of pairs also fits a shorter last block.
    if (firstBlock) running.resize(batches.size() * select(batches.front()).size());
    std::size_t i = 0;
    for (PairBatch& batch : batches) {
        // select returns a span over the batch's own array, so nothing is copied here, and
        // takeTotals can write back through the same selector.
        for (double& value : select(batch)) {
            if (firstBlock)
                running[i] = value;
            else
                running[i] += value;
            ++i;
        }
    }
}

// running back into each batch, once every block of rows is in it.
template <class Select>
void takeTotals(std::vector<PairBatch>& batches, const std::vector<double>& running, Select select) {
    std::size_t i = 0;
    for (PairBatch& batch : batches) {
        // Reads in the order addBlockPart wrote, so batches must be the same vector, unchanged in
        // between.
        for (double& value : select(batch)) value = running[i++];
    }
}

// The block of pairs in batches fitted: coefficients, squared errors and
// the check of the training rows in each batch, summed block of rows by
// block of rows as the steps sum them.
void fitBatches(const LayerTables& tables, const LayerTotals& totals, std::vector<PairBatch>& batches,
                RunningParts& running, const FitSettings& settings) {
    const CandidateKernel& kernel = candidateKernel(settings.path);
    const auto pairSums = [](PairBatch& batch) {
        return std::span(&batch.sums[0][0], sizeof batch.sums / sizeof(double));
    };
    const auto squaredErrors = [](PairBatch& batch) { return std::span(batch.squaredError); };
    const auto nonFinite = [](PairBatch& batch) { return std::span(batch.nonFinite); };
    // With a single block the batch already holds the final sums, so the detour through running is
    // skipped.
    const bool severalTrainingBlocks = tables.trainingCount > tables.blockRows;
    const bool severalBlocks = tables.observationCount > tables.blockRows;

    const BatchTasks trainingTasks(batches, settings, tables.trainingCount);
    forEachBlock(1, tables.trainingCount, tables.blockRows, [&](int from, int to, bool firstBlock) {
        const LayerTables block = blockOfTables(tables, from, to);
        const LayerColumns layer = columnsOf(block);
        if (!firstBlock) {
            // The first block finds the batches zeroed by the cursor. Later ones still hold the
            // previous block's part, which has already been added to running.
            for (PairBatch& batch : batches) std::ranges::fill(pairSums(batch), 0.0);
        }
        forEachPass(block, block.trainingCount, [&](int first, int last) {
            trainingTasks.runOnBatches(
                [&](PairBatch* run, std::size_t count) { kernel.pairSums(layer, run, count, first, last); });
        });
        if (severalTrainingBlocks) addBlockPart(batches, running.pairSums, firstBlock, pairSums);
    });
    // The solve reads the sums from the batches, which at this point hold only the last block's
    // part.
    if (severalTrainingBlocks) takeTotals(batches, running.pairSums, pairSums);

    LayerColumns solved;
    solved.trainingCount = tables.trainingCount;
    solved.inputCount = tables.inputCount;
    solved.columnSumsWidth = columnSumsWidth(tables.inputCount);
    solved.columnSums = totals.columnSums.data();
    solved.sumY = totals.sumY;
    // Writes coefficients and trainingChecked into the batches; the output passes below need both.
    trainingTasks.runOnBatches([&](PairBatch* run, std::size_t count) { kernel.solve(solved, run, count); });

    // The threads are worked out anew, because the outputs may cover more rows than the training
    // sums did.
    const BatchTasks outputTasks(batches, settings, tables.observationCount);
    forEachBlock(1, tables.observationCount, tables.blockRows, [&](int from, int to, bool firstBlock) {
        const LayerTables block = blockOfTables(tables, from, to);
        const LayerColumns layer = columnsOf(block);
        for (PairBatch& batch : batches) {
            std::ranges::fill(batch.squaredError, 0.0);
            std::ranges::fill(batch.nonFinite, 0.0);
        }
        forEachPass(block, block.observationCount, [&](int first, int last) {
            outputTasks.runOnBatches(
                [&](PairBatch* run, std::size_t count) { kernel.outputs(layer, run, count, first, last); });
        });
        if (severalBlocks) {
            addBlockPart(batches, running.squaredErrors, firstBlock, squaredErrors);
            addBlockPart(batches, running.nonFinite, firstBlock, nonFinite);
        }
    });
    if (severalBlocks) {
        takeTotals(batches, running.squaredErrors, squaredErrors);
        takeTotals(batches, running.nonFinite, nonFinite);
    }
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
    // Sized by the solution, not the block; checkingSumsOf throws if the two disagree on the
    // number of columns.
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
    // Grows but does not shrink: entries beyond the last pair keep whatever they held.
    if (fits.size() < pairs + 1) fits.resize(pairs + 1);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        const double* k = &solution.values[pair * solutionValuesPerPair];
        CandidateFit& fit = fits[pair + 1];
        // Pairs count from 0 in the flat arrays and from 1 in fits. The comparison with 0 is false
        // for NaN, so any non-finite training output clears finiteOnTraining.
        fit = {k[0], k[1], k[2], k[3], k[4], k[5], total.values[1 + pair], total.values[1 + pairs + pair] == 0.0};
        fit.error = fit.finiteOnTraining ? relativeError(fit.squaredError, total.values[0]) : unusableError;
    }
}

void fitLayerCandidates(const LayerTables& tables, std::vector<CandidateFit>& fits, const FitSettings& settings) {
    const std::size_t count = pairCount(tables.inputCount);
    // Must precede the copying below, which does not grow the vector. A layer without pairs still
    // gets slot 0.
    if (fits.size() < count + 1) fits.resize(count + 1);
    fitLayerInPairBlocks(tables, settings, [&](std::size_t firstPair, std::span<const CandidateFit> block) {
        std::ranges::copy(block, fits.begin() + static_cast<std::ptrdiff_t>(firstPair));
    });
}

void fitLayerInPairBlocks(const LayerTables& tables, const FitSettings& settings, const PairBlockFits& take) {
    if (pairCount(tables.inputCount) == 0) return;
    // Computed once for the layer, since the one-column sums do not depend on which pairs are
    // being fitted.
    const LayerTotals totals = layerTotals(tables, settings);
    BatchCursor cursor(tables.inputCount);
    std::vector<PairBatch> batches;
    RunningParts running;
    // Reused for each block, so the span given to take is valid only during that call; a receiver
    // that wants to keep the fits must copy them.
    std::vector<CandidateFit> fits;
    // fits still holds the finished block when the step runs, so its size advances firstPair:
    // after a first block of 60,000 fits the next starts at pair 60,001. Clearing fits at the end
    // of the body would break the numbering.
    for (std::size_t firstPair = 1; cursor.next(batches); firstPair += fits.size()) {
        fitBatches(tables, totals, batches, running, settings);
        fits.clear();
        for (const PairBatch& batch : batches) {
            // Stops at the lanes in use. The unused lanes of a short batch stand for no pair, and
            // including them would shift the numbers of all later pairs.
            for (int lane = 0; lane < batch.lanes; ++lane) {
                CandidateFit& fit = fits.emplace_back();
                fit = {batch.coefficients[0][lane], batch.coefficients[1][lane], batch.coefficients[2][lane],
                       batch.coefficients[3][lane], batch.coefficients[4][lane], batch.coefficients[5][lane],
                       batch.squaredError[lane],    batch.nonFinite[lane] == 0.0};
                fit.error = fit.finiteOnTraining ? relativeError(fit.squaredError, totals.checkingYY) : unusableError;
            }
        }
        take(firstPair, fits);
    }
}

}  // namespace morvale
