/*
 * Fits a picture and its texts into another size. scaledPicture ties the steps together: a target
 * at least as large in both directions gets the enlarged pixels, texts included. For any other,
 * withoutTexts first erases the glyphs, shrinkKeepingLines reduces the drawing, and placeTexts
 * finds room for the texts, which are then drawn at the font's full size. The source picture stays
 * unchanged, as each step returns a new result.
 */
#include "platform/picture_scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/canvas.h"
#include "platform/font8x8.h"

namespace morvale {

namespace {

// Texts are moved at most this many of their heights to keep off each
// other: further away they would label something else, so they overlap.
constexpr int furthestMove = 3;

// The source pixels [first, last) that target pixel `at` of `count` covers; at least one.
std::pair<int, int> covered(int at, int count, int sourceCount) {
    // Neighbouring ranges meet without gaps when shrinking: 10 source pixels on 4 give 0-2, 2-5,
    // 5-7 and 7-10, each end excluded. When enlarging, a range can come out empty, and taking one
    // pixel then repeats it. The product is 64 bits wide so that it does not overflow an int.
    const int first = int(std::int64_t(at) * sourceCount / count);
    const int last = int(std::int64_t(at + 1) * sourceCount / count);
    return {first, std::max(last, first + 1)};
}

bool glyphPixel(char character, int column, int row) {
    // The top bit is the leftmost column. The cast keeps characters from 128 up from becoming
    // negative where char is signed.
    return (font8x8[static_cast<std::uint8_t>(character)][static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
}

bool inside(const Framebuffer& picture, int x, int y) {
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
}

std::uint8_t& pixel(Framebuffer& picture, int x, int y) {
    return picture
        .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)];
}

// Calls visit(x, y, isGlyph) for every pixel of the text's box on the picture.
template <typename Visit>
void forTextBox(const Framebuffer& picture, const PictureText& text, Visit visit) {
    for (std::size_t i = 0; i < text.text.size(); ++i) {
        for (int row = 0; row < fontCellSize; ++row) {
            for (int column = 0; column < fontCellSize; ++column) {
                const int x = text.left + int(i) * fontCellSize + column;
                const int y = text.top + row;
                if (inside(picture, x, y)) visit(x, y, glyphPixel(text.text[i], column, row));
            }
        }
    }
}

// The colour most used around the glyphs, black where nothing is around them.
std::uint8_t backdropOf(const Framebuffer& picture, const PictureText& text) {
    std::array<int, 256> uses{};
    forTextBox(picture, text, [&](int x, int y, bool glyph) {
        if (!glyph) ++uses[picture.at(x, y)];
    });
    const auto most = std::max_element(uses.begin(), uses.end());
    return *most == 0 ? 0 : static_cast<std::uint8_t>(most - uses.begin());
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

}  // namespace

PictureSize shownPictureSize(const Framebuffer& picture, PictureSize area) {
    const int shapedHeight = picture.width * screenShape.height / screenShape.width;
    if (picture.width <= 0 || shapedHeight <= 0) return {0, 0};
    // A whole factor makes all pixel columns equally wide. With a 4 to 3 shape, a 640 wide picture
    // counts as 480 high, so an area of 1300 by 1000 gives factor 2, that is 1280 by 960.
    const int factor = std::min(area.width / picture.width, area.height / shapedHeight);
    if (factor >= 1) return {picture.width * factor, shapedHeight * factor};
    const int width = std::min(area.width, area.height * screenShape.width / screenShape.height);
    return {std::max(width, 1), std::max(width * screenShape.height / screenShape.width, 1)};
}

Framebuffer shrinkKeepingLines(const Framebuffer& picture, int width, int height) {
    Framebuffer shrunk{
        width, height, picture.maxColour, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height)), {}};
    std::array<std::size_t, 256> uses{};
    for (const std::uint8_t colour : picture.pixels) ++uses[colour];
    const auto background = static_cast<std::uint8_t>(std::max_element(uses.begin(), uses.end()) - uses.begin());
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom] = covered(y, height, picture.height);
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = covered(x, width, picture.width);
            std::uint8_t chosen = background;
            for (int sourceY = top; sourceY < bottom; ++sourceY) {
                for (int sourceX = left; sourceX < right; ++sourceX) {
                    const std::uint8_t colour = picture.at(sourceX, sourceY);
                    // The rarest colour in the block wins, so a thin line survives among
                    // background. With 9000 uses of the background, 500 of colour 7 and 50 of
                    // colour 4, a block holding all three becomes 4.
                    if (chosen == background || (colour != background && uses[colour] < uses[chosen])) chosen = colour;
                }
            }
            pixel(shrunk, x, y) = chosen;
        }
    }
    return shrunk;
}

