/*
 * Composes the text that reports a construction: its start, each candidate, each completed layer
 * and the result. Each function only returns a string and writes nothing itself. Line ends are
 * spelled out as carriage return and line feed, so a stream that translates line feeds would
 * double the carriage returns.
 */
#include "network/construction_listing.h"

#include "platform/numtext.h"

namespace morvale {

std::string constructionStartText(bool toFile) {
    return std::string("               Constructing the Neural Network . . .\r\n") + (toFile ? "\r\n" : "");
}

std::string candidateText(const ConstructionState& state, int p, int q, const CandidateMade& made) {
    return "Iteration = " + intToText(state.layerCount) + "    p = " + intToText(p, 2) + "    q = " + intToText(q, 2) +
           "   Node = " + intToText(made.number, 3) + "   Error = " + realToText(made.error, 10, 6) + "\r\n";
}

// Expects the state as it stands after a layer is completed, when inputCount already holds the
// next layer's inputs.
std::string layerText(const ConstructionState& state) {
    return "\r\nFor Layer #" + intToText(state.layerCount) +
           ",    Current Layer Minimum Error = " + realToText(state.currentMinimum, 10, 7) +
           "\r\n\r\n                 Last Layer Minimum Error = " + realToText(state.previousMinimum, 10, 7) +
           "\r\n\r\n\r\n" + "Maximum number of nodes in next layer = " + intToText(state.inputCount) + "\r\n\r\n";
}

std::string resultLine(int layerCount) {
    return "A Neural Network has been constructed with " + intToText(layerCount) + " layers.";
}

std::string resultText(int layerCount) { return resultLine(layerCount) + "\n\r\r\n"; }

std::string noUsableNodeLine() { return "No usable node found: the network cannot be used."; }

}  // namespace morvale
