#include "menus/session_files.h"

#include <string_view>
#include <vector>

#include "platform/file_identity.h"
#include "screen/messages.h"

namespace morvale {

namespace {

struct SessionFile {
    std::string_view role;
    std::string name;  // empty when the session has no such file now
};

std::vector<SessionFile> inputs(const Workspace& ws) {
    return {{"data file", ws.dataLoaded ? ws.data.fileName : std::string()}, {"network file", ws.networkFileName}};
}

std::vector<SessionFile> outputs(const Workspace& ws) {
    return {{"listing file", ws.report.echoToFile() ? ws.report.outputFileName : std::string()},
            {"printer file", ws.screen.pc.printer.fileName}};
}

void showClash(Screen& screen, FrameRect frame, std::string_view role, std::string_view instead) {
    const std::string message = "That is the " + std::string(role) + ": " + std::string(instead) + " another!";
    const int width = frame.x2 - frame.x1 - 1;
    showErrorBox(screen, frame, message, (width - static_cast<int>(message.size())) / 2 + 1, 1);
}

}  // namespace

bool acceptedAsOutput(Workspace& ws, FrameRect frame, const std::string& name) {
    std::vector<SessionFile> files = inputs(ws);
    for (SessionFile& output : outputs(ws)) files.push_back(std::move(output));
    for (const SessionFile& file : files) {
        if (writesOver(name, file.name)) {
            showClash(ws.screen, frame, file.role, "name");
            return false;
        }
    }
    return true;
}

bool acceptedAsInput(Workspace& ws, FrameRect frame, const std::string& name) {
    for (const SessionFile& output : outputs(ws)) {
        if (writesOver(output.name, name)) {
            showClash(ws.screen, frame, output.role, "pick");
            return false;
        }
    }
    return true;
}

}  // namespace morvale
