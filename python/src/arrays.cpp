#include "arrays.h"

#include <cmath>
#include <limits>
#include <string>

namespace morvale::python {

namespace {

std::string shapeText(const py::array& array) {
    std::string text = "(";
    for (py::ssize_t i = 0; i < array.ndim(); ++i) text += (i ? ", " : "") + std::to_string(array.shape(i));
    return text + (array.ndim() == 1 ? ",)" : ")");
}

// What a value that is not finite is called in a message.
std::string notFiniteName(double value) { return std::isnan(value) ? "NaN" : "an infinity (inf)"; }

// The data set's tables count rows and columns in int.
void checkCountFits(std::size_t count, const char* what) {
    if (count >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw py::value_error(std::string("too many ") + what + ": " + std::to_string(count));
    }
}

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
    for (std::size_t i = 0; i < rows * columns; ++i) {
        if (std::isfinite(values[i])) continue;
        throw py::value_error("X has " + notFiniteName(values[i]) + " at row " + std::to_string(i / columns) +
                              ", column " + std::to_string(i % columns) + " (counted from 0)");
    }
}

std::unique_ptr<DataSet> dataFromArrays(const Matrix& x, const Vector& y) {
    const auto [rows, columns] = matrixShape(x, 0);
    if (y.ndim() != 1 || static_cast<std::size_t>(y.shape(0)) != rows) {
        throw py::value_error("y must be a 1-D array of one value per row of X (" + std::to_string(rows) +
                              "), not of shape " + shapeText(y));
    }
    checkFinite(x);
    const double* outputs = y.data();
    for (std::size_t r = 0; r < rows; ++r) {
        if (!std::isfinite(outputs[r])) {
            throw py::value_error("y has " + notFiniteName(outputs[r]) + " at row " + std::to_string(r));
        }
    }
    auto data = std::make_unique<DataSet>(static_cast<int>(rows), static_cast<int>(columns));
    const double* values = x.data();
    for (std::size_t r = 1; r <= rows; ++r) {
        const NumberedSpan<double> row = data->x[r];
        std::copy_n(values + (r - 1) * columns, columns, row.begin() + 1);
        data->y[r] = outputs[r - 1];
    }
    data->observationCount = static_cast<int>(rows);
    data->variableCount = static_cast<int>(columns);
    storeSavedCopies(*data);
    data->dataLoaded = true;
    return data;
}

}  // namespace morvale::python
