/*
 * Lays out a chart's plot area, maps values to pixels inside it, and draws the axis labels and the
 * frame. Labels are placed in canvas coordinates, while startPlot moves the origin to the corner
 * of the box, where the pixels from PlotScale apply; the labels therefore belong before startPlot.
 */
#include "analysis/chart_axes.h"

#include <cmath>

#include "platform/numtext.h"

namespace morvale {

namespace {

constexpr double rangeMargin = 0.05;  // of the range, on either side of the values
constexpr int labelDecimals = 4;      // enough to tell the axis ends apart
constexpr int labelGap = 4;           // pixels between the plot and a label under it

int nearest(double value) { return static_cast<int>(std::lround(value)); }

std::string valueText(double value) { return realToText(value, 10, labelDecimals); }

// The range with a margin either side, so that no mark sits on the frame.
Range widened(const Range& range) {
    // For values from 0 to 10 the margin is 0.5, giving -0.5 to 10.5.
    const double margin = (range.high - range.low) * rangeMargin;
    return {range.low - margin, range.high + margin};
}

}  // namespace

PlotBox plotBox(const Canvas& canvas) {
    // Room for the text is measured in line heights, so it follows the font; the side margins are
    // shares of the canvas: a maxX of 1000 puts the box from 150 to 930.
    const int h = textHeight("X");
    return {nearest(maxX(canvas) * 0.15), 8 * h, maxX(canvas) - nearest(maxX(canvas) * 0.07),
            maxY(canvas) - nearest(maxY(canvas) * 0.07) - 2 * h};
}

int PlotScale::xOf(double value) const { return nearest(widened(x).fraction(value) * width); }
// Pixel rows grow downwards, so the fraction is turned over: 0.25 of a height of 200 is row 150.
int PlotScale::yOf(double value) const { return nearest((1 - widened(y).fraction(value)) * height); }

void drawAxisLabels(Canvas& canvas, const PlotBox& box, const PlotScale& scale, const std::string& yTitle,
                    const std::string& xTitle) {
    const int left = textWidth("__");
    const int h = textHeight("X");
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::top);
    drawText(canvas, left, 7 * h, yTitle);
    // The labels show the ends of the range without the margin, so the frame itself lies slightly
    // beyond the numbers.
    drawText(canvas, left, box.top + labelGap, valueText(scale.y.high));
    drawText(canvas, box.left, box.bottom + labelGap, valueText(scale.x.low));
    const std::string highX = valueText(scale.x.high);
    // Moved left by its own width, so that the label ends at the right edge of the box.
    drawText(canvas, box.right - textWidth(highX), box.bottom + labelGap, highX);
    // Anchored at its bottom, the low Y label stays above the line of X labels.
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::bottom);
    drawText(canvas, left, box.bottom, valueText(scale.y.low));
    setTextJustification(canvas, HorizontalJustification::centre, VerticalJustification::top);
    drawText(canvas, (box.left + box.right) / 2, box.bottom + labelGap, xTitle);
}

void startPlot(Canvas& canvas, const PlotBox& box, int frameColour) {
    setViewport(canvas, box.left, box.top, box.right, box.bottom, true);
    // Clearing comes before the frame, which it would otherwise erase.
    clearViewport(canvas);
    setColour(canvas, frameColour);
    drawRectangle(canvas, 0, 0, box.right - box.left, box.bottom - box.top);
}

}  // namespace morvale
