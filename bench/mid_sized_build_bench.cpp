// Whole constructions of the mid-sized real data sets on one thread, rows
// shuffled as `morvale build --shuffle` shuffles them (sorted by Y, fair
// leaves only zeros to check otherwise), against their arithmetic floor: the
// floating-point operations every build must make, at the peak rate of one
// core with AVX2 and no fused multiply-adds (two 4-lane operations a cycle,
// 8 a cycle) at the core's clock.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "dataset/reader.h"
#include "dataset/rules.h"
#include "dataset/splits.h"
#include "network/construction.h"

namespace morvale {
namespace {

// Operations per row: each pair's seven training sums (a product and a sum
// each); each pair's output and squared error on a checking row; a column's
// own six training sums and its largest magnitude.
constexpr double pairTrainingOperations = 14, pairCheckingOperations = 14, columnTrainingOperations = 12;
// Per pair, once a layer: its 7 x 7 normal equations set up and solved.
constexpr double pairSolveOperations = 300;
// Per carried node and row: its polynomial, the next layer's column.
constexpr double carriedOperations = 11;
constexpr double peakOperationsPerCycle = 8;

std::unique_ptr<DataTable> shuffledFile(const std::string& name) {
    DataSet set(0, 0);
    std::ifstream in(std::string(MORVALE_SOURCE_DIR) + "/tests/fixtures/large/" + name + ".dat", std::ios::binary);
    const DataReadResult read = readObservations(in, DataSelection{}, noReadLimits, set);
    set.observationCount = read.rowsRead;
    set.variableCount = read.variablesRead;
    set.trainingCount = defaultTrainingCount(read.rowsRead);
    auto data = std::make_unique<DataTable>(set.table());
    shuffleRows(*data, 1);
    return data;
}

// The core's clock from /proc/cpuinfo, in Hz (0 when it does not say).
double clockHz() {
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        if (line.starts_with("cpu MHz")) return std::stod(line.substr(line.find(':') + 1)) * 1e6;
    }
    return 0;
}

// Counts the operations of each layer as it completes.
class FloorCount final : public ConstructionObserver {
public:
    explicit FloorCount(const DataTable& data) : data_(data), inputs_(data.variableCount) {}
    void layerCompleted(const ConstructionState& state) override {
        const double pairs = static_cast<double>(pairCount(inputs_));
        const double training = data_.trainingCount, checking = data_.observationCount - data_.trainingCount;
        operations +=
            pairs * (pairTrainingOperations * training + pairCheckingOperations * checking + pairSolveOperations) +
            inputs_ * columnTrainingOperations * training +
            state.inputCount * carriedOperations * data_.observationCount;
        inputs_ = state.inputCount;
    }
    double operations = 0;

private:
    const DataTable& data_;
    int inputs_;
};

void midSizedBuild(benchmark::State& state, const std::string& name) {
    const auto data = shuffledFile(name);
    const StoppingRule options;
    CandidatePool pool;
    double operations = 0;
    int layers = 0;
    for (auto _ : state) {
        FloorCount count(*data);
        layers = buildNetwork({*data, options}, pool, count).layerCount;
        operations = count.operations;
    }
    const double floorSeconds = operations / (peakOperationsPerCycle * clockHz());
    state.counters["layers"] = layers;
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["target_ms"] = 1.5 * floorSeconds * 1e3;
}

void BM_MidSizedBuild_randhie(benchmark::State& state) { midSizedBuild(state, "randhie"); }
void BM_MidSizedBuild_fair(benchmark::State& state) { midSizedBuild(state, "fair"); }
BENCHMARK(BM_MidSizedBuild_randhie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidSizedBuild_fair)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
