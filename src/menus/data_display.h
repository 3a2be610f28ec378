// Display Data File: the observations as a table paged with the cursor keys.
#pragma once

#include <array>
#include <cstdint>

#include "dataset/data_set.h"
#include "screen/popup.h"

namespace morvale {

// Index 0: the Y column; index v: X column v.
using ColumnWidths = std::array<std::uint8_t, maxVariables + 1>;

struct DataPage {
    int topRow = 1;
    int firstShown = 1;
    int bottom = 0;     // set by drawDataPage
    int lastShown = 0;  // set by drawDataPage
};

// Widths measured from the first observation: its texts' lengths + 5.
ColumnWidths measureColumnWidths(const DataSet& data, int decimals);

// Draws one page into the table window, setting bottom and lastShown.
void drawDataPage(Screen& screen, const DataSet& data, const ColumnWidths& widths, int decimals, DataPage& page);

// Waits for a paging key and moves the page; returns the key's code (27 for Esc).
std::uint8_t readPagingKey(Screen& screen, const DataSet& data, DataPage& page);

}  // namespace morvale
