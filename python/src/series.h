// A time series as rows of its past values, as `morvale build --lags` makes them.
#pragma once

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "arrays.h"

namespace morvale::python {

// The rows of x and y as lagged observations: the X of past values, the Y
// from the deepest lag on, and the names of the new columns (inputNames
// the columns of x, or none). lags past values of every column but those
// of columnLags, given by name ("y", a name of inputNames, or X1, X2 ...).
std::tuple<py::array_t<double>, py::array_t<double>, std::vector<std::string>> laggedRows(
    const Matrix& x, const Vector& y, int lags, const std::vector<std::pair<std::string, int>>& columnLags,
    const std::vector<std::string>& inputNames, const std::string& yName);

}  // namespace morvale::python
