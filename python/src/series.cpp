/*
 * Turns a series held in NumPy arrays into lagged observations and the names of their columns. The
 * arrays become a data set, the requested lags are resolved against the column names and checked,
 * and the resulting table is copied into new arrays.
 */
#include "series.h"

#include <stdexcept>

#include "dataset/lags.h"
#include "dataset/work_bounds.h"

namespace morvale::python {

std::tuple<py::array_t<double>, py::array_t<double>, std::vector<std::string>> laggedRows(
    const Matrix& x, const Vector& y, int lags, const std::vector<std::pair<std::string, int>>& columnLags,
    const std::vector<std::string>& inputNames, const std::string& yName) {
    if (lags < 0) throw py::value_error("lags must be 0 or more");
    const auto series = dataFromArrays(x, y);
    const int inputs = series->variableCount;
    // No names at all is allowed; a list of the wrong length is not.
    if (!inputNames.empty() && inputNames.size() != static_cast<std::size_t>(inputs)) {
        throw py::value_error("the names are not one for each column of X");
    }
    const ColumnNames names{yName, inputNames};
    std::vector<ColumnLag> own;
    for (const auto& [column, count] : columnLags) own.push_back({column, count});
    try {
        const Lags chosen = lagsOf(lags, own, names, inputs);
        // Checked before laggedTable builds anything, so lags that do not suit the number of rows
        // are refused first.
        if (const Refusal refusal = lagsRefusal(chosen, series->observationCount, inputs, 1)) {
            throw py::value_error(*refusal);
        }
        const DataTable table = laggedTable(*series, chosen);
        const auto rows = static_cast<py::ssize_t>(table.observationCount);
        const auto columns = static_cast<py::ssize_t>(table.variableCount);
        py::array_t<double> lagged({rows, columns});
        py::array_t<double> outputs(rows);
        auto xs = lagged.mutable_unchecked<2>();
        auto ys = outputs.mutable_unchecked<1>();
        for (py::ssize_t r = 0; r < rows; ++r) {
            // The table counts rows and columns from 1 and NumPy from 0, so xs(0, 0) comes from
            // table.x[1][1].
            const int row = static_cast<int>(r) + 1;
            ys(r) = table.y[row];
            for (py::ssize_t c = 0; c < columns; ++c) xs(r, c) = table.x[row][static_cast<int>(c) + 1];
        }
        return {lagged, outputs, laggedNames(names, inputs, chosen)};
    } catch (const std::invalid_argument& error) {
        throw py::value_error(error.what());
    }
}

}  // namespace morvale::python
