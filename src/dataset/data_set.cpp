#include "dataset/data_set.h"

#include <algorithm>

namespace morvale {

namespace {

std::size_t cellCount(int rows, int columns) {
    return (static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(columns) + 1);
}

}  // namespace

ObservationTable::ObservationTable(int rows, int columns)
    : cells_(cellCount(rows, columns), 0.0), rows_(rows), columns_(columns) {}

void ObservationTable::grow(int rows, int columns) {
    rows = std::max(rows, rows_);
    if (columns > columns_) {
        ObservationTable wider(rows, columns);
        for (int r = 0; r <= rows_; ++r) std::ranges::copy((*this)[r], wider[r].begin());
        *this = std::move(wider);
    } else if (rows > rows_) {
        cells_.resize(cellCount(rows, columns_), 0.0);
        rows_ = rows;
    }
}

void ObservationTable::fill(double value) { std::ranges::fill(cells_, value); }

void ObservationTable::reserveRows(int rows) { cells_.reserve(cellCount(rows, columns_)); }

DataTable::DataTable(int observations, int variables)
    : x(observations, variables), y(static_cast<std::size_t>(observations) + 1) {}

bool hasValidCounts(const DataTable& table) {
    return table.variableCount >= 0 && table.variableCount <= table.x.columnCount() && table.observationCount >= 0 &&
           table.observationCount <= table.x.rowCount() &&
           static_cast<std::size_t>(table.observationCount) < table.y.size() && table.trainingCount >= 0 &&
           table.trainingCount <= table.observationCount;
}

void storeSavedCopies(DataSet& data) { data.saved = data.table(); }

void restoreSavedCopies(DataSet& data) { data.table() = data.saved; }

void clearDataTable(DataSet& data) {
    data.x.fill(0.0);
    data.y.fill(0.0);
    data.dataLoaded = false;
}

}  // namespace morvale
