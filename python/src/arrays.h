// numpy arrays at the module's edge: checked, and copied into the program's
// tables (rows and columns numbered from 1) in one pass.
#pragma once

#include <cstddef>
#include <memory>

#include <pybind11/numpy.h>

#include "dataset/data_set.h"
#include "network/worker_pool.h"

namespace morvale::python {

namespace py = pybind11;

// Any array-like converts to these: a C-contiguous, aligned float64 array is
// taken as it is, others (float32, integers, Fortran order, DataFrames, the
// unaligned buffers a pickle can give) are converted.
constexpr int takenAsItIs =
    py::array::c_style | py::array::forcecast | py::detail::npy_api::constants::NPY_ARRAY_ALIGNED_;
using Matrix = py::array_t<double, takenAsItIs>;
using Vector = py::array_t<double, takenAsItIs>;

struct MatrixShape {
    std::size_t rows, columns;
};

// ValueError unless x is 2-D with at least minimumColumns columns.
MatrixShape matrixShape(const Matrix& x, std::size_t minimumColumns);

// ValueError naming the first NaN or infinity by row and column (counted from 0).
void checkFinite(const Matrix& x);

// The observations of x and y (one value per row of x), checked as above,
// as a data set; its training count is 0. The copy is shared among the
// workers when there are any; the GIL is released meanwhile. Errors count
// rows from firstRow: where the arrays are a block of larger ones.
std::unique_ptr<DataSet> dataFromArrays(const Matrix& x, const Vector& y, WorkerPool* workers = nullptr,
                                        std::size_t firstRow = 0);

}  // namespace morvale::python