std::vector<PlacedText> placeTexts(const Framebuffer& picture, PictureSize grid, int glyphWidth, int glyphHeight,
                                   int edge) {
    std::vector<PlacedText> placed;
    std::vector<Box> taken;
    for (const PictureText& text : picture.texts) {
        if (blank(text.text)) continue;
        const int width = int(text.text.size()) * glyphWidth;
        // Glyphs have a given size whatever the scale, so the text's middle is what is mapped: 320
        // of 640 falls on 40 of an 80 wide grid, and 10 glyphs of width 1 start at 35.
        const double middleX = (text.left + textWidth(text.text) / 2.0) * grid.width / picture.width;
        const double middleY = (text.top + fontCellSize / 2.0) * grid.height / picture.height;
        // The edge is given up for a text that does not fit between two of them; this also keeps
        // clamp's lower bound from exceeding its upper one.
        const int margin = width + 2 * edge <= grid.width ? edge : 0;
        const int left =
            std::clamp(int(std::lround(middleX - width / 2.0)), margin, std::max(grid.width - width - margin, 0));
        const int ideal =
            std::clamp(int(std::lround(middleY - glyphHeight / 2.0)), 0, std::max(grid.height - glyphHeight, 0));
        int top = ideal;
        for (int distance = 0; distance <= furthestMove * glyphHeight; ++distance) {
            // Below is tried before above. With glyphs 8 high, a second text wanting row 40 where
            // rows 40 to 47 are taken moves to 48, even if 32 is free too.
            const int candidates[] = {ideal + distance, ideal - distance};
            const auto free = std::find_if(std::begin(candidates), std::end(candidates), [&](int candidate) {
                if (candidate < 0 || candidate + glyphHeight > grid.height) return false;
                const Box box{left, candidate, left + width, candidate + glyphHeight};
                return std::none_of(taken.begin(), taken.end(), [&](const Box& t) { return t.overlaps(box); });
            });
            if (free != std::end(candidates)) {
                top = *free;
                break;
            }
        }
        // Recorded even when no free place was found, so later texts try to avoid this one as
        // well.
        taken.push_back({left, top, left + width, top + glyphHeight});
        placed.push_back({left, top, text.colour, backdropOf(picture, text), text.text});
    }
    return placed;
}

Framebuffer withoutTexts(const Framebuffer& picture) {
    Framebuffer erased = picture;
    erased.texts.clear();
    for (const PictureText& text : picture.texts) {
        // Read from the untouched picture, so erasing one text does not alter the backdrop found
        // for another.
        const std::uint8_t backdrop = backdropOf(picture, text);
        forTextBox(picture, text, [&](int x, int y, bool glyph) {
            if (glyph && picture.at(x, y) == text.colour) pixel(erased, x, y) = backdrop;
        });
    }
    return erased;
}

Framebuffer scaledPicture(const Framebuffer& picture, PictureSize size) {
    if (size.width >= picture.width && size.height >= picture.height) {
        return shrinkKeepingLines(picture, size.width, size.height);
    }
    // Glyph strokes in a rare colour would win the blocks they touch and leave smudges, so they go
    // before shrinking.
    Framebuffer shrunk = shrinkKeepingLines(withoutTexts(picture), size.width, size.height);
    for (const PlacedText& text : placeTexts(picture, size, fontCellSize, fontCellSize)) {
        for (std::size_t i = 0; i < text.text.size(); ++i) {
            for (int row = 0; row < fontCellSize; ++row) {
                for (int column = 0; column < fontCellSize; ++column) {
                    const int x = text.left + int(i) * fontCellSize + column;
                    const int y = text.top + row;
                    if (!inside(shrunk, x, y)) continue;
                    // The whole cell is painted, so lines behind the text do not run through it.
                    pixel(shrunk, x, y) = glyphPixel(text.text[i], column, row) ? text.colour : text.backdrop;
                }
            }
        }
    }
    return shrunk;
}

}  // namespace morvale
