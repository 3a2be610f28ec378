// Whole constructions with the command line's defaults on the example data
// sets, the larger real ones and 10,000 x 50, each on one thread and on the
// default (every core, of which a layer wakes only as many as its work is
// worth): the default must never be the slower.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dataset/reader.h"
#include "network/construction.h"

namespace morvale {
namespace {

// The training set the command line takes by default: two thirds.
void prepare(DataSet& data, const DataReadResult& read) {
    data.observationCount = read.rowsRead;
    data.variableCount = read.variablesRead;
    data.trainingCount = std::max(6, read.rowsRead * 2 / 3);
    storeSavedCopies(data);
    data.dataLoaded = true;
}

std::unique_ptr<DataSet> dataFile(const std::string& path) {
    auto data = std::make_unique<DataSet>(0, 0);
    std::ifstream in(std::string(MORVALE_SOURCE_DIR) + "/" + path, std::ios::binary);
    prepare(*data, readObservations(in, DataSelection{}, noReadLimits, *data));
    return data;
}

std::unique_ptr<DataSet> generated(int rows, int columns) {
    auto data = std::make_unique<DataSet>(rows, columns);
    std::mt19937 random(50);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::normal_distribution<double> noise(0.0, 0.5);
    for (int r = 1; r <= rows; ++r) {
        for (int v = 1; v <= columns; ++v) data->x[r][v] = value(random);
        const auto x = data->x[r];
        data->y[r] = 1 + x[1] * x[2] + 0.5 * x[3] * x[3] - x[4] + noise(random);
    }
    prepare(*data, DataReadResult{.rowsRead = rows, .variablesRead = columns});
    return data;
}

void buildWithThreads(benchmark::State& state, const DataSet& source, int threads) {
    auto data = std::make_unique<DataSet>(source);
    const RunOptions options;
    CandidatePool pool;
    if (threads > 1) pool.fitSettings.workers = std::make_shared<WorkerPool>(threads);
    int layers = 0;
    for (auto _ : state) {
        Network network;
        ConstructionObserver unobserved;
        const ConstructionOutcome outcome = buildNetwork(*data, options, pool, network, unobserved);
        layers = outcome.layerCount;
    }
    state.counters["layers"] = layers;
    state.counters["first_layer_threads"] = threadsForLayer(
        static_cast<std::size_t>(source.variableCount) * static_cast<std::size_t>(source.variableCount - 1) / 2,
        source.observationCount, threads);
}

const int registered = [] {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    struct Source {
        std::string name;
        std::shared_ptr<DataSet> data;
    };
    std::vector<Source> sources;
    for (const char* example : {"airqual", "longley", "mtcars", "stackls", "swiss", "trees"}) {
        sources.push_back({example, dataFile("examples/" + std::string(example) + ".dat")});
    }
    for (const char* large : {"diabetes", "fair", "randhie"}) {
        sources.push_back({large, dataFile("tests/fixtures/large/" + std::string(large) + ".dat")});
    }
    sources.push_back({"generated_10000x50", generated(10000, 50)});
    for (const Source& source : sources) {
        for (const auto& [mode, threads] : {std::pair{"threads_1", 1}, std::pair{"default", cores}}) {
            benchmark::RegisterBenchmark(("BM_BuildThreads/" + source.name + "/" + mode).c_str(),
                                         [data = source.data, threads = threads](benchmark::State& state) {
                                             buildWithThreads(state, *data, threads);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    return 0;
}();

}  // namespace
}  // namespace morvale
