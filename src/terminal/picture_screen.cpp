/*
 * Composes the bytes that replace the terminal's contents with the picture, working from a
 * ShownPicture that records what was sent last. pictureUpdate returns nothing while that record
 * matches; otherwise it clears the screen, appends pictureText and updates the record, so the
 * caller must write what it gets. Placing and scaling share the same cell size and image size,
 * which keeps the image inside the cells reserved for it. pictureLeave empties the record, so the
 * next update draws in full.
 */
#include "terminal/picture_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/picture_scaling.h"
#include "terminal/pixel_images.h"
#include "terminal/symbol_picture.h"

namespace morvale {

namespace {

constexpr const char* deleteKittyImages = "\x1b_Ga=d,q=2\x1b\\";
constexpr const char* clearAfterColours = "\x1b[H\x1b[2J";  // erased in the colours set before
constexpr CellPixels usualCell{8, 16};

CellPixels cellOf(const PictureTarget& target) { return target.cell.known() ? target.cell : usualCell; }

// A terminal of a single row has none to spare and still gets one.
int imageRows(const PictureTarget& target) { return std::max(target.size.rows - 1, 1); }

PictureSize imageSize(const PictureTarget& target, const Framebuffer& picture) {
    const CellPixels cell = cellOf(target);
    PictureSize area{std::max(target.size.columns, 1) * cell.width, imageRows(target) * cell.height};
    // The limit narrows the area before the picture is fitted into it, rather than cropping the
    // finished image.
    if (target.limit.known())
        area = {std::min(area.width, target.limit.width), std::min(area.height, target.limit.height)};
    return shownPictureSize(picture, area);
}

bool samePicture(const Framebuffer& a, const Framebuffer& b) {
    return a.width == b.width && a.height == b.height && a.maxColour == b.maxColour && a.pixels == b.pixels &&
           a.texts == b.texts;
}

}  // namespace

PicturePlace placePicture(const PictureTarget& target, const Framebuffer& picture) {
    const int columns = std::max(target.size.columns, 1);
    const CellPixels cell = cellOf(target);
    if (target.mode != PictureMode::symbols) {
        const PictureSize size = imageSize(target, picture);
        // Rounds up, as a partly covered cell is still taken: 645 pixels in cells 8 wide need 81
        // columns.
        const int placedColumns = std::min((size.width + cell.width - 1) / cell.width, columns);
        const int placedRows = std::min((size.height + cell.height - 1) / cell.height, imageRows(target));
        return {(columns - placedColumns) / 2, (imageRows(target) - placedRows) / 2, placedColumns, placedRows};
    }
    const int rows = std::max(target.size.rows, 1);
    // The tighter direction sets the scale. In 80 x 25 cells of 8 x 16 pixels the height of 400
    // decides: the width is 533 pixels or 67 columns, and the picture starts at column 6.
    const double unit =
        std::min(double(columns) * cell.width / screenShape.width, double(rows) * cell.height / screenShape.height);
    const int placedColumns = std::clamp(int(std::lround(unit * screenShape.width / cell.width)), 1, columns);
    const int placedRows = std::clamp(int(std::lround(unit * screenShape.height / cell.height)), 1, rows);
    return {(columns - placedColumns) / 2, (rows - placedRows) / 2, placedColumns, placedRows};
}

std::string pictureText(const Framebuffer& picture, const PictureTarget& target) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    if (target.mode == PictureMode::symbols) return symbolPicture(picture, placePicture(target, picture), target.depth);
    const PicturePlace place = placePicture(target, picture);
    const Framebuffer shown = scaledPicture(picture, imageSize(target, picture));
    std::string out;
    appendCursorMove(out, place.column, place.row);
    return out + (target.mode == PictureMode::sixel ? sixelImage(shown) : kittyImage(shown));
}

std::string pictureUpdate(ShownPicture& shown, const Framebuffer& picture, const PictureTarget& target,
                          const CursorSequences& cursor) {
    if (shown.onScreen && shown.target == target && samePicture(shown.picture, picture)) return {};
    // The terminal's own background may be white: the screen around the picture is the picture's black.
    std::string out = cursor.hidden + colourPairSequence(0, 0, target.depth) + clearAfterColours;
    // Asks how the old picture was shown, not the new one: a change from kitty to symbols must
    // still delete the image.
    if (shown.onScreen && shown.target.mode == PictureMode::kitty) out += deleteKittyImages;
    out += pictureText(picture, target);
    shown.onScreen = true;
    shown.target = target;
    shown.picture = picture;
    return out;
}

std::string pictureLeave(ShownPicture& shown) {
    // Has to be read before the record is reset on the next line.
    const bool kittyShown = shown.onScreen && shown.target.mode == PictureMode::kitty;
    shown = ShownPicture{};
    return kittyShown ? deleteKittyImages : "";
}

}  // namespace morvale
