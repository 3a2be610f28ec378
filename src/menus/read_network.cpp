#include "menus/read_network.h"

#include <fstream>
#include <string>

#include "menus/commands.h"
#include "netfile/reader.h"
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
    clearCandidatePool(ws.candidates);
}

void runReadSavedNetwork(Workspace& ws) {
    Screen& screen = ws.screen;
    std::string name;
    if (!chooseFile(screen, name)) return;
    std::ifstream file(name, std::ios::binary);
    if (!file.is_open()) {
        showErrorBox(screen, readNetworkNameWindow, "Cannot open the file!", 11, 1);
        return;
    }
    clearDataAndNodes(ws);
    NetworkFile read = readNetworkFile(file);
    DataSet& data = ws.data;
    if (read.error) {
        replaceNetwork(ws.network, NodePool{}, nullptr);
        ws.network.networkBuilt = false;
        data.variableCount = data.observationCount = data.trainingCount = 0;
        showErrorBox(screen, invalidNetworkBox, "Invalid network file!", 2, 1);
        return;
    }
    data.variableCount = read.counts.variableCount;
    data.observationCount = read.counts.observationCount;
    data.trainingCount = read.counts.trainingCount;
    data.saved.trainingCount = data.trainingCount;
    replaceNetwork(ws.network, std::move(read.nodes), read.root);
    ws.network.networkBuilt = true;
}

}  // namespace morvale
