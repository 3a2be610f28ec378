// Text in the 8 x 8 font, anchored by the canvas's justification.
#include <cstddef>

#include "platform/canvas.h"
#include "platform/canvas_pixels.h"
#include "platform/font8x8.h"

namespace morvale {

// Places a string by the canvas's justification, records it in the picture's text list, then plots
// the set bits of its glyphs through a PixelArea. Only centre shifts the text left; with bottom, a
// height of 8 at y = 100 covers rows 93 to 100.
void drawText(Canvas& canvas, int x, int y, std::string_view text) {
    const int width = textWidth(text);
    const int height = textHeight(text);
    const int left = canvas.horizontal == HorizontalJustification::centre ? x - width / 2 : x;
    const int top = canvas.vertical == VerticalJustification::top      ? y
                    : canvas.vertical == VerticalJustification::bottom ? y - (height - 1)
                                                                       : y - height / 2;
    PixelArea area(canvas);
    const Viewport& view = canvas.viewport;
    // The record holds screen coordinates, so the viewport's origin is added here, while plot
    // below gets left and top without it.
    canvas.picture.texts.push_back({left + view.x1, top + view.y1, canvas.colour, std::string(text)});
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast, codes from 128 up could be negative where char is signed.
        const auto& glyph = font8x8[static_cast<std::uint8_t>(text[i])];
        const long long glyphLeft = left + fontCellSize * static_cast<long long>(i);
        for (int row = 0; row < fontCellSize; ++row) {
            for (int column = 0; column < fontCellSize; ++column) {
                if (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) {
                    area.plot(glyphLeft + column, top + row, canvas.colour);
                }
            }
        }
    }
}

}  // namespace morvale
