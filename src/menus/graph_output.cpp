/*
 * Draws the chart of the network's output over the loaded data and keeps it until a key is
 * pressed, after testing for a network, for data and for values that can be charted.
 */
#include <string>

#include "analysis/graph_output.h"
#include "menus/commands.h"
#include "menus/graphics_screen.h"
#include "menus/network_gate.h"
#include "menus/workspace.h"
#include "screen/messages.h"

namespace morvale {

namespace {

constexpr int gateTop = 18;
constexpr FrameRect noScaleFrame{14, gateTop, 66, gateTop + 2};

}  // namespace

void runGraphOutput(Workspace& ws) {
    Screen& screen = ws.screen;
    const Network& network = ws.network;
    if (!haveNetwork(ws, gateTop)) return;
    if (!ws.dataLoaded) {
        showDataNotReadBox(screen, gateTop);
        return;
    }
    // Tested while the screen is still in text mode, where the error box can be shown.
    const ChartProblem problem = chartValues(ws.data, *network.root).problem;
    if (problem != ChartProblem::none) {
        showErrorBox(screen, noScaleFrame, " " + std::string(chartProblemText(problem)), 1, 1);
        return;
    }
    if (!startGraphicsScreen(screen)) return;
    drawOutputChart(screen.pc.framebuffer, ws.data, *network.root);
    endGraphicsScreen(screen, "chart");
}

}  // namespace morvale
