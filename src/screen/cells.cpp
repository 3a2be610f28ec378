/*
 * Writes characters and attributes straight into the console's cells, and copies a whole window
 * out to a byte buffer and back. Callers give 1-based window positions, while the window bounds
 * count from 0; both output routines clip through the same helper before touching a cell. Saving
 * and restoring walk the window in the same order, so a buffer fits only a window of the size it
 * was saved from.
 */
#include "screen/cells.h"

#include <algorithm>

namespace morvale {

namespace {

// Cells left in the row from (x, y) of the window, or 0 when (x, y) is outside it.
int cellsFrom(const TextConsole& console, int x, int y) {
    if (x < 1 || y < 1) return 0;
    // The bounds are 0-based, hence the - 1: in a window over columns 10..19, x = 8 is column 17,
    // and 3 cells are left.
    const int column = console.windowMin.column + x - 1;
    const int row = console.windowMin.row + y - 1;
    if (column > console.windowMax.column || row > console.windowMax.row) return 0;
    return console.windowMax.column - column + 1;
}

// Valid only for a position where cellsFrom gave more than 0; nothing is checked here.
Cell* firstCell(TextConsole& console, int x, int y) {
    return &cellAt(console, console.windowMin.column + x - 1, console.windowMin.row + y - 1);
}

}  // namespace

void videoWriteText(TextConsole& console, int x, int y, std::string_view text, std::uint8_t attr) {
    const int count = std::min(static_cast<int>(text.size()), cellsFrom(console, x, y));
    if (count <= 0) return;
    Cell* cell = firstCell(console, x, y);
    for (int i = 0; i < count; ++i) cell[i] = Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), attr};
}

void videoFill(TextConsole& console, int x, int y, int count, std::uint8_t ch, std::uint8_t attr) {
    count = std::min(count, cellsFrom(console, x, y));
    // A negative count also ends here, as for the top edge of a frame narrower than two columns.
    if (count <= 0) return;
    std::fill_n(firstCell(console, x, y), count, Cell{ch, attr});
}

int windowCellBytes(const TextConsole& console) { return 2 * windowWidth(console) * windowHeight(console); }

void saveWindowCells(const TextConsole& console, CellBuffer& buffer) {
    buffer.clear();
    buffer.reserve(static_cast<std::size_t>(windowCellBytes(console)));
    for (int r = console.windowMin.row; r <= console.windowMax.row; ++r) {
        for (int c = console.windowMin.column; c <= console.windowMax.column; ++c) {
            const Cell& cell = cellAt(console, c, r);
            buffer.push_back(cell.ch);
            buffer.push_back(cell.attr);
        }
    }
}

void restoreWindowCells(TextConsole& console, const CellBuffer& buffer) {
    std::size_t i = 0;
    for (int r = console.windowMin.row; r <= console.windowMax.row; ++r) {
        for (int c = console.windowMin.column; c <= console.windowMax.column; ++c) {
            if (i + 1 >= buffer.size()) return;  // a buffer of another window: put back what it holds
            cellAt(console, c, r) = Cell{buffer[i], buffer[i + 1]};
            i += 2;
        }
    }
}

}  // namespace morvale
