// What the charts beyond the menus' own share: the plot's place on the
// screen, value ranges with a margin, and the values at the axes' ends.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace morvale {

struct Range {
    double low, high;
    double fraction(double value) const { return (value - low) / (high - low); }
};

// The plot in screen coordinates: below the legend, above a row of labels.
struct PlotBox {
    int left, top, right, bottom;
};

PlotBox plotBox(const Canvas& canvas);

// Positions relative to the plot's viewport of values within x and y, which
// the plot shows with a margin.
struct PlotScale {
    Range x, y;
    int width, height;  // the right and bottom edge
    int xOf(double value) const;
    int yOf(double value) const;
};

// The y axis's title and its ends at the left, the x axis's ends and title
// under the plot, in the current colour.
void drawAxisLabels(Canvas& canvas, const PlotBox& box, const PlotScale& scale, const std::string& yTitle,
                    const std::string& xTitle);

// The plot's viewport set and cleared, its frame drawn in colour.
void startPlot(Canvas& canvas, const PlotBox& box, int frameColour);

}  // namespace morvale
