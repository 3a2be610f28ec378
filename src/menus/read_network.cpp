#include "menus/read_network.h"

#include <fstream>
#include <string>

#include "menus/commands.h"
#include "menus/session_files.h"
#include "netfile/network_store.h"
#include "platform/numtext.h"
#include "screen/editor.h"
#include "screen/messages.h"
#include "screen/picker.h"

namespace morvale {

namespace {

constexpr FrameRect readNetworkNameWindow{19, 15, 61, 17};
constexpr FrameRect invalidNetworkBox{29, 15, 53, 17};

// The chosen file's full path in name; false when the user gave up.
bool chooseFile(Screen& screen, std::string& name) {
    name = "*.nwk";
    openPopup(screen, readNetworkNameWindow, " Network Filename ", dialogFrame);
    setColors(screen, fieldColours);
    clearWindow(screen);
    const KeyCode key = editLine(screen, name, 38, 80, 2, 1, EditMode::text);
    closePopup(screen);
    return key != kcEsc && pickFile(screen, 3, 2, name) != kcEsc;
}

}  // namespace

void clearDataAndNodes(Workspace& ws) {
    clearDataTable(ws.data);
    ws.dataLoaded = false;
    clearCandidatePool(ws.candidates);
}

void runReadSavedNetwork(Workspace& ws) {
    Screen& screen = ws.screen;
    std::string name;
    if (!chooseFile(screen, name) || !acceptedAsInput(ws, readNetworkNameWindow, name)) return;
    std::ifstream file(name, std::ios::binary);
    if (!file.is_open()) {
        showErrorBox(screen, readNetworkNameWindow, "Cannot open the file!", 11, 1);
        return;
    }
    NetworkReading read = readNetwork(file);
    // A JSON network built on a larger data set leaves the work in memory as it was.
    if (read.ok() && !countsFitNetworkFile(read.network.counts)) {
        showErrorBox(screen, {13, 15, 67, 17},
                     "Network exceeds " + intToText(maxVariables) + " X variables or " + intToText(maxObservations) +
                         " observations!",
                     2, 1);
        return;
    }
    clearDataAndNodes(ws);
    DataSet& data = ws.data;
    // What the menus hold, they can save: a network the network file cannot hold is no network here.
    if (!read.ok() || !encodeNetwork(NetworkForm::binary, *read.network.root, read.network.counts).reason.empty()) {
        replaceNetwork(ws.network, NodePool{}, nullptr);
        ws.networkNames = {};
        ws.networkFileName.clear();
        data.variableCount = data.observationCount = data.trainingCount = 0;
        showErrorBox(screen, invalidNetworkBox, "Invalid network file!", 2, 1);
        return;
    }
    const NetworkCounts& counts = read.network.counts;
    data.variableCount = counts.variableCount;
    data.observationCount = counts.observationCount;
    data.trainingCount = counts.trainingCount;
    data.saved.trainingCount = data.trainingCount;
    replaceNetwork(ws.network, std::move(read.network.nodes), read.network.root);
    ws.networkNames = std::move(read.network.names);
    ws.networkFileName = name;
}

}  // namespace morvale
