// One page of Output Comparison on the screen, for a 40-layer network.
#include <benchmark/benchmark.h>

#include <memory>

#include "built_network.h"
#include "full_data_set.h"
#include "menus/output_comparison.h"

namespace morvale {
namespace {

struct FortyLayerWorkspace {
    FortyLayerWorkspace() {
        fillFullDataSet(ws.data);
        constructLayers(ws.data, ws.candidates, ws.network, 40);
    }
    Pc pc;
    Workspace ws{pc};
};

// The evaluator prepared once, as the command does.
void BM_ComparisonPageFortyLayers(benchmark::State& state) {
    auto built = std::make_unique<FortyLayerWorkspace>();
    Workspace& ws = built->ws;
    NodeEvaluator evaluator(*ws.network.root);
    openPopup(ws.screen, {5, 3, 76, 23}, " Output Comparison ", dialogFrame);
    ComparisonView view;
    view.first = view.top = 1;
    view.last = static_cast<std::int16_t>(ws.data.observationCount);
    for (auto _ : state) {
        drawComparisonPage(ws, evaluator, view);
        view.top = static_cast<std::int16_t>(view.top % 130 + 1);
    }
}
BENCHMARK(BM_ComparisonPageFortyLayers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
