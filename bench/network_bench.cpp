// Network construction and evaluation at the largest sizes a data set allows:
// 150 observations, 24 X variables, so 276 candidates per layer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "built_network.h"
#include "full_data_set.h"
#include "network/block_evaluator.h"
#include "network/evaluator.h"

namespace morvale {
namespace {

// Times how fast networks are constructed and how fast a finished 40-layer network is evaluated,
// on one synthetic data set that comes out the same for each benchmark because its random seed is
// fixed. The construction benchmarks call constructLayers inside the timed loop and keep one
// CandidatePool across iterations. The evaluation benchmarks build the network before the loop, so
// only the evaluation is timed, first row by row and at the end in blocks. Where items are
// reported they are candidates for construction and rows for evaluation.
std::unique_ptr<DataSet> fullDataSet() {
    auto data = std::make_unique<DataSet>();
    fillFullDataSet(*data);
    return data;
}

// Arg 0: the scalar reference path, a pair at a time; 1: the portable kernel; 2: AVX2.
FitSettings pathSettings(std::int64_t path) {
    FitSettings settings;
    // Arg 0 also gets the portable path below, so only arg 2 ever asks for AVX2.
    settings.onePairAtATime = path == 0;
    settings.path = path == 2 ? KernelPath::avx2 : KernelPath::portable;
    return settings;
}

void BM_FirstLayer(benchmark::State& state) {
    // Checked before any setup: args 0 and 1 run on every processor, and arg 2 is reported as
    // skipped rather than run without its instructions.
    if (state.range(0) == 2 && !avx2Available()) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    auto data = fullDataSet();
    CandidatePool pool;
    pool.fitSettings = pathSettings(state.range(0));
    Network network;
    for (auto _ : state) benchmark::DoNotOptimize(constructLayers(*data, pool, network, 1));
    // The number of the last pair, 23 with 24, serves as the count of pairs: 24 * 23 / 2 = 276
    // candidates for each iteration.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(pairNumber(maxVariables, maxVariables - 1, maxVariables)));
}
BENCHMARK(BM_FirstLayer)->ArgName("path")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

double secondsFor(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because nth_element reorders it. Needs at least one value; an even count gives the
// upper of the two middle ones, so {4, 1, 3, 2} gives 3.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The scalar reference and the fastest path in turns, so that both see the
// same state of a shared machine: "speedup" is the ratio of their medians.
void BM_FirstLayerSpeedup(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    std::vector<double> scalar, fast;
    for (auto _ : state) {
        // Both halves of a round share the pool and network, so the settings must be replaced
        // before each build.
        pool.fitSettings = pathSettings(0);
        scalar.push_back(secondsFor([&] { constructLayers(*data, pool, network, 1); }));
        pool.fitSettings = FitSettings{};
        fast.push_back(secondsFor([&] { constructLayers(*data, pool, network, 1); }));
    }
    // The benchmark's own time covers both builds of a round; these counters separate them.
    // Seconds become microseconds, and a speedup of 3 means the scalar build took three times as
    // long.
    state.counters["scalar_us"] = median(scalar) * 1e6;
    state.counters["fast_us"] = median(fast) * 1e6;
    state.counters["speedup"] = median(scalar) / median(fast);
}
BENCHMARK(BM_FirstLayerSpeedup)->Unit(benchmark::kMicrosecond);

void BM_TenLayers(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    for (auto _ : state) {
        constructLayers(*data, pool, network, 10);
        benchmark::DoNotOptimize(network.root);
    }
    // Read after the loop, so it describes the last network built, not a total over iterations.
    state.counters["nodes kept"] = static_cast<double>(network.nodes.liveCount());
}
BENCHMARK(BM_TenLayers)->Unit(benchmark::kMillisecond);

void BM_EvaluateFortyLayers(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    constructLayers(*data, pool, network, 40);
    for (auto _ : state) {
        // Constructed inside the loop on purpose: each iteration pays for preparing the evaluator
        // as well as for the rows, which the prepared variant below leaves out.
        NodeEvaluator evaluator(*network.root);
        // Summing the outputs and handing over the sum keeps the compiler from dropping the
        // evaluations.
        double sum = 0;
        for (int r = 1; r <= data->observationCount; ++r) sum += evaluator.evaluate(data->x[r]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["nodes"] = static_cast<double>(NodeEvaluator(*network.root).nodeCount());
    state.SetItemsProcessed(state.iterations() * data->observationCount);
}
BENCHMARK(BM_EvaluateFortyLayers)->Unit(benchmark::kMicrosecond);

// The rows alone, with the evaluator prepared once.
void BM_EvaluateFortyLayersPrepared(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    constructLayers(*data, pool, network, 40);
    NodeEvaluator evaluator(*network.root);
    for (auto _ : state) {
        double sum = 0;
        for (int r = 1; r <= data->observationCount; ++r) sum += evaluator.evaluate(data->x[r]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * data->observationCount);
}
BENCHMARK(BM_EvaluateFortyLayersPrepared)->Unit(benchmark::kMicrosecond);

// 100,000 rows of X values, the data set's over and over.
std::vector<VariableRow> manyRows(const DataSet& data) {
    std::vector<VariableRow> rows(100000);
    // Observations count from 1 and these rows from 0: row 0 takes observation 1, row 149 takes
    // 150, and row 150 starts again at 1.
    for (std::size_t r = 0; r < rows.size(); ++r)
        std::ranges::copy(data.x[1 + static_cast<int>(r % maxObservations)], rows[r].begin());
    return rows;
}

// The same network over many rows.
void BM_EvaluateFortyLayersManyRows(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    constructLayers(*data, pool, network, 40);
    const std::vector<VariableRow> rows = manyRows(*data);
    NodeEvaluator evaluator(*network.root);
    for (auto _ : state) {
        double sum = 0;
        for (const VariableRow& row : rows) sum += evaluator.evaluate(row);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_EvaluateFortyLayersManyRows)->Unit(benchmark::kMillisecond);

// The same rows a block at a time, each node over a block of rows.
void BM_EvaluateFortyLayersManyRowsInBlocks(benchmark::State& state) {
    auto data = fullDataSet();
    CandidatePool pool;
    Network network;
    constructLayers(*data, pool, network, 40);
    const std::vector<VariableRow> rows = manyRows(*data);
    // Views the vector as one flat table without copying, which relies on each VariableRow being
    // exactly its size() values with nothing between rows. The rows must stay alive and unresized
    // while the table is used.
    const RowMajorRows table{rows.front().items.data(), VariableRow::size(), VariableRow::size(), rows.size(), 0};
    BlockEvaluator evaluator(*network.root);
    // One output for each row, allocated once so that the loop times no allocation of it.
    std::vector<double> outputs(rows.size());
    for (auto _ : state) {
        evaluator.evaluate(table, outputs);
        benchmark::DoNotOptimize(outputs.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_EvaluateFortyLayersManyRowsInBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
