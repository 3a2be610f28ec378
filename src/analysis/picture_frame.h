// The frame and title bar that every picture starts with, and the rows of a
// chart's legend.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/canvas.h"

namespace morvale {

constexpr std::string_view pictureTitle = " MORVALE - A Neural Network System ";

// Two rectangles inside the screen's edge, a solid bar at the top centre and
// the title on it. Leaves the text justification centre/centre.
void drawPictureFrame(Canvas& canvas, int frameColour, int titleColour);

struct LegendRow {
    int colour;
    std::string text;
};

// One row of the legend after another, from the third text row down, at
// left. Leaves the text justification left/bottom.
void drawLegendRows(Canvas& canvas, std::span<const LegendRow> rows, int left);

}  // namespace morvale
