/*
 * Turns counts of past values per column into a table whose rows pair a value of Y with the values
 * before it. The counts are settled first, and the table and its column names are then both laid
 * out from them. Both go through Y's past values and then each input's, the most recent first, so
 * a change of order in one must be made in the other.
 */
#include "dataset/lags.h"

#include <algorithm>
#include <stdexcept>

#include "platform/quoted_text.h"

namespace morvale {

// Inputs count from 1; with a list present, a number outside it throws std::out_of_range.
int Lags::of(int inputNumber) const { return input.empty() ? y : input.at(static_cast<std::size_t>(inputNumber - 1)); }

int Lags::deepest() const { return input.empty() ? y : std::max(y, *std::max_element(input.begin(), input.end())); }

Lags lagsOf(int everyColumn, std::span<const ColumnLag> columnLags, const ColumnNames& names, int inputCount) {
    Lags lags{everyColumn, {}};
    if (columnLags.empty()) return lags;
    // Filled in before the listed counts are applied, so that a count given for Y alone leaves the
    // inputs at everyColumn; with an empty list they would follow y.
    lags.input.assign(static_cast<std::size_t>(inputCount), everyColumn);
    constexpr int yColumn = 0;
    std::vector<bool> listed(static_cast<std::size_t>(inputCount) + 1, false);
    // Gives 0 for Y and j for input j. Y is tried first, so its name wins over an input of the
    // same name.
    const auto columnOf = [&](const std::string& column) {
        if (column == "y" || (!names.y.empty() && column == names.y)) return yColumn;
        for (int j = 1; j <= inputCount; ++j) {
            if (column == variableName(names, j) || column == "X" + std::to_string(j)) return j;
        }
        std::vector<std::string> known = {"y"};
        for (int j = 1; j <= inputCount; ++j) known.push_back(variableName(names, j));
        throw std::invalid_argument(quotedForMessage(column) + " is none of the columns: " + quotedList(known));
    };
    for (const ColumnLag& lag : columnLags) {
        if (lag.count < 0) throw std::invalid_argument("\"" + lag.column + "\" has a negative number of past values");
        const int column = columnOf(lag.column);
        // Checked by the column found, not the text, so "y" and the Y's own name count as the same
        // column.
        if (listed[static_cast<std::size_t>(column)])
            throw std::invalid_argument("\"" + lag.column + "\" is given twice");
        listed[static_cast<std::size_t>(column)] = true;
        (column == yColumn ? lags.y : lags.input[static_cast<std::size_t>(column - 1)]) = lag.count;
    }
    return lags;
}

DataTable laggedTable(const DataTable& series, const Lags& lags) {
    const int inputs = series.variableCount;
    if (!lags.input.empty() && lags.input.size() != static_cast<std::size_t>(inputs)) {
        throw std::invalid_argument("lags given for another number of inputs");
    }
    int columns = lags.y;
    for (int j = 1; j <= inputs; ++j) columns += lags.of(j);
    // The earliest time with all its past values in the series. With 10 rows, 2 past values of Y
    // and 3 of a single input, first is 4: the table has 7 rows of 5 columns, and row 1 holds
    // y[3], y[2], x[3], x[2], x[1].
    const int first = lags.deepest() + 1;
    if (columns < 1) throw std::invalid_argument("no past values to use");
    if (first > series.observationCount) throw std::invalid_argument("the series is shorter than its lags");
    DataTable table(series.observationCount - first + 1, columns);
    table.observationCount = series.observationCount - first + 1;
    table.variableCount = columns;
    for (int t = first; t <= series.observationCount; ++t) {
        const int r = t - first + 1;
        table.y[r] = series.y[t];
        int c = 0;
        for (int k = 1; k <= lags.y; ++k) table.x[r][++c] = series.y[t - k];
        for (int j = 1; j <= inputs; ++j) {
            for (int k = 1; k <= lags.of(j); ++k) table.x[r][++c] = series.x[t - k][j];
        }
    }
    return table;
}

std::vector<std::string> laggedNames(const ColumnNames& columns, int inputCount, const Lags& lags) {
    std::vector<std::string> names;
    const auto past = [&](const std::string& name, int count) {
        for (int k = 1; k <= count; ++k) names.push_back(name + "[t-" + std::to_string(k) + "]");
    };
    past(columns.y.empty() ? "y" : columns.y, lags.y);
    for (int j = 1; j <= inputCount; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        // The list of names may be shorter than inputCount or hold empty ones; both fall back to
        // Xj.
        const bool named = i < columns.x.size() && !columns.x[i].empty();
        past(named ? columns.x[i] : "X" + std::to_string(j), lags.of(j));
    }
    return names;
}

}  // namespace morvale
