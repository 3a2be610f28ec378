// The graphics screen that Graph Output and Graph Network show: its start,
// with the box for a driver that cannot be registered, and its end, where S
// keeps the picture as a PNG file before the text screen comes back.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "screen/popup.h"

namespace morvale {

// Registers the five drivers, opens the full-screen window that keeps the
// text screen and initialises graphics with detection. On failure the error
// box has been shown, nothing is left open and the result is false.
bool startGraphicsScreen(Screen& screen);

// Waits for one key. S, either case, first saves the framebuffer in the
// current directory as pictureStem(kind, now).png, never replacing a file.
// Then graphics closes and the full-screen window gives the text screen back;
// a picture that could not be written is reported there in an error box, the
// name of one written in a note that stays until the next key (left unread).
void endGraphicsScreen(Screen& screen, std::string_view kind);

// "morvale-" kind "-YYYYMMDD-HHMMSS" for a local time.
std::string pictureStem(std::string_view kind, const std::tm& time);

}  // namespace morvale
