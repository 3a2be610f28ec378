#include "arrays.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace morvale::python {

namespace {

std::string shapeText(const py::array& array) {
    std::string text = "(";
    for (py::ssize_t i = 0; i < array.ndim(); ++i) text += (i ? ", " : "") + std::to_string(array.shape(i));
    return text + (array.ndim() == 1 ? ",)" : ")");
}

// The data set's tables count rows and columns in int.
void checkCountFits(std::size_t count, const char* what) {
    if (count >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw py::value_error(std::string("too many ") + what + ": " + std::to_string(count));
    }
}

// The ValueError for a value that is not finite: X's named by row and column,
// y's by row.
[[noreturn]] void notFinite(const char* name, double value, std::size_t row, std::optional<std::size_t> column) {
    std::string place = "row " + std::to_string(row);
    if (column) place += ", column " + std::to_string(*column);
    throw py::value_error(std::string(name) + " has " + (std::isnan(value) ? "NaN" : "an infinity (inf)") + " at " +
                          place + " (counted from 0)");
}

// Rows are copied in blocks of this many, a task each.
constexpr std::size_t rowsPerTask = 1024;

// Where the first value that is not finite is, none when all are.
constexpr std::size_t allFinite = std::numeric_limits<std::size_t>::max();

}  // namespace

MatrixShape matrixShape(const Matrix& x, std::size_t minimumColumns) {
    if (x.ndim() != 2) {
        throw py::value_error("X must be a 2-D array (observations, variables), not of shape " + shapeText(x));
    }
    const MatrixShape shape{static_cast<std::size_t>(x.shape(0)), static_cast<std::size_t>(x.shape(1))};
    if (shape.columns < minimumColumns) {
        throw py::value_error("X must have at least " + std::to_string(minimumColumns) +
                              " columns (X variables), not shape " + shapeText(x));
    }
    checkCountFits(shape.rows, "rows");
    checkCountFits(shape.columns, "columns");
    return shape;
}

void checkFinite(const Matrix& x) {
    const auto [rows, columns] = matrixShape(x, 0);
    const double* values = x.data();
    const double* bad = std::find_if_not(values, values + rows * columns, [](double v) { return std::isfinite(v); });
    if (bad != values + rows * columns) {
        const auto i = static_cast<std::size_t>(bad - values);
        notFinite("X", *bad, i / columns, i % columns);
    }
}

std::unique_ptr<DataSet> dataFromArrays(const Matrix& x, const Vector& y, WorkerPool* workers, std::size_t firstRow) {
    // Named variables, as clang 14 captures no structured binding.
    const MatrixShape shape = matrixShape(x, 0);
    const std::size_t rows = shape.rows, columns = shape.columns;
    if (y.ndim() != 1 || static_cast<std::size_t>(y.shape(0)) != rows) {
        throw py::value_error("y must be a 1-D array of one value per row of X (" + std::to_string(rows) +
                              "), not of shape " + shapeText(y));
    }
    const double* outputs = y.data();
    for (std::size_t r = 0; r < rows; ++r) {
        if (!std::isfinite(outputs[r])) notFinite("y", outputs[r], firstRow + r, std::nullopt);
    }
    const double* values = x.data();
    const std::size_t tasks = (rows + rowsPerTask - 1) / rowsPerTask;
    std::vector<std::size_t> firstBad(tasks, allFinite);
    auto data = std::make_unique<DataSet>(0, 0);
    {
        py::gil_scoped_release released;
        const auto runTasks = [workers](std::size_t count, const std::function<void(std::size_t)>& task) {
            if (workers != nullptr) return workers->run(count, task);
            for (std::size_t i = 0; i < count; ++i) task(i);
        };
        data->table() = DataTable(static_cast<int>(rows), static_cast<int>(columns));
        // The table is written row block by row block; each block notes its
        // first value that is not finite, so the first of all is named.
        runTasks(tasks, [&](std::size_t task) {
            const std::size_t end = std::min(rows, (task + 1) * rowsPerTask);
            for (std::size_t r = task * rowsPerTask; r < end; ++r) {
                const double* row = values + r * columns;
                const NumberedSpan<double> xRow = data->x[r + 1];
                for (std::size_t c = 0; c < columns; ++c) {
                    if (!std::isfinite(row[c]) && firstBad[task] == allFinite) firstBad[task] = r * columns + c;
                    xRow[c + 1] = row[c];
                }
            }
        });
    }
    if (const auto bad = std::ranges::min_element(firstBad); bad != firstBad.end() && *bad != allFinite) {
        notFinite("X", values[*bad], firstRow + *bad / columns, *bad % columns);
    }
    for (std::size_t r = 1; r <= rows; ++r) data->y[r] = outputs[r - 1];
    data->observationCount = static_cast<int>(rows);
    data->variableCount = static_cast<int>(columns);
    return data;
}

}  // namespace morvale::python
