// The two drawings and the PNG writer at the largest sizes: 150 observations,
// 24 variables, and networks of 8 and 40 levels.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "full_data_set.h"
#include "network/construction.h"
#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"

namespace morvale {
namespace {

// Times the drawing of the output chart, the drawing of the network and the encoding of a picture
// as PNG. Each benchmark first builds its own data and network with an observer that ignores its
// callbacks, so construction stays out of the figures. One framebuffer is made before the loop and
// serves every pass, so making a blank one is not timed either.
class Unobserved final : public ConstructionObserver {
    void candidateMade(const ConstructionState&, int, int, const CandidateMade&) override {}
    void layerCompleted(const ConstructionState&) override {}
};

struct BuiltCase {
    std::unique_ptr<DataSet> data = std::make_unique<DataSet>();
    CandidatePool pool;
    Network network;
    explicit BuiltCase(std::int16_t layers) {
        fillFullDataSet(*data);
        StoppingRule options;
        options.maxLayers = layers;
        // A limit this far below zero keeps a growing error from ending the build, so the layer
        // limit decides the depth.
        options.percentImprovement = -1e9;
        Unobserved observer;
        network = buildNetwork({*data, options}, pool, observer).network;
    }
};

void BM_OutputChart(benchmark::State& state) {
    BuiltCase built(4);
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    for (auto _ : state) benchmark::DoNotOptimize(drawOutputChart(picture, *built.data, *built.network.root));
}
BENCHMARK(BM_OutputChart)->Unit(benchmark::kMicrosecond);

void BM_NetworkDrawing(benchmark::State& state) {
    BuiltCase built(static_cast<std::int16_t>(state.range(0)));
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    for (auto _ : state) {
        drawNetwork(picture, *built.network.root, built.data->variableCount);
        // The drawing leaves its result only in the framebuffer, so the pixels are what must count
        // as used.
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.counters["levels"] = built.network.root->level;
}
BENCHMARK(BM_NetworkDrawing)->Arg(8)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_EncodePng(benchmark::State& state) {
    BuiltCase built(4);
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    // Drawn once before the loop, so that the encoder gets a real chart, not a blank picture.
    drawOutputChart(picture, *built.data, *built.network.root);
    for (auto _ : state) benchmark::DoNotOptimize(encodePng(picture));
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
