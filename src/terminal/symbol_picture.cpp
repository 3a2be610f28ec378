#include "terminal/symbol_picture.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/palette.h"
#include "platform/picture_scaling.h"
#include "terminal/cp437.h"

namespace morvale {

namespace {

// Symbols are matched against cells of this many pixels a side.
constexpr int symbolCellPixels = 8;

struct ChafaRelease {
    void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
    void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
};

template <typename T>
using Owned = std::unique_ptr<T, ChafaRelease>;

std::vector<guint8> rgbaPixels(const Framebuffer& picture) {
    std::vector<guint8> rgba;
    rgba.reserve(picture.pixels.size() * 4);
    for (const std::uint8_t colour : picture.pixels) {
        const Rgb rgb = pcRgb(colour & 15);
        rgba.insert(rgba.end(), {rgb.red, rgb.green, rgb.blue, 255});
    }
    return rgba;
}

// A cell of symbols: its character and PC colours.
struct SymbolCell {
    char32_t glyph;
    int foreground, background;
};

int squaredDistance(Rgb a, guint32 packed) {
    const auto part = [](int level, guint32 bits) { return (level - int(bits & 0xff)) * (level - int(bits & 0xff)); };
    return part(a.red, packed >> 16) + part(a.green, packed >> 8) + part(a.blue, packed);
}

// libchafa gives each side of a symbol the mean of the pixels it covers; the
// side takes the nearest colour that the cell really has, never a blend.
int nearestCellColour(const Framebuffer& shrunk, int column, int row, gint packed) {
    std::array<bool, 16> present{};
    for (int y = 0; y < symbolCellPixels; ++y) {
        for (int x = 0; x < symbolCellPixels; ++x) {
            present[shrunk.at(column * symbolCellPixels + x, row * symbolCellPixels + y) & 15] = true;
        }
    }
    int best = 0;
    int bestDistance = -1;
    for (int colour = 0; colour < 16; ++colour) {
        if (!present[static_cast<std::size_t>(colour)]) continue;
        const int distance = squaredDistance(pcRgb(colour), static_cast<guint32>(packed));
        if (bestDistance < 0 || distance < bestDistance) {
            best = colour;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<SymbolCell> chafaSymbols(const Framebuffer& shrunk, const PicturePlace& place) {
    const Owned<ChafaSymbolMap> symbols(chafa_symbol_map_new());
    chafa_symbol_map_add_by_tags(symbols.get(),
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    const Owned<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_geometry(config.get(), place.columns, place.rows);
    chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_cell_geometry(config.get(), symbolCellPixels, symbolCellPixels);
    chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
    // The sixteen colours are taken as they are: no contrast stretch, no dither.
    chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    const Owned<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
    const std::vector<guint8> rgba = rgbaPixels(shrunk);
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), shrunk.width, shrunk.height,
                                 shrunk.width * 4);
    std::vector<SymbolCell> cells;
    cells.reserve(std::size_t(place.columns) * std::size_t(place.rows));
    for (int row = 0; row < place.rows; ++row) {
        for (int column = 0; column < place.columns; ++column) {
            gint foreground = 0;
            gint background = 0;
            chafa_canvas_get_colors_at(canvas.get(), column, row, &foreground, &background);
            cells.push_back({chafa_canvas_get_char_at(canvas.get(), column, row),
                             nearestCellColour(shrunk, column, row, foreground),
                             nearestCellColour(shrunk, column, row, background)});
        }
    }
    return cells;
}

// Texts are written over the symbols, each character in one cell, spaces
// too: a title on a bar reads as one.
void writeTexts(std::vector<SymbolCell>& cells, const Framebuffer& picture, const PicturePlace& place) {
    for (const PlacedText& text : placeTexts(picture, {place.columns, place.rows}, 1, 1)) {
        for (std::size_t i = 0; i < text.text.size(); ++i) {
            const int column = text.left + int(i);
            if (column >= place.columns) continue;
            cells[std::size_t(text.top) * std::size_t(place.columns) + std::size_t(column)] = {
                cp437ToUnicode(static_cast<std::uint8_t>(text.text[i])), text.colour, text.backdrop};
        }
    }
}

// Pairs of block symbols that each cover what the other leaves.
constexpr std::array<std::pair<char32_t, char32_t>, 10> complements{{
    {U' ', U'\u2588'},
    {U'\u2580', U'\u2584'},
    {U'\u258C', U'\u2590'},
    {U'\u2596', U'\u259C'},
    {U'\u2597', U'\u259B'},
    {U'\u2598', U'\u259F'},
    {U'\u259D', U'\u2599'},
    {U'\u259A', U'\u259E'},
    {U'\u2587', U'\u2594'},
    {U'\u2589', U'\u2595'},
}};

// Eight colours have no bright backgrounds, only bright (bold) foregrounds:
// a symbol on a bright colour is drawn as its complement the other way round.
void brightInFront(SymbolCell& cell) {
    if (cell.background < 8 || cell.foreground >= 8) return;
    for (const auto& [one, other] : complements) {
        if (cell.glyph == one || cell.glyph == other) {
            cell = {cell.glyph == one ? other : one, cell.background, cell.foreground};
            return;
        }
    }
}

}  // namespace

std::string symbolPicture(const Framebuffer& picture, const PicturePlace& place, ColourDepth depth) {
    const Framebuffer shrunk =
        shrinkKeepingLines(withoutTexts(picture), place.columns * symbolCellPixels, place.rows * symbolCellPixels);
    std::vector<SymbolCell> cells = chafaSymbols(shrunk, place);
    if (depth == ColourDepth::eight) std::for_each(cells.begin(), cells.end(), brightInFront);
    writeTexts(cells, picture, place);
    std::string out;
    for (int row = 0; row < place.rows; ++row) {
        appendCursorMove(out, place.column, place.row + row);
        std::pair<int, int> colours{-1, -1};
        for (int column = 0; column < place.columns; ++column) {
            const SymbolCell& cell = cells[std::size_t(row) * std::size_t(place.columns) + std::size_t(column)];
            if (cell.glyph == 0) continue;  // the right half of a wide character
            if (colours != std::pair{cell.foreground, cell.background}) {
                colours = {cell.foreground, cell.background};
                out += colourPairSequence(cell.foreground, cell.background, depth);
            }
            appendUtf8(out, cell.glyph);
        }
    }
    return out + "\x1b[0m";
}

}  // namespace morvale
