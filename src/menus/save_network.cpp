// Save Network: a name, a question before an old file is replaced, and the
// file written whole or not at all.
#include <sys/stat.h>

#include <string>

#include "menus/commands.h"
#include "menus/session_files.h"
#include "menus/workspace.h"
#include "netfile/network_store.h"
#include "screen/editor.h"
#include "screen/messages.h"
#include "screen/question.h"

namespace morvale {

namespace {

constexpr FrameRect saveNetworkNameWindow{19, 15, 61, 17};
constexpr QuestionBox replaceNetworkQuestion{{24, 18, 57, 20}, overwriteNetworkFrame, questionColours, 2};
constexpr FrameRect noNetworkToSaveBox{14, 15, 66, 17};
constexpr FrameRect writeFailedBox{24, 15, 57, 17};

// Anything but a directory under that name is an old file the save would replace.
bool isExistingFile(const std::string& name) {
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The name to save under; false when the user gave up.
bool askForName(Workspace& ws, std::string& name) {
    Screen& screen = ws.screen;
    openPopup(screen, saveNetworkNameWindow, " Network Filename ", dialogFrame);
    setColors(screen, fieldColours);
    name.assign(80, ' ');
    for (;;) {
        clearWindow(screen);
        if (editLine(screen, name, 40, 80, 1, 1, EditMode::text) == kcEsc) {
            closePopup(screen);
            return false;
        }
        if (name.empty() || !acceptedAsOutput(ws, saveNetworkNameWindow, name)) continue;
        if (!isExistingFile(name)) break;
        ws.answerKey = askQuestion(screen, replaceNetworkQuestion, "Overwrite existing file? (Y/N)");
        if (ws.answerKey == 'Y') break;
    }
    closePopup(screen);
    return true;
}

}  // namespace

void runSaveNetwork(Workspace& ws) {
    Screen& screen = ws.screen;
    if (!isUsable(ws.network)) {
        showErrorBox(screen, noNetworkToSaveBox, " The Neural Network has not been constructed yet!", 1, 1);
        return;
    }
    std::string name;
    if (!askForName(ws, name)) return;
    const DataSet& data = ws.data;
    const NetworkCounts counts{data.variableCount, data.observationCount, data.trainingCount};
    if (!saveNetwork(name, NetworkForm::binary, *ws.network.root, counts).empty())
        showErrorBox(screen, writeFailedBox, "Cannot write the network file!", 2, 1);
}

}  // namespace morvale
