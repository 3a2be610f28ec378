/*
 * Checks a file name the user has entered against the files the session is using. sessionFiles
 * builds that list afresh from the workspace at each call, so it follows files being opened and
 * closed. An output name is compared with all four entries, an input name just with those being
 * written; the first clash is shown and ends the check.
 */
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
    bool written;
};

std::vector<SessionFile> sessionFiles(const Workspace& ws) {
    return {{"data file", ws.dataLoaded ? ws.data.fileName : std::string(), false},
            {"network file", ws.networkFileName, false},
            {"listing file", ws.report.echoToFile() ? ws.report.outputFileName : std::string(), true},
            {"printer file", ws.screen.pc.printer.fileName, true}};
}

void showClash(Screen& screen, FrameRect frame, std::string_view role, std::string_view instead) {
    const std::string message = "That is the " + std::string(role) + ": " + std::string(instead) + " another!";
    const int width = frame.x2 - frame.x1 - 1;
    // Centres the message: 36 characters in 41 columns start at 5 / 2 + 1 = 3.
    showErrorBox(screen, frame, message, (width - static_cast<int>(message.size())) / 2 + 1, 1);
}

}  // namespace

bool acceptedAsOutput(Workspace& ws, FrameRect frame, const std::string& name) {
    for (const SessionFile& file : sessionFiles(ws)) {
        if (writesOver(name, file.name)) {
            showClash(ws.screen, frame, file.role, "name");
            return false;
        }
    }
    return true;
}

bool acceptedAsInput(Workspace& ws, FrameRect frame, const std::string& name) {
    for (const SessionFile& file : sessionFiles(ws)) {
        // The arguments swap places here: the session's file is the one being written, and name
        // the one that would suffer.
        if (file.written && writesOver(file.name, name)) {
            showClash(ws.screen, frame, file.role, "pick");
            return false;
        }
    }
    return true;
}

}  // namespace morvale
