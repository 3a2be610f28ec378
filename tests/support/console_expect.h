// The whole console state compared at once: cells, window, cursor, attribute.
#pragma once

#include <gtest/gtest.h>

#include "platform/console.h"

namespace morvale::test {

inline void expectSameConsole(const TextConsole& a, const TextConsole& b) {
    EXPECT_TRUE(a.cells == b.cells);
    EXPECT_EQ(a.windowMin, b.windowMin);
    EXPECT_EQ(a.windowMax, b.windowMax);
    EXPECT_EQ(a.cursorX, b.cursorX);
    EXPECT_EQ(a.cursorY, b.cursorY);
    EXPECT_EQ(a.textAttr, b.textAttr);
}

}  // namespace morvale::test
