// The frame and title bar that both drawings start with.
#pragma once

#include <string_view>

#include "platform/canvas.h"

namespace morvale {

constexpr std::string_view pictureTitle = " MORVALE - A Neural Network System ";

// Two rectangles inside the screen's edge, a solid bar at the top centre and
// the title on it. Leaves the text justification centre/centre.
void drawPictureFrame(Canvas& canvas, int frameColour, int titleColour);

}  // namespace morvale
