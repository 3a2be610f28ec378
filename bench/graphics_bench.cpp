// The two drawings and the PNG writer at the largest sizes: 150 observations,
// 24 variables, and networks of 8 and 40 levels; and the time from the key
// to the bytes of the picture for each way a terminal shows it.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "full_data_set.h"
#include "network/construction.h"
#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"
#include "platform/terminal/picture_screen.h"

namespace morvale {
namespace {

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
        RunOptions options;
        options.maxLayers = layers;
        options.percentImprovement = -1e9;
        Unobserved observer;
        buildNetwork(*data, options, pool, network, observer);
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
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    state.counters["levels"] = built.network.root->level;
}
BENCHMARK(BM_NetworkDrawing)->Arg(8)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_EncodePng(benchmark::State& state) {
    BuiltCase built(4);
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    drawOutputChart(picture, *built.data, *built.network.root);
    for (auto _ : state) benchmark::DoNotOptimize(encodePng(picture));
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMicrosecond);

// The chart drawn and made into what the terminal is sent, as the key that
// starts Graph Output does it.
const struct {
    const char* name;
    PictureTarget target;
} keyToPictureCases[] = {
    {"sixel 1:1 (100 x 40 cells of 8 x 16)", {PictureMode::sixel, ColourDepth::sixteen, {100, 40}, {8, 16}}},
    {"sixel 2:1 (200 x 70 cells of 8 x 16)", {PictureMode::sixel, ColourDepth::sixteen, {200, 70}, {8, 16}}},
    {"sixel shrunk (80 x 25 cells of 6 x 13)", {PictureMode::sixel, ColourDepth::sixteen, {80, 25}, {6, 13}}},
    {"kitty 1:1 (100 x 40 cells of 8 x 16)", {PictureMode::kitty, ColourDepth::sixteen, {100, 40}, {8, 16}}},
    {"symbols (80 x 25, 16 colours)", {PictureMode::symbols, ColourDepth::sixteen, {80, 25}, {}}},
};

void BM_KeyToPicture(benchmark::State& state) {
    const auto& c = keyToPictureCases[state.range(0)];
    state.SetLabel(c.name);
    BuiltCase built(4);
    const CursorSequences cursor{"", "", "", ""};
    std::size_t bytes = 0;
    for (auto _ : state) {
        Framebuffer picture = blankFramebuffer(standardGraphicsMode);
        drawOutputChart(picture, *built.data, *built.network.root);
        ShownPicture shown;
        bytes = pictureUpdate(shown, picture, c.target, cursor).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KeyToPicture)->DenseRange(0, std::size(keyToPictureCases) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
