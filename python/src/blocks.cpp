/*
 * Gives the sums a network is fitted from out of rows held in separate blocks, and drives the
 * construction from such sums. A held block checks its rows against the layout, returns training
 * sums, then checking sums under a layer's solution, and last carries the layer, which changes its
 * columns. The driver never sees a row: it knows the counts and the layout and asks three Python
 * callables, each taking back the GIL that the construction runs without. Sums, solutions and
 * layers cross as flat float64 arrays.
 */
#include "blocks.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <pybind11/stl.h>

#include "arrays.h"
#include "build.h"
#include "network/blocked_construction.h"
#include "network/no_network.h"
#include "request.h"

namespace morvale::python {

namespace {

using Array = py::array_t<double>;

// Given no owner for the memory, pybind11 copies the values, so the array stays valid once the
// vector is gone.
Array asArray(const std::vector<double>& values) {
    return Array(static_cast<py::ssize_t>(values.size()), values.data());
}

// The span borrows the array's memory, so the array must outlive it. Vector is C-contiguous, which
// is why data() can be read without strides.
std::span<const double> valuesOf(const Vector& array) {
    if (array.ndim() != 1) throw py::value_error("sums and layers travel as 1-D float64 arrays");
    return {array.data(), static_cast<std::size_t>(array.shape(0))};
}

// An owned copy, for values that must outlast the array, as when sumsOf casts each item to a
// temporary Vector.
std::vector<double> copied(const Vector& array) {
    const auto values = valuesOf(array);
    return {values.begin(), values.end()};
}

BlockLayout layoutOf(int observations, int training, int blockRows) {
    const BlockLayout layout{observations, training, blockRows};
    try {
        layout.check();
    } catch (const std::invalid_argument& refusal) {
        // The layout's own message is kept as the text of the ValueError.
        throw py::value_error(refusal.what());
    }
    return layout;
}

// A block's rows as a table of their own: exactly the rows its place in the
// layout has, since a chunk of another length would shift every later block.
HeldBlock heldBlock(const Matrix& x, const Vector& y, int block, int observations, int training, int blockRows) {
    const BlockLayout layout = layoutOf(observations, training, blockRows);
    // Blocks are numbered from 1, so 0 is refused; rowsOf below is asked only about a block the
    // layout has.
    if (block < 1 || block > layout.blockCount()) {
        throw py::value_error("block " + std::to_string(block) + " is not one of the layout's " +
                              std::to_string(layout.blockCount()) + " blocks");
    }
    const BlockLayout::Rows rows = layout.rowsOf(block);
    // Two columns at least, as every node takes two inputs.
    const MatrixShape shape = matrixShape(x, 2);
    if (shape.rows != static_cast<std::size_t>(rows.count)) {
        // rows.first counts from 1 while the message counts from 0: a block with first 1025 and
        // count 1024 is named as rows 1024..2047.
        throw py::value_error("block " + std::to_string(block) + " holds " + std::to_string(shape.rows) +
                              " rows where the layout has " + std::to_string(rows.count) + " (rows " +
                              std::to_string(rows.first - 1) + ".." + std::to_string(rows.first + rows.count - 2) +
                              ", counted from 0): the chunks must be of block_rows rows, the last of the rest");
    }
    // The last argument makes errors name the row in the whole data: with rows.first 1025, a NaN
    // in the block's third row is reported at row 1026. Without workers the copy is made on the
    // calling thread.
    auto data = dataFromArrays(x, y, nullptr, static_cast<std::size_t>(rows.first - 1));
    return HeldBlock(layout, block, std::move(data->table()));
}

// Rows 1..count of columns 1..width of table as a count by width array.
Array arrayOf(const ObservationTable& table, int count, int width) {
    Array values({static_cast<py::ssize_t>(count), static_cast<py::ssize_t>(width)});
    // Unchecked access tests no index, so the loops must stay within count and width. The array
    // counts from 0 and the table from 1: cell (0, 0) takes table[1][1].
    auto cells = values.mutable_unchecked<2>();
    for (py::ssize_t r = 0; r < count; ++r) {
        for (py::ssize_t c = 0; c < width; ++c) cells(r, c) = table[r + 1][c + 1];
    }
    return values;
}

Array outputsOf(const DataTable& rows) {
    // y is numbered from 1, so the copy starts one element in, at y[1].
    return Array(static_cast<py::ssize_t>(rows.observationCount), rows.y.data() + 1);
}

// The pair is in the order of the constructor's first two arguments, so the same layout numbers
// added to it make the block again.
py::tuple sourceOf(const HeldBlock& block) {
    const DataTable& rows = block.rows();
    return py::make_tuple(arrayOf(rows.x, rows.observationCount, rows.variableCount), outputsOf(rows));
}

// A block that has carried a layer, made again from its y and carried columns.
HeldBlock restoredBlock(const Vector& y, const Matrix& columns, int block, int observations, int training,
                        int blockRows) {
    const BlockLayout layout = layoutOf(observations, training, blockRows);
    // One carried column is enough, where heldBlock asks for two X columns.
    const MatrixShape shape = matrixShape(columns, 1);
    const auto outputs = valuesOf(y);
    if (outputs.size() != shape.rows) throw py::value_error("a block's y and carried columns of different rows");
    const int count = static_cast<int>(shape.rows), width = static_cast<int>(shape.columns);
    // The table gets no X columns, since only y and the carried columns are passed in.
    DataTable rows(count, 0);
    ObservationTable carried(count, width);
    const double* cells = columns.data();
    for (int r = 1; r <= count; ++r) {
        rows.y[r] = outputs[static_cast<std::size_t>(r - 1)];
        // The cells lie row by row, counted from 0: with a width of 5, row 2 and column 3 are at
        // index (2 - 1) * 5 + 3 - 1 = 7.
        for (int c = 1; c <= width; ++c) carried[r][c] = cells[static_cast<std::size_t>((r - 1) * width + c - 1)];
    }
    try {
        return HeldBlock(layout, block, std::move(rows), std::move(carried));
    } catch (const std::invalid_argument& refusal) {
        throw py::value_error(refusal.what());
    }
}

// Blocks' sums from Python, in block order.
template <class Sums>
std::vector<Sums> sumsOf(const py::object& blocks, int inputCount) {
    std::vector<Sums> sums;
    // The items keep the order they are iterated in, so the caller must hand them over in block
    // order. Each must convert to a 1-D float64 array.
    for (const py::handle block : blocks) sums.push_back(Sums::of(inputCount, copied(block.cast<Vector>())));
    return sums;
}

// A fold as it travels: (the number of blocks folded, their sums), None before block 1.
template <class Sums>
BlockOrderSums<Sums> foldOf(const py::object& folded, int inputCount) {
    if (folded.is_none()) return {};
    // The pair doesn't say how many inputs its sums are for, so inputCount must be the one they
    // were made with.
    const auto travelled = folded.cast<std::pair<int, Vector>>();
    return {travelled.first, Sums::of(inputCount, copied(travelled.second))};
}

// The inverse of foldOf, so one fold's result can be the next one's start: after blocks 1 to 3 the
// pair begins with 3, and the next run has to start at block 4.
template <class Sums>
py::tuple travelling(const BlockOrderSums<Sums>& folded) {
    return py::make_tuple(folded.blockCount, asArray(folded.sums.values));
}

// Drives the construction on the client; callbacks ask the blocks, wherever they are.
BuiltNetwork fitBlocked(int observations, int training, int blockRows, int variables, py::object trainingSums,
                        py::object checkingSums, py::object carry, const BuildRequest& request,
                        const py::object& callback) {
    // Counts that no build could use are refused here, before any callable is asked for sums.
    requireBlockedRows(observations, training, variables);
    const BlockLayout layout = layoutOf(observations, training, blockRows);
    CandidatePool pool;
    applyRequest(pool, request);
    // Set after applyRequest, so the layout's block length stands whatever the request put into
    // the settings.
    pool.fitSettings.blockRows = blockRows;

    // The three callables start empty and are filled in below, before the construction sees them.
    // They capture this function's variables by reference, which holds because runBuild returns
    // only once the construction has ended.
    BlockedRows rows{layout, variables, nullptr, nullptr, nullptr};
    rows.trainingSums = [&](const LayerShape& shape) {
        // runBuild has released the GIL, so it must be taken before Python is touched. Declared
        // first, it is released last, after the temporaries of the return expression, Python
        // objects among them, are gone.
        py::gil_scoped_acquire gil;
        return foldOf<TrainingSums>(trainingSums(shape.inputCount, shape.firstLayer), shape.inputCount);
    };
    rows.checkingSums = [&](const LayerShape& shape, const LayerSolution& solution) {
        py::gil_scoped_acquire gil;
        return foldOf<CheckingSums>(checkingSums(shape.inputCount, shape.firstLayer, asArray(solution.values)),
                                    shape.inputCount);
    };
    rows.carry = [&](const CarriedLayer& layer) {
        py::gil_scoped_acquire gil;
        // What the callable returns is ignored; only an exception from it stops the build.
        carry(asArray(layer.values()));
    };
    // Variables come first here, unlike in the parameter list. All three are int, so a swap would
    // compile unnoticed.
    const NetworkCounts counts{variables, observations, training};
    return runBuild(
        callback, counts, [] { return noNetworkReason(); },
        [&](ConstructionObserver& observer) {
            return buildBlockedNetwork({rows, stoppingRuleOf(request), NetworkDestination::json}, pool, observer);
        });
}

template <class Sums>
void bindFold(py::module_& m, const char* name) {
    m.def(
        name,
        [](const py::object& earlier, const py::object& run, int inputCount) {
            // One input_count serves both arguments, so sums for layers of different sizes can't
            // be folded together.
            return travelling(foldedOnto(foldOf<Sums>(earlier, inputCount), sumsOf<Sums>(run, inputCount)));
        },
        py::arg("earlier"), py::arg("run"), py::arg("input_count"),
        "The sums of the run of blocks after earlier's (None: from block 1) folded onto them, as (blocks, sums).");
}

}  // namespace

void bindBlocks(py::module_& m) {
    py::class_<HeldBlock>(m, "_HeldBlock", "One block of rows where it is held: its rows and carried columns.")
        .def(py::init(&heldBlock), py::arg("X"), py::arg("y"), py::arg("block"), py::arg("observations"),
             py::arg("training"), py::arg("block_rows"),
             "Block `block` (from 1) of data of `observations` rows, the first `training` of them fitted.")
        .def_property_readonly("number", &HeldBlock::number)
        .def_property_readonly("nbytes", &HeldBlock::bytes, "The bytes it holds: its rows and carried columns.")
        .def("source", &sourceOf, "Its rows as given, (X, y): what a copy of it is made from until it carries.")
        .def(
            "carried",
            [](const HeldBlock& block) {
                // The width comes from the carried columns, as it need not equal the number of X
                // variables. y goes first, the order restored takes, whereas source puts X first.
                const ObservationTable& columns = block.carriedColumns();
                return py::make_tuple(outputsOf(block.rows()),
                                      arrayOf(columns, block.rows().observationCount, columns.columnCount()));
            },
            "Its y and carried columns: what a copy of it is made from once it has carried.")
        .def_static("restored", &restoredBlock, py::arg("y"), py::arg("columns"), py::arg("block"),
                    py::arg("observations"), py::arg("training"), py::arg("block_rows"),
                    "A block that has carried, from its y and carried columns.")
        .def(
            "training_sums",
            [](const HeldBlock& block, int inputCount, bool firstLayer) {
                // Declared outside the inner scope so that the sums outlive it: asArray makes a
                // Python object and needs the GIL back.
                TrainingSums sums;
                {
                    py::gil_scoped_release released;
                    sums = block.trainingSums({inputCount, firstLayer});
                }
                return asArray(sums.values);
            },
            py::arg("input_count"), py::arg("first_layer"), "The layer's sums over the block's training rows.")
        .def(
            "checking_sums",
            [](const HeldBlock& block, int inputCount, bool firstLayer, const Vector& solution) {
                // The solution is copied while the GIL is held, so the computation below reads
                // nothing from the numpy buffer.
                const LayerSolution coefficients = LayerSolution::of(inputCount, copied(solution));
                CheckingSums sums;
                {
                    py::gil_scoped_release released;
                    sums = block.checkingSums({inputCount, firstLayer}, coefficients);
                }
                return asArray(sums.values);
            },
            py::arg("input_count"), py::arg("first_layer"), py::arg("solution"),
            "The sums of the pairs' errors over the block's rows under the layer's solution.")
        .def(
            "carry",
            [](HeldBlock& block, const Vector& layer) {
                // Made before the GIL is released, since it reads the argument's array. The
                // release can then last to the end, as no Python object is returned.
                const CarriedLayer carried = CarriedLayer::of(valuesOf(layer));
                py::gil_scoped_release released;
                block.carry(carried);
            },
            py::arg("layer"), "Computes the next layer's columns from the nodes the layer carries.");
    bindFold<TrainingSums>(m, "_fold_training");
    bindFold<CheckingSums>(m, "_fold_checking");
    m.def("_default_training", &defaultTrainingCount, py::arg("observations"),
          "The training count `morvale build` takes by default: two thirds, at least 6.");
    m.def(
        "_fit_blocked",
        [](int observations, int training, int blockRows, int variables, py::object trainingSums,
           py::object checkingSums, py::object carry, const py::object& callback, const py::kwargs& options) {
            // requestOf reads the options before fitBlocked is entered, so a refused option raises
            // before any block is asked for anything.
            BuiltNetwork built = fitBlocked(observations, training, blockRows, variables, std::move(trainingSums),
                                            std::move(checkingSums), std::move(carry), requestOf(options), callback);
            // Python takes over the network. No fit is returned, unlike from _build, because
            // runBuild leaves it unfilled and this path has no rows to measure it on.
            return py::make_tuple(std::move(built.network), built.layerErrors);
        },
        py::arg("observations"), py::arg("training"), py::arg("block_rows"), py::arg("variables"),
        py::arg("training_sums"), py::arg("checking_sums"), py::arg("carry"), py::kw_only(),
        py::arg("callback") = py::none(),
        "Builds a network from blocks held elsewhere: training_sums(input_count, first_layer) and\n"
        "checking_sums(input_count, first_layer, solution) return every block's sums folded in block order\n"
        "(as _fold_training and _fold_checking give them),\n"
        "carry(layer) has every block compute the next layer's columns; the other keywords are the\n"
        "build options. Returns it with each layer's error.");
}

}  // namespace morvale::python
