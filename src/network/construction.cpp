#include "network/construction.h"

#include <string>

#include "platform/numtext.h"
#include "screen/keys.h"
#include "shell/commands.h"
#include "shell/messages.h"

namespace morvale {

namespace {

void openProgressWindow(Screen& screen) {
    openPopup(screen, 13, 6, 68, 19, "", 14, 15);
    setTextBackground(screen.console(), 0);
    clearWindow(screen);
    setTextColor(screen.console(), 14);
    writeAt(screen, 2, 11, "Constructing the Neural Network...");
    setTextColor(screen.console(), 2);
    writeAt(screen, 4, 2, "Iteration:");
    writeAt(screen, 21, 2, "Available Memory:");
    writeAt(screen, 2, 4, "Node Number:");
    writeAt(screen, 22, 4, "Nodes Remaining:");
    writeAt(screen, 20, 6, "Node Output Error:");
    writeAt(screen, 9, 8, "Minimum Error[Current Layer]:");
    writeAt(screen, 8, 9, "Minimum Error[Previous Layer]:");
    setColors(screen, 15, 1);
}

std::string candidateLine(int layer, int p, int q, int number, double error) {
    return "Iteration = " + intToText(layer) + "    p = " + intToText(p, 2) + "    q = " + intToText(q, 2) +
           "   Node = " + intToText(number, 3) + "   Error = " + realToText(error, 10, 6) + "\r\n";
}

// With printing on, a key typed during the build asks whether to stop printing;
// the line of that candidate is not printed, whatever the answer.
void printCandidateLine(Workspace& ws, const std::string& line) {
    Screen& screen = ws.screen;
    if (!keyPressed(screen.pc)) {
        writeToPrinter(screen.pc, line);
        return;
    }
    readKeyCode(screen, 'O', 'O');
    openPopup(screen, 42, 6, 70, 8, "", 2, 2);
    setColors(screen, 2, 0);
    clearWindow(screen);
    writeAt(screen, 1, 1, " Abort printing? (y/n) : ");
    const KeyPress answer = readKeyCode(screen, 'O', 'O');
    ws.answerKey = answer.extended ? '\0' : upperCase(static_cast<char>(answer.ch));
    if (ws.answerKey == 'Y') ws.options.echoToPrinter = false;
    closePopup(screen);
}

void showProgress(Workspace& ws, const ConstructionState& state, int number, double error) {
    Screen& screen = ws.screen;
    writeAt(screen, 15, 2, intToText(state.layerCount, 2));
    writeAt(screen, 39, 2, intToText(freeMemory(screen.pc), 7));
    writeAt(screen, 15, 4, intToText(number, 4));
    writeAt(screen, 39, 4, intToText(state.inputCount * (state.inputCount - 1) / 2 - number, 4));
    writeAt(screen, 39, 6, realToText(error, 15, 7));
    writeAt(screen, 39, 8, realToText(state.runningMinimum, 15, 7));
    presentSoon(screen.pc);
}

void buildLayer(Workspace& ws, ConstructionState& state) {
    state.runningMinimum = 100000.0;
    ++state.layerCount;
    makeLayerCandidates(ws.data, ws.candidates, state.inputCount, state.firstLayer, state.layerCount,
                        [&](int p, int q, const CandidateMade& made) {
                            if (made.error < state.runningMinimum) state.runningMinimum = made.error;
                            showProgress(ws, state, made.number, made.error);
                            if (!ws.options.echoToFile && !ws.options.echoToPrinter) return;
                            const std::string line = candidateLine(state.layerCount, p, q, made.number, made.error);
                            if (ws.options.echoToFile) writeToOutputFile(ws.report, line);
                            if (ws.options.echoToPrinter) printCandidateLine(ws, line);
                        });
    completeLayer(state, selectLayerBest(ws.candidates));
    writeAt(ws.screen, 39, 9, realToText(state.currentMinimum, 15, 7));
    echoText(ws, "\r\nFor Layer #" + intToText(state.layerCount) + ",    Current Layer Minimum Error = " +
                     realToText(state.currentMinimum, 10, 7) + "\r\n\r\n                 Last Layer Minimum Error = " +
                     realToText(state.previousMinimum, 10, 7) + "\r\n\r\n\r\n");
    state.inputCount = buildNextLayerInputs(ws.data, ws.candidates);
    state.firstLayer = false;
    releaseUnusedNodes(ws.candidates, state.inputCount, state.bestNode, state.previousBestNode);
    echoText(ws, "Maximum number of nodes in next layer = " + intToText(state.inputCount) + "\r\n\r\n");
}

}  // namespace

bool continueBuilding(const ConstructionState& state, const RunOptions& options) {
    return state.layerCount < options.maxLayers && state.currentMinimum >= options.minimumError &&
           (1.0 - options.percentImprovement / 100.0) * state.previousMinimum > state.currentMinimum;
}

void completeLayer(ConstructionState& state, const LayerBest& best) {
    state.previousMinimum = state.currentMinimum;
    state.previousBestNode = state.bestNode;
    state.currentMinimum = best.minimum;
    state.bestNode = best.best;
}

const NetworkNode* chooseRoot(ConstructionState& state) {
    if (state.currentMinimum <= state.previousMinimum) return state.bestNode;
    --state.layerCount;
    return state.previousBestNode;
}

void runCreateNetwork(Workspace& ws) {
    Screen& screen = ws.screen;
    if (!ws.data.dataLoaded) {
        showErrorBox(screen, {19, 14, 61, 16}, " Data has not been read into memory yet!", 1, 1);
        return;
    }
    openProgressWindow(screen);
    const std::string start = "               Constructing the Neural Network . . .\r\n";
    if (ws.options.echoToPrinter) writeToPrinter(screen.pc, start);
    if (ws.options.echoToFile) writeToOutputFile(ws.report, start + "\r\n");

    clearCandidatePool(ws.candidates);
    ConstructionState state;
    state.inputCount = ws.data.variableCount;
    while (continueBuilding(state, ws.options)) buildLayer(ws, state);

    const NetworkNode* root = chooseRoot(state);
    const std::string result = "A Neural Network has been constructed with " + intToText(state.layerCount) + " layers.";
    setColors(screen, 14, 0);
    writeAt(screen, 2, 11, result);
    echoText(ws, result + "\n\r\r\n");

    installNetwork(ws.network, ws.candidates, root);
    ws.network.networkBuilt = true;
    restoreSavedCopies(ws.data);
    pressAnyKey(screen);
    closePopup(screen);
}

}  // namespace morvale
