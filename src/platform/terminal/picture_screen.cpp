/*
 * Turns a framebuffer into the escape sequences that draw it on a terminal through libchafa.
 * placePicture chooses the box of cells, and pictureText draws into it, for symbols from a picture
 * first reduced by shrinkKeepingLines. pictureUpdate compares with the ShownPicture it keeps and
 * returns bytes only for a change; pictureLeave resets that record. The caller has to write what
 * both return, because the record already counts it as done.
 */
#include "platform/terminal/picture_screen.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/palette.h"

namespace morvale {

namespace {

constexpr const char* deleteKittyImages = "\x1b_Ga=d,q=2\x1b\\";
// Only the 1:2 shape matters to placePicture: with both numbers doubled the box stays the same.
constexpr CellPixels usualCell{8, 16};

// A monitor's shape: every mode, the 640 x 200 one too, filled the same 4:3 screen.
constexpr struct {
    double width, height;
} screenShape{4, 3};

// One deleter for every handle here, the overload chosen by pointer type. The libchafa objects are
// reference counted; a GString is freed together with its characters.
struct ChafaRelease {
    void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
    void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
    void operator()(ChafaTermInfo* info) const { chafa_term_info_unref(info); }
    void operator()(GString* text) const { g_string_free(text, TRUE); }
};

template <typename T>
using Owned = std::unique_ptr<T, ChafaRelease>;

std::string moveTo(int column, int row) {
    // Terminals count from 1 and take the row first: column 0, row 0 becomes "1;1".
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

ChafaCanvasMode canvasMode(const PictureTarget& target) {
    // The depth limits symbols only; sixel and kitty pictures are drawn in true colour.
    if (target.mode != PictureMode::symbols) return CHAFA_CANVAS_MODE_TRUECOLOR;
    switch (target.depth) {
    case ColourDepth::trueColour: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::sixteen: return CHAFA_CANVAS_MODE_INDEXED_16;
    case ColourDepth::eight: break;
    }
    return CHAFA_CANVAS_MODE_INDEXED_8;
}

ChafaPixelMode pixelMode(PictureMode mode) {
    switch (mode) {
    case PictureMode::sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case PictureMode::kitty: return CHAFA_PIXEL_MODE_KITTY;
    case PictureMode::symbols: break;
    }
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

std::vector<guint8> rgbaPixels(const Framebuffer& picture) {
    std::vector<guint8> rgba;
    rgba.reserve(picture.pixels.size() * 4);
    for (const std::uint8_t colour : picture.pixels) {
        // The mask keeps the palette index within the sixteen colours; the 255 below makes each
        // pixel opaque.
        const Rgb rgb = pcRgb(colour & 15);
        rgba.insert(rgba.end(), {rgb.red, rgb.green, rgb.blue, 255});
    }
    return rgba;
}

// The symbols come as lines; each is placed on its own row of the box.
std::string placedLines(std::string_view text, const PicturePlace& place) {
    std::string out;
    int row = place.row;
    // "ab\ncd" gives the lines at 0 and 3, then start is 6, past the size 5, and the loop ends. An
    // empty text or a final newline still yields one cursor move.
    for (std::size_t start = 0; start <= text.size(); ++row) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += moveTo(place.column, row);
        out += text.substr(start, end - start);
        start = end + 1;
    }
    return out;
}

// The source pixels [first, last) that target pixel `at` of `count` covers; at least one.
std::pair<int, int> covered(int at, int count, int sourceCount) {
    const int first = int(std::int64_t(at) * sourceCount / count);
    const int last = int(std::int64_t(at + 1) * sourceCount / count);
    return {first, std::max(last, first + 1)};
}

bool samePicture(const Framebuffer& a, const Framebuffer& b) {
    return a.width == b.width && a.height == b.height && a.maxColour == b.maxColour && a.pixels == b.pixels;
}

}  // namespace

Framebuffer shrinkKeepingLines(const Framebuffer& picture, int width, int height) {
    Framebuffer shrunk{width, height, picture.maxColour, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height))};
    // One counter for each value a byte can have, so no pixel indexes outside the array.
    std::array<std::size_t, 256> uses{};
    for (const std::uint8_t colour : picture.pixels) ++uses[colour];
    // When two colours are used equally often, the lower number becomes the background.
    const auto background = static_cast<std::uint8_t>(std::max_element(uses.begin(), uses.end()) - uses.begin());
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom] = covered(y, height, picture.height);
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = covered(x, width, picture.width);
            std::uint8_t chosen = background;
            for (int sourceY = top; sourceY < bottom; ++sourceY) {
                for (int sourceX = left; sourceX < right; ++sourceX) {
                    const std::uint8_t colour = picture.at(sourceX, sourceY);
                    // The first colour that is not background replaces it; after that only a rarer
                    // one wins, and the background never returns. With 9000 background, 500 grid
                    // and 40 curve pixels in the picture, a target covering all three takes the
                    // curve. Between equally rare colours the first met stays.
                    if (chosen == background || (colour != background && uses[colour] < uses[chosen])) chosen = colour;
                }
            }
            shrunk.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = chosen;
        }
    }
    return shrunk;
}

