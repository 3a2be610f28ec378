/*
 * Holds the observations in one flat block of cells, where each row takes columnRoom_ + 1 of them,
 * and the helpers that check and clear a data set. Spare columns let a table widen without moving
 * its rows; once the room is used up, grow copies everything into a wider table.
 */
#include "dataset/data_set.h"

#include <algorithm>

#include "platform/large_pages.h"

namespace morvale {

namespace {

std::size_t cellCount(int rows, int columns) {
    return (static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(columns) + 1);
}

}  // namespace

ObservationTable::ObservationTable(int rows, int columns)
    : cells_(cellCount(rows, columns), 0.0), rows_(rows), columns_(columns), columnRoom_(columns) {}

void ObservationTable::grow(int rows, int columns) {
    rows = std::max(rows, rows_);
    // With room for 4, asking for 5 columns makes room for 8, so columns 6 to 8 later need no
    // copy.
    if (columns > columnRoom_) {
        // Room for twice the columns, as a file may widen its lines one value at a time.
        ObservationTable wider(rows, std::max(columns, 2 * columnRoom_));
        for (int r = 0; r <= rows_; ++r) std::ranges::copy((*this)[r], wider[r].begin());
        // The constructor counted the whole room as columns; only those asked for are in use.
        wider.columns_ = columns;
        *this = std::move(wider);
        return;
    }
    columns_ = std::max(columns, columns_);
    if (rows > rows_) {
        cells_.resize(cellCount(rows, columnRoom_), 0.0);
        rows_ = rows;
    }
}

// Compares row by row, as equal tables may differ in their spare room.
bool ObservationTable::operator==(const ObservationTable& other) const {
    if (rows_ != other.rows_ || columns_ != other.columns_) return false;
    for (int r = 0; r <= rows_; ++r) {
        if (!std::ranges::equal((*this)[r], other[r])) return false;
    }
    return true;
}

void ObservationTable::fill(double value) {
    // Only the columns: the room beyond them stays 0 for the columns a grow adds.
    for (int r = 0; r <= rows_; ++r) std::ranges::fill((*this)[r], value);
}

void ObservationTable::reserveRows(int rows) {
    const std::size_t before = cells_.capacity();
    cells_.reserve(cellCount(rows, columnRoom_));
    // Unchanged capacity means the same block, already advised.
    if (cells_.capacity() != before) adviseLargePages(cells_.data(), cells_.capacity() * sizeof(double));
}

void ObservationTable::reserveRowsOfColumns(int rows) {
    // Drops the spare room first, so 5 columns with room for 8 reserve 6 cells a row instead of 9.
    if (columnRoom_ > columns_) {
        ObservationTable tight(rows_, columns_);
        for (int r = 0; r <= rows_; ++r) std::ranges::copy((*this)[r], tight[r].begin());
        *this = std::move(tight);
    }
    reserveRows(rows);
}

void ObservationTable::growUnset(int rows) {
    if (rows <= rows_) return;
    cells_.resize(cellCount(rows, columnRoom_));
    rows_ = rows;
}

DataTable::DataTable(int observations, int variables)
    : x(observations, variables), y(static_cast<std::size_t>(observations) + 1) {}

// The counts may be below the table's size. y has an unused element 0, so 10 observations need a
// size of at least 11.
bool hasValidCounts(const DataTable& table) {
    return table.variableCount >= 0 && table.variableCount <= table.x.columnCount() && table.observationCount >= 0 &&
           table.observationCount <= table.x.rowCount() &&
           static_cast<std::size_t>(table.observationCount) < table.y.size() && table.trainingCount >= 0 &&
           table.trainingCount <= table.observationCount;
}

void storeSavedCopies(DataSet& data) { data.saved = data.table(); }

void clearDataTable(DataSet& data) {
    data.x.fill(0.0);
    data.y.fill(0.0);
}

}  // namespace morvale
