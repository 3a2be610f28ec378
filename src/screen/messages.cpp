/*
 * Builds the message boxes from popups that are closed in the reverse order of opening.
 */
#include "screen/messages.h"

#include "screen/keys.h"

namespace morvale {

namespace {

constexpr FrameRect pressAnyKeyBox{25, 23, 55, 25};

}  // namespace

void pressAnyKey(Screen& screen) {
    openPopup(screen, pressAnyKeyBox, "", pressAnyKeyFrame);
    setColors(screen, questionColours);
    clearWindow(screen);
    writeAt(screen, 3, 1, "Press any key to continue");
    readKeyCode(screen, CursorSetting::hidden, CursorSetting::hidden);
    closePopup(screen);
}

// Leaves the popup open, so the caller has to close it with closePopup.
void openErrorBox(Screen& screen, FrameRect frame, FrameColours colours) {
    openPopup(screen, frame, " Error ", colours);
    setColors(screen, errorColours);
    clearWindow(screen);
    hideCursor(screen);
}

void showErrorBox(Screen& screen, FrameRect frame, std::string_view message, int x, int y, FrameColours colours) {
    openErrorBox(screen, frame, colours);
    writeAt(screen, x, y, message);
    // The prompt is a second popup on top of the error box; it has closed itself by the time the
    // call returns, so the next closePopup takes the error box.
    pressAnyKey(screen);
    closePopup(screen);
}

void showDataNotReadBox(Screen& screen, int boxTop) {
    showErrorBox(screen, {19, boxTop, 61, boxTop + 2}, " Data has not been read into memory yet!", 1, 1);
}

}  // namespace morvale