PicturePlace placePicture(const PictureTarget& target) {
    const CellPixels cell = target.cell.known() ? target.cell : usualCell;
    // At least one column and row, so that a terminal reporting size 0 still gets a valid box.
    const int columns = std::max(target.size.columns, 1);
    const int rows = std::max(target.size.rows - (target.mode == PictureMode::symbols ? 0 : 1), 1);
    // The side of one of the 4:3 units in pixels, set by the tighter direction. For symbols on 80
    // x 25 cells of 8 x 16, the width allows 640 / 4 = 160 and the height 400 / 3 = 133.3. The
    // smaller gives 533.3 / 8, rounded to 67 columns, and 25 rows, placed at column (80 - 67) / 2
    // = 6, row 0.
    const double unit = std::min(double(columns) * cell.width / screenShape.width,
                                 double(rows) * cell.height / screenShape.height);
    const int placedColumns = std::clamp(int(std::lround(unit * screenShape.width / cell.width)), 1, columns);
    const int placedRows = std::clamp(int(std::lround(unit * screenShape.height / cell.height)), 1, rows);
    return {(columns - placedColumns) / 2, (rows - placedRows) / 2, placedColumns, placedRows};
}

std::string pictureText(const Framebuffer& picture, const PictureTarget& target) {
    // An empty picture has no pixels to draw or to shrink from.
    if (picture.width <= 0 || picture.height <= 0) return {};
    const PicturePlace place = placePicture(target);

    const Owned<ChafaSymbolMap> symbols(chafa_symbol_map_new());
    // Only block elements and spaces may be chosen, so no letters or other signs appear in the
    // picture.
    chafa_symbol_map_add_by_tags(symbols.get(),
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    const Owned<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_geometry(config.get(), place.columns, place.rows);
    chafa_canvas_config_set_canvas_mode(config.get(), canvasMode(target));
    chafa_canvas_config_set_pixel_mode(config.get(), pixelMode(target.mode));
    if (target.cell.known()) chafa_canvas_config_set_cell_geometry(config.get(), target.cell.width, target.cell.height);
    chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
    // The sixteen colours are drawn as they are: no contrast stretch, no dither.
    chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);

    // Symbols are matched against cells of 8 x 8 pixels; the picture is given
    // at that size so that libchafa's own smoothing cannot wash out thin lines.
    const Framebuffer shown = target.mode == PictureMode::symbols
                                  ? shrinkKeepingLines(picture, place.columns * 8, place.rows * 8)
                                  : picture;
    // The configuration has to be complete by now: the canvas works from its own copy.
    const Owned<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
    const std::vector<guint8> rgba = rgbaPixels(shown);
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), shown.width, shown.height,
                                 shown.width * 4);
    // The fallback description has every sequence; the mode picks which are used.
    const Owned<ChafaTermInfo> sequences(chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
    const Owned<GString> text(chafa_canvas_print(canvas.get(), sequences.get()));
    // A view into text, which stays alive until the result has been built.
    const std::string_view printed(text->str, text->len);
    // Symbol rows need a cursor move each, as a bare newline would not lead back to the box's left
    // column; an image needs only its corner.
    if (target.mode == PictureMode::symbols) return placedLines(printed, place);
    return moveTo(place.column, place.row) + std::string(printed);
}

std::string pictureUpdate(ShownPicture& shown, const Framebuffer& picture, const PictureTarget& target,
                          const CursorSequences& cursor) {
    // The target is compared too, so a resize or another mode or depth redraws an unchanged
    // picture.
    if (shown.onScreen && shown.target == target && samePicture(shown.picture, picture)) return {};
    std::string out = cursor.hidden + clearAll;
    // This asks for the mode of the picture still on screen, so it has to run before the new
    // target is stored below.
    if (shown.onScreen && shown.target.mode == PictureMode::kitty) out += deleteKittyImages;
    out += pictureText(picture, target);
    shown.onScreen = true;
    shown.target = target;
    shown.picture = picture;
    return out;
}

std::string pictureLeave(ShownPicture& shown) {
    // Read before the reset, which forgets the mode. With onScreen false again, the next
    // pictureUpdate draws in full.
    const bool kittyShown = shown.onScreen && shown.target.mode == PictureMode::kitty;
    shown = ShownPicture{};
    return kittyShown ? deleteKittyImages : "";
}

}  // namespace morvale
