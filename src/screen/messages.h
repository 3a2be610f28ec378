// The two boxes every command uses: "Press any key to continue" and the error box.
#pragma once

#include <string_view>

#include "screen/popup.h"

namespace morvale {

void pressAnyKey(Screen& screen);

// Opens " Error " at frame, writes message at interior (x, y) white on red,
// waits with pressAnyKey and closes the box.
void showErrorBox(Screen& screen, FrameRect frame, std::string_view message, int x, int y,
                  FrameColours colours = errorFrame);

// The gate of the commands that need a data set read and accepted: the box's
// frame is on rows boxTop..boxTop + 2.
void showDataNotReadBox(Screen& screen, int boxTop = 14);

// Opens the box and clears it white on red, for callers that write several lines.
void openErrorBox(Screen& screen, FrameRect frame, FrameColours colours = errorFrame);

}  // namespace morvale
