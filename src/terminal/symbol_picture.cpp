#include "terminal/symbol_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/picture_scaling.h"
#include "terminal/cp437.h"

namespace morvale {

namespace {

// Symbols are matched against cells of this many pixels a side.
constexpr int symbolCellPixels = 8;
constexpr int halfCell = symbolCellPixels / 2;

// The cells at either side that the frame's lines take: texts keep off them.
constexpr int frameCells = 1;

// The pixels a symbol covers in its cell, one bit each, row by row from the upper left.
using CellMask = std::uint64_t;

constexpr CellMask rowsFrom(int first, int last) {
    CellMask mask = 0;
    for (int row = first; row < last; ++row) mask |= CellMask{0xff} << (row * symbolCellPixels);
    return mask;
}

constexpr CellMask columnsFrom(int first, int last) {
    CellMask mask = 0;
    for (int column = first; column < last; ++column) mask |= 0x0101010101010101ULL << column;
    return mask;
}

constexpr CellMask upperLeft = rowsFrom(0, halfCell) & columnsFrom(0, halfCell);
constexpr CellMask upperRight = rowsFrom(0, halfCell) & columnsFrom(halfCell, symbolCellPixels);
constexpr CellMask lowerLeft = rowsFrom(halfCell, symbolCellPixels) & columnsFrom(0, halfCell);
constexpr CellMask lowerRight = rowsFrom(halfCell, symbolCellPixels) & columnsFrom(halfCell, symbolCellPixels);

struct BlockSymbol {
    char32_t glyph;
    CellMask covers;
};

constexpr CellMask lowerRows(int rows) { return rowsFrom(symbolCellPixels - rows, symbolCellPixels); }
constexpr CellMask leftColumns(int columns) { return columnsFrom(0, columns); }

// Every block symbol but the space, the halves before the thinner ones, so
// that a tie goes to the plainer shape.
constexpr std::array<BlockSymbol, 29> blockSymbols{{
    {U'\u2588', rowsFrom(0, symbolCellPixels)},
    {U'\u2580', rowsFrom(0, halfCell)},
    {U'\u2584', lowerRows(halfCell)},
    {U'\u258C', leftColumns(halfCell)},
    {U'\u2590', columnsFrom(halfCell, symbolCellPixels)},
    {U'\u2581', lowerRows(1)},
    {U'\u2582', lowerRows(2)},
    {U'\u2583', lowerRows(3)},
    {U'\u2585', lowerRows(5)},
    {U'\u2586', lowerRows(6)},
    {U'\u2587', lowerRows(7)},
    {U'\u2594', rowsFrom(0, 1)},
    {U'\u258F', leftColumns(1)},
    {U'\u258E', leftColumns(2)},
    {U'\u258D', leftColumns(3)},
    {U'\u258B', leftColumns(5)},
    {U'\u258A', leftColumns(6)},
    {U'\u2589', leftColumns(7)},
    {U'\u2595', columnsFrom(symbolCellPixels - 1, symbolCellPixels)},
    {U'\u2596', lowerLeft},
    {U'\u2597', lowerRight},
    {U'\u2598', upperLeft},
    {U'\u259D', upperRight},
    {U'\u259A', upperLeft | lowerRight},
    {U'\u259E', upperRight | lowerLeft},
    {U'\u2599', upperLeft | lowerLeft | lowerRight},
    {U'\u259B', upperLeft | upperRight | lowerLeft},
    {U'\u259C', upperLeft | upperRight | lowerRight},
    {U'\u259F', upperRight | lowerLeft | lowerRight},
}};

// A cell of symbols: its character and PC colours.
struct SymbolCell {
    char32_t glyph;
    int foreground, background;
};

// The symbol whose shape overlaps the marked pixels most, as a share of
// both together: a line through the middle of a cell takes the half it runs
// in, lying as the line does. Never the space, so a line as thin as one
// pixel still shows.
char32_t closestSymbol(CellMask marked) {
    const auto closer = [&](const BlockSymbol& a, const BlockSymbol& b) {
        const auto share = [&](const BlockSymbol& s) {
            return std::pair{std::popcount(s.covers & marked), std::popcount(s.covers | marked)};
        };
        const auto [aBoth, aEither] = share(a);
        const auto [bBoth, bEither] = share(b);
        return aBoth * bEither > bBoth * aEither;
    };
    return std::min_element(blockSymbols.begin(), blockSymbols.end(), closer)->glyph;
}

// How often each colour is used in the whole picture.
using ColourUses = std::array<std::size_t, 256>;

// The cell's background is the picture's where the cell has it, else the
// cell's own most used colour. Of the colours on it, the one used least in
// the whole picture is the symbol's: the rule that keeps lines when the
// picture is shrunk, so that every line and mark shows in its colour.
SymbolCell symbolOfCell(const Framebuffer& shrunk, int column, int row, const ColourUses& pictureUses,
                        std::uint8_t pictureBackground) {
    // The cell's colours in the order of the mask's bits.
    std::array<std::uint8_t, symbolCellPixels * symbolCellPixels> pixels{};
    ColourUses cellUses{};
    for (std::size_t bit = 0; bit < pixels.size(); ++bit) {
        const int x = int(bit) % symbolCellPixels, y = int(bit) / symbolCellPixels;
        pixels[bit] = shrunk.at(column * symbolCellPixels + x, row * symbolCellPixels + y);
        ++cellUses[pixels[bit]];
    }
    const auto background =
        cellUses[pictureBackground] > 0
            ? pictureBackground
            : static_cast<std::uint8_t>(std::max_element(cellUses.begin(), cellUses.end()) - cellUses.begin());
    int line = -1;
    for (int colour = 0; colour < int(cellUses.size()); ++colour) {
        if (colour == background || cellUses[std::size_t(colour)] == 0) continue;
        if (line < 0 || pictureUses[std::size_t(colour)] < pictureUses[std::size_t(line)]) line = colour;
    }
    if (line < 0) return {U' ', background & 15, background & 15};
    CellMask marked = 0;
    for (std::size_t bit = 0; bit < pixels.size(); ++bit) {
        if (pixels[bit] == line) marked |= CellMask{1} << bit;
    }
    return {closestSymbol(marked), line & 15, background & 15};
}

std::vector<SymbolCell> blockSymbolCells(const Framebuffer& shrunk, const PicturePlace& place) {
    ColourUses uses{};
    for (const std::uint8_t colour : shrunk.pixels) ++uses[colour];
    const auto background = static_cast<std::uint8_t>(std::max_element(uses.begin(), uses.end()) - uses.begin());
    std::vector<SymbolCell> cells;
    cells.reserve(std::size_t(place.columns) * std::size_t(place.rows));
    for (int row = 0; row < place.rows; ++row) {
        for (int column = 0; column < place.columns; ++column) {
            cells.push_back(symbolOfCell(shrunk, column, row, uses, background));
        }
    }
    return cells;
}

// Texts are written over the symbols, each character in one cell, spaces
// too: a title on a bar reads as one.
void writeTexts(std::vector<SymbolCell>& cells, const Framebuffer& picture, const PicturePlace& place) {
    for (const PlacedText& text : placeTexts(picture, {place.columns, place.rows}, 1, 1, frameCells)) {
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
    std::vector<SymbolCell> cells = blockSymbolCells(shrunk, place);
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
