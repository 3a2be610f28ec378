// Whole constructions with the command line's defaults on the example data
// sets, the larger real ones and 10,000 x 50, each on one thread and on the
// default (every core, of which a layer wakes only as many as its work is
// worth): the default must never be the slower.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dataset/reader.h"
#include "dataset/rules.h"
#include "generated_data.h"
#include "network/construction.h"
#include "network/usable_cores.h"

namespace morvale {
namespace {

// Read as the command line reads it, with its default training set: two thirds.
std::unique_ptr<DataSet> dataFile(const std::string& path) {
    auto data = std::make_unique<DataSet>(0, 0);
    std::ifstream in(std::string(MORVALE_SOURCE_DIR) + "/" + path, std::ios::binary);
    const DataReadResult read = readObservations(in, DataSelection{}, noReadLimits, *data);
    data->observationCount = read.rowsRead;
    data->variableCount = read.variablesRead;
    data->trainingCount = std::max(minimumTrainingCount, read.rowsRead * 2 / 3);
    return data;
}

void buildWithThreads(benchmark::State& state, const DataTable& source, int threads) {
    auto data = std::make_unique<DataTable>(source);
    const StoppingRule options;
    CandidatePool pool;
    if (threads > 1) pool.fitSettings.workers = std::make_shared<WorkerPool>(threads);
    int layers = 0;
    for (auto _ : state) {
        ConstructionObserver unobserved;
        layers = buildNetwork({*data, options}, pool, unobserved).layerCount;
    }
    state.counters["layers"] = layers;
    state.counters["first_layer_threads"] = threadsForLayer(
        static_cast<std::size_t>(source.variableCount) * static_cast<std::size_t>(source.variableCount - 1) / 2,
        source.observationCount, threads);
}

const int registered = [] {
    const int cores = usableCores();
    struct Source {
        std::string name;
        std::shared_ptr<const DataTable> data;
    };
    std::vector<Source> sources;
    for (const char* example : {"airqual", "longley", "mtcars", "stackls", "swiss", "trees"}) {
        sources.push_back({example, dataFile("examples/" + std::string(example) + ".dat")});
    }
    for (const char* large : {"diabetes", "fair", "randhie"}) {
        sources.push_back({large, dataFile("tests/fixtures/large/" + std::string(large) + ".dat")});
    }
    constexpr int generatedRows = 10000;
    sources.push_back({"generated_10000x50", generatedDataSet(generatedRows, 50, generatedRows * 2 / 3)});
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
