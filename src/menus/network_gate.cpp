/*
 * Lets a command give up early: isUsable decides, and the refusal is shown here, so a caller only
 * has to return on false.
 */
#include "menus/network_gate.h"

#include "screen/messages.h"

namespace morvale {

bool haveNetwork(Workspace& ws, int boxTop) {
    if (isUsable(ws.network)) return true;
    showErrorBox(ws.screen, {14, boxTop, 66, boxTop + 2}, "The Neural Network has not been constructed yet!", 2, 1);
    return false;
}

}  // namespace morvale
