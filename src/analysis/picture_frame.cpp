/*
 * Draws the parts the pictures share, in absolute canvas coordinates: a double border with a title
 * bar, and coloured legend rows.
 */
#include "analysis/picture_frame.h"

namespace morvale {

void drawPictureFrame(Canvas& canvas, int frameColour, int titleColour) {
    const int right = maxX(canvas);
    const int bottom = maxY(canvas);
    const int h = textHeight("X");
    const int titleWidth = textWidth(pictureTitle);
    setTextJustification(canvas, HorizontalJustification::centre, VerticalJustification::centre);
    setColour(canvas, frameColour);
    drawRectangle(canvas, 4, 4, right - 4, bottom - 4);
    drawRectangle(canvas, 7, 7, right - 7, bottom - 7);
    setFillColour(canvas, frameColour);
    // Filled after the rectangles, so that it covers their top lines behind the title, which is
    // drawn last.
    fillBar(canvas, right / 2 - titleWidth / 2, 0, right / 2 + titleWidth / 2, h + 3);
    setColour(canvas, titleColour);
    drawText(canvas, right / 2, h / 2 + 2, pictureTitle);
}

void drawLegendRows(Canvas& canvas, std::span<const LegendRow> rows, int left) {
    const int h = textHeight("X");
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::bottom);
    // Each row lies h + 1 pixels below the last: with h = 8 the text bottoms are at 25, 34 and 43.
    int row = 3;
    for (const LegendRow& legend : rows) {
        setColour(canvas, legend.colour);
        drawText(canvas, left, row * h + (row - 2), legend.text);
        ++row;
    }
}

}  // namespace morvale
