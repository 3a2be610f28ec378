// A time series as observations: the rows of a file in time order become,
// for each time t, Y = y[t] and as X variables the past values y[t-1] ...
// and of each input x[t-1] ...
#pragma once

#include <span>
#include <string>
#include <vector>

#include "dataset/column_names.h"
#include "dataset/data_set.h"

namespace morvale {

struct Lags {
    int y = 0;               // past values of Y, y[t-1] .. y[t-y]
    std::vector<int> input;  // [j - 1]: past values of input j; none listed: as many as y
    int of(int inputNumber) const;
    int deepest() const;
};

// A column's own number of past values: "y" or the Y's name, or an X
// variable by its name or as X1, X2 ...
struct ColumnLag {
    std::string column;
    int count = 0;
};

// everyColumn past values of Y and of each of inputCount inputs, but for the
// columns listed. std::invalid_argument for a column that is none of the
// data's, or one listed twice.
Lags lagsOf(int everyColumn, std::span<const ColumnLag> columnLags, const ColumnNames& names, int inputCount);

// The observations for t = deepest + 1 .. rows of series (training count 0).
DataTable laggedTable(const DataTable& series, const Lags& lags);

// Their names: Y[t-1] ... after the Y's name (y without one), then
// name[t-1] ... of each input; an input without a name is Xj.
std::vector<std::string> laggedNames(const ColumnNames& names, int inputCount, const Lags& lags);

// The most steps a forecast takes: each is a value kept, and a step past the
// series' own length is a guess built on guesses.
constexpr int mostHorizon = 1'000'000;

// The next horizon values of a series of Y alone (lags.input all 0), each
// computed from the ones before by next(row of X values).
template <typename Next>
std::vector<double> forecast(std::span<const double> history, int lagCount, int horizon, Next next) {
    std::vector<double> values(history.begin(), history.end()), row(static_cast<std::size_t>(lagCount) + 1);
    for (int h = 0; h < horizon; ++h) {
        for (std::size_t k = 1; k < row.size(); ++k) row[k] = values[values.size() - k];
        values.push_back(next(std::span<const double>(row)));
    }
    return {values.end() - horizon, values.end()};
}

}  // namespace morvale
