// The time from the key that starts Graph Output to the bytes of the picture,
// for each way a terminal shows it.
#include <benchmark/benchmark.h>

#include <iterator>

#include "analysis/graph_output.h"
#include "built_network.h"
#include "full_data_set.h"
#include "platform/graphics_adapter.h"
#include "terminal/picture_screen.h"

namespace morvale {
namespace {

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
    DataSet data;
    fillFullDataSet(data);
    CandidatePool pool;
    Network network;
    constructLayers(data, pool, network, 4);
    const CursorSequences cursor{"", "", "", ""};
    std::size_t bytes = 0;
    for (auto _ : state) {
        Framebuffer picture = blankFramebuffer(standardGraphicsMode);
        drawOutputChart(picture, data, *network.root);
        ShownPicture shown;
        bytes = pictureUpdate(shown, picture, c.target, cursor).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KeyToPicture)->DenseRange(0, std::size(keyToPictureCases) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
