/*
 * Produces the bytes that carry the terminal from the state in ShownScreen to that of the
 * TextConsole. screenUpdate hides the cursor, draws the differing cells, then puts position and
 * shape back. It updates the record as it builds the string, so each result must be written, in
 * order, or record and terminal drift apart. The size notice clears the terminal without touching
 * the record, so the record has to be marked invalid before the text screen returns.
 */
#include "terminal/screen_update.h"

#include <algorithm>
#include <sstream>

#include "terminal/cp437.h"

namespace morvale {

namespace {

// The underline return stands after the switch so that a value outside the enumeration still gets
// a sequence.
const std::string& shapeSequence(CursorShape shape, const CursorSequences& cursor) {
    switch (shape) {
    case CursorShape::hidden: return cursor.hidden;
    case CursorShape::block: return cursor.block;
    case CursorShape::underline: break;
    }
    return cursor.underline;
}

// Writes the changed cells, row by row; a run of neighbours needs one move
// and a run of one attribute one colour change.
void drawCells(std::string& out, ShownScreen& shown, const TextConsole& console, ColourDepth depth, bool all) {
    int lastAttr = -1;
    for (int row = 0; row < screenRows; ++row) {
        int nextColumn = -1;  // where the terminal's cursor stands after the last glyph
        for (int column = 0; column < screenColumns; ++column) {
            const Cell& cell = cellAt(console, column, row);
            Cell& old = shown.cells[static_cast<std::size_t>(row * screenColumns + column)];
            if (!all && cell == old) continue;
            // Printing a glyph moves the cursor one to the right, so changes at columns 3, 4 and 9
            // need moves only for 3 and 9.
            if (column != nextColumn) appendCursorMove(out, column, row);
            if (cell.attr != lastAttr) {
                out += colourSequence(cell.attr, depth);
                lastAttr = cell.attr;
            }
            appendUtf8(out, cp437ToUnicode(cell.ch));
            old = cell;
            nextColumn = column + 1;
        }
    }
}

}  // namespace

void appendCursorMove(std::string& out, int column, int row) {
    // The terminal counts from 1 and takes the row first: column 0 of row 24 is "25;1".
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

std::string screenUpdate(ShownScreen& shown, const TextConsole& console, ColourDepth depth,
                         const CursorSequences& cursor) {
    std::string out;
    const bool all = !shown.valid;
    if (all) {
        out += clearAll;
        // Clearing says nothing about the cursor's shape. An empty optional differs from every
        // shape, so the hiding and the final shape below are both sent.
        shown.cursorShape.reset();
    }
    const bool cellsChanged = all || shown.cells != console.cells;
    // A visible cursor would dart about while the cells are drawn.
    if (cellsChanged && shown.cursorShape != CursorShape::hidden) {
        out += cursor.hidden;
        shown.cursorShape = CursorShape::hidden;
    }
    if (cellsChanged) drawCells(out, shown, console, depth, all);
    shown.valid = true;

    // The window's corner counts from 0 and the cursor within it from 1: corner 10 and cursor 1
    // give column 10. The clamp keeps a cursor beyond the screen on its edge.
    const int column = std::clamp(console.windowMin.column + console.cursorX - 1, 0, screenColumns - 1);
    const int row = std::clamp(console.windowMin.row + console.cursorY - 1, 0, screenRows - 1);
    const CursorShape shape = console.cursorShape;
    // Drawing leaves the terminal's cursor behind the last glyph, so a visible cursor is placed
    // again even if the console's has not moved.
    if (shape != CursorShape::hidden && (cellsChanged || column != shown.cursorColumn || row != shown.cursorRow)) {
        appendCursorMove(out, column, row);
        shown.cursorColumn = column;
        shown.cursorRow = row;
    }
    // Also brings back the cursor hidden for drawing, since the record then says hidden.
    if (shown.cursorShape != shape) {
        out += shapeSequence(shape, cursor);
        shown.cursorShape = shape;
    }
    return out;
}

std::vector<std::string> sizeNoticeLines(int width, int height) {
    std::vector<std::string> lines;
    if (width < 1 || height < 1) return lines;
    std::istringstream words("MORVALE needs a terminal of at least " + std::to_string(screenColumns) + " x " +
                             std::to_string(screenRows) + " characters; this one is " + std::to_string(width) + "x" +
                             std::to_string(height) + ".");
    const auto limit = static_cast<std::size_t>(width);
    std::string line;
    std::string word;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > limit) {
            lines.push_back(line);
            line.clear();
        }
        // A word wider than the terminal is cut into full lines: at width 3, "MORVALE" gives "MOR"
        // and "VAL", and "E" starts the next line.
        for (; word.size() > limit; word.erase(0, limit)) lines.push_back(word.substr(0, limit));
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    // Lines beyond the height are dropped, as moves past the last row would pile them up there.
    if (lines.size() > static_cast<std::size_t>(height)) lines.resize(static_cast<std::size_t>(height));
    return lines;
}

std::string sizeNoticeScreen(int width, int height, const CursorSequences& cursor) {
    std::string out = cursor.hidden + clearAll;
    int row = 0;
    for (const std::string& line : sizeNoticeLines(width, height)) {
        appendCursorMove(out, 0, row++);
        out += line;
    }
    return out;
}

}  // namespace morvale
