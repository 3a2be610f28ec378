// A whole construction on data far beyond the menus' limits: 100,000
// observations of 100 X variables (4,950 candidates a layer, 66,667 training
// rows), 5 layers on every thread, with the process's peak memory against
// the size of the data itself; and the read of such a data file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/reader.h"
#include "generated_data.h"
#include "network/construction.h"
#include "network/usable_cores.h"
#include "peak_memory.h"

namespace morvale {
namespace {

constexpr int rows = 100000, columns = 100, training = 66667;

std::unique_ptr<DataTable> largeDataSet() { return generatedDataSet(rows, columns, training); }

void BM_BuildLargeDataSet(benchmark::State& state) {
    const double dataBytes = static_cast<double>(rows + 1) * (columns + 1) * sizeof(double);
    StoppingRule options;
    options.maxLayers = 5;
    options.percentImprovement = -1e9;  // all five layers, whatever they score
    const auto threads = usableCores();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakResident();
        auto data = largeDataSet();
        CandidatePool pool;
        pool.fitSettings.workers = std::make_shared<WorkerPool>(threads);
        ConstructionObserver unobserved;
        state.ResumeTiming();
        benchmark::DoNotOptimize(buildNetwork({*data, options}, pool, unobserved));
        peak = std::max(peak, peakResidentBytes());
    }
    state.counters["threads"] = threads;
    state.counters["data_MB"] = dataBytes / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_data"] = peak / dataBytes;
}
BENCHMARK(BM_BuildLargeDataSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same observations as a data file's text, read as the command line reads it.
void BM_ReadLargeDataFile(benchmark::State& state) {
    const auto data = largeDataSet();
    std::ostringstream text;
    text.precision(17);
    for (int r = 1; r <= rows; ++r) {
        text << data->y[r];
        for (int v = 1; v <= columns; ++v) text << ' ' << data->x[r][v];
        text << "\r\n";
    }
    const std::string file = text.str();
    for (auto _ : state) {
        std::istringstream in(file);
        DataSet read(0, 0);
        benchmark::DoNotOptimize(readObservations(in, DataSelection{}, noReadLimits, read));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ReadLargeDataFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace morvale
