// The whole console state compared at once: cells, window, cursor, attribute.
// A difference in the cells is told by its first few cells.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "platform/console.h"

namespace morvale::test {

inline std::string describeCell(const Cell& cell) {
    std::ostringstream text;
    text << "char " << static_cast<int>(cell.ch);
    if (cell.ch >= 32 && cell.ch < 127) text << " '" << static_cast<char>(cell.ch) << "'";
    text << " attr " << static_cast<int>(cell.attr);
    return text.str();
}

// Lists the first cells (1-based column and row) where actual differs from expected.
inline std::string firstDifferingCells(const TextConsole& expected, const TextConsole& actual, int limit = 5) {
    std::ostringstream text;
    int shown = 0, differing = 0;
    for (std::size_t i = 0; i < expected.cells.size(); ++i) {
        if (expected.cells[i] == actual.cells[i]) continue;
        if (++differing > limit) continue;
        text << "\n  (" << i % screenColumns + 1 << ", " << i / screenColumns + 1 << "): expected "
             << describeCell(expected.cells[i]) << ", actual " << describeCell(actual.cells[i]);
        ++shown;
    }
    if (differing > shown) text << "\n  ... " << differing - shown << " more cells differ";
    return text.str();
}

inline void expectSameConsole(const TextConsole& actual, const TextConsole& expected) {
    EXPECT_TRUE(actual.cells == expected.cells) << "cells differ:" << firstDifferingCells(expected, actual);
    EXPECT_EQ(actual.windowMin, expected.windowMin);
    EXPECT_EQ(actual.windowMax, expected.windowMax);
    EXPECT_EQ(actual.cursorX, expected.cursorX);
    EXPECT_EQ(actual.cursorY, expected.cursorY);
    EXPECT_EQ(actual.textAttr, expected.textAttr);
}

}  // namespace morvale::test
