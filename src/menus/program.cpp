/*
 * Takes the program from start-up to exit in a fixed order: graphics library, workspace, title
 * screen, main menu until it is left, then the closing steps. One Workspace, owned by programMain,
 * is passed by reference through all of them. The menu depends on initWorkspace having set up the
 * popups and the menu state first.
 */
#include "menus/program.h"

#include "menus/menus.h"
#include "screen/keys.h"

namespace morvale {

std::string makersNotice() {
    std::string notice = " MORVALE " MORVALE_VERSION " - MIT Licence - free software ";
    // Pads with blanks or cuts, so the line keeps its width whatever the length of the version
    // text.
    notice.resize(45, ' ');
    return notice;
}

void initWorkspace(Workspace& ws) {
    Screen& screen = ws.screen;
    initPopups(screen);
    drawFrame(screen.console(), " MORVALE - A Neural Network System ", doubleLineBox, desktopFrame);
    ws.menu = MenuState{};
    hideCursor(screen);
    clearWindow(screen);
    setTextColor(screen.console(), noticeForeground);
    writeAt(screen, 17, 23, makersNotice());
    ws.data = DataSet{};
    ws.dataLoaded = false;
    ws.network = Network{};
    ws.candidates = CandidatePool{};
    ws.stopping = StoppingRule{};
    ws.report.echoToPrinter = false;
    ws.answerKey = 0;
}

void finishProgram(Workspace& ws) {
    Screen& screen = ws.screen;
    growWindow(screen.console());
    setColors(screen, desktopColours);
    clearWindow(screen);
    // Comes after the main menu has ended, when no command can add to the report any more.
    endReportOutput(ws);
    showNormalCursor(screen);
}

int runProgram(Workspace& ws) {
    initWorkspace(ws);
    runMainMenu(ws);
    finishProgram(ws);
    return 0;
}

int programMain(Pc& pc) {
    startGraphicsLibrary(pc);
    auto ws = std::make_unique<Workspace>(pc);
    return runProgram(*ws);
}

}  // namespace morvale
