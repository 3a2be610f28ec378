/*
 * Draws the network on the graphics screen and keeps it there until a key is pressed, provided
 * there is a network and graphics could be started.
 */
#include "analysis/graph_network.h"
#include "menus/commands.h"
#include "menus/graphics_screen.h"
#include "menus/network_gate.h"
#include "menus/workspace.h"
#include "screen/messages.h"

namespace morvale {

void runGraphNetwork(Workspace& ws) {
    Screen& screen = ws.screen;
    if (!haveNetwork(ws, 17)) return;
    if (!startGraphicsScreen(screen)) return;
    Pc& pc = screen.pc;
    if (isSmallGraphicsScreen(pc.framebuffer)) {
        // The warning is text, so the display leaves graphics for it and must be back before the
        // drawing starts.
        switchToText(pc);
        clearWindow(screen);
        writeLine(screen.console(), "");
        writeLine(screen.console(), "Complicated networks may be distorted using detected graphics card");
        pressAnyKey(screen);
        switchToGraphics(pc);
    }
    drawNetwork(pc.framebuffer, *ws.network.root, ws.data.variableCount);
    endGraphicsScreen(screen, "network");
}

}  // namespace morvale
