// Start-up, the title screen and the exit.
#pragma once

#include <string>

#include "menus/workspace.h"

namespace morvale {

// The 45-character line under all windows.
std::string makersNotice();

void initWorkspace(Workspace& ws);
void finishProgram(Workspace& ws);

// Title screen, main menu and exit on a given workspace; returns the exit code.
int runProgram(Workspace& ws);

// The whole run on a PC whose console and printer the host has brought up;
// it brings up the graphics library itself.
int programMain(Pc& pc);

}  // namespace morvale
