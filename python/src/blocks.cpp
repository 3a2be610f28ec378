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

Array asArray(const std::vector<double>& values) {
    return Array(static_cast<py::ssize_t>(values.size()), values.data());
}

std::span<const double> valuesOf(const Vector& array) {
    if (array.ndim() != 1) throw py::value_error("sums and layers travel as 1-D float64 arrays");
    return {array.data(), static_cast<std::size_t>(array.shape(0))};
}

std::vector<double> copied(const Vector& array) {
    const auto values = valuesOf(array);
    return {values.begin(), values.end()};
}

BlockLayout layoutOf(int observations, int training, int blockRows) {
    const BlockLayout layout{observations, training, blockRows};
    try {
        layout.check();
    } catch (const std::invalid_argument& refusal) {
        throw py::value_error(refusal.what());
    }
    return layout;
}

// A block's rows as a table of their own: exactly the rows its place in the
// layout has, since a chunk of another length would shift every later block.
HeldBlock heldBlock(const Matrix& x, const Vector& y, int block, int observations, int training, int blockRows) {
    const BlockLayout layout = layoutOf(observations, training, blockRows);
    if (block < 1 || block > layout.blockCount()) {
        throw py::value_error("block " + std::to_string(block) + " is not one of the layout's " +
                              std::to_string(layout.blockCount()) + " blocks");
    }
    const BlockLayout::Rows rows = layout.rowsOf(block);
    const MatrixShape shape = matrixShape(x, 2);
    if (shape.rows != static_cast<std::size_t>(rows.count)) {
        throw py::value_error("block " + std::to_string(block) + " holds " + std::to_string(shape.rows) +
                              " rows where the layout has " + std::to_string(rows.count) + " (rows " +
                              std::to_string(rows.first - 1) + ".." + std::to_string(rows.first + rows.count - 2) +
                              ", counted from 0): the chunks must be of block_rows rows, the last of the rest");
    }
    auto data = dataFromArrays(x, y, nullptr, static_cast<std::size_t>(rows.first - 1));
    return HeldBlock(layout, block, std::move(data->table()));
}

py::tuple sourceOf(const HeldBlock& block) {
    const DataTable& rows = block.rows();
    const auto count = static_cast<py::ssize_t>(rows.observationCount);
    const auto variables = static_cast<py::ssize_t>(rows.variableCount);
    Array x({count, variables});
    Array y(count);
    auto xs = x.mutable_unchecked<2>();
    auto ys = y.mutable_unchecked<1>();
    for (py::ssize_t r = 0; r < count; ++r) {
        ys(r) = rows.y[r + 1];
        for (py::ssize_t c = 0; c < variables; ++c) xs(r, c) = rows.x[r + 1][c + 1];
    }
    return py::make_tuple(std::move(x), std::move(y));
}

// The sums of every block from Python, block k at k - 1, as the driver takes them.
template <class Sums>
std::vector<Sums> sumsOf(const py::object& blocks, int inputCount) {
    std::vector<Sums> sums;
    for (const py::handle block : blocks) sums.push_back(Sums::of(inputCount, copied(block.cast<Vector>())));
    return sums;
}

// Drives the construction on the client; callbacks ask the blocks, wherever they are.
BuiltNetwork fitBlocked(int observations, int training, int blockRows, int variables, py::object trainingSums,
                        py::object checkingSums, py::object carry, const BuildRequest& request,
                        const py::object& callback) {
    requireBlockedRows(observations, training, variables);
    const BlockLayout layout = layoutOf(observations, training, blockRows);
    CandidatePool pool;
    applyRequest(pool, request);
    pool.fitSettings.blockRows = blockRows;

    BlockedRows rows{layout, variables, nullptr, nullptr, nullptr};
    rows.trainingSums = [&](const LayerShape& shape) {
        py::gil_scoped_acquire gil;
        return sumsOf<TrainingSums>(trainingSums(shape.inputCount, shape.firstLayer), shape.inputCount);
    };
    rows.checkingSums = [&](const LayerShape& shape, const LayerSolution& solution) {
        py::gil_scoped_acquire gil;
        return sumsOf<CheckingSums>(checkingSums(shape.inputCount, shape.firstLayer, asArray(solution.values)),
                                    shape.inputCount);
    };
    rows.carry = [&](const CarriedLayer& layer) {
        py::gil_scoped_acquire gil;
        carry(asArray(layer.values()));
    };
    const NetworkCounts counts{variables, observations, training};
    return runBuild(
        callback, counts, [] { return noNetworkReason(); },
        [&](ConstructionObserver& observer) {
            return buildBlockedNetwork({rows, stoppingRuleOf(request), NetworkDestination::json}, pool, observer);
        });
}

template <class Sums>
void bindCombine(py::module_& m, const char* name) {
    m.def(
        name,
        [](const Vector& left, const Vector& right, int inputCount) {
            return asArray(combine(Sums::of(inputCount, copied(left)), Sums::of(inputCount, copied(right))).values);
        },
        py::arg("left"), py::arg("right"), py::arg("input_count"), "left + right, left the earlier blocks.");
}

}  // namespace

void bindBlocks(py::module_& m) {
    py::class_<HeldBlock>(m, "_HeldBlock", "One block of rows where it is held: its rows and carried columns.")
        .def(py::init(&heldBlock), py::arg("X"), py::arg("y"), py::arg("block"), py::arg("observations"),
             py::arg("training"), py::arg("block_rows"),
             "Block `block` (from 1) of data of `observations` rows, the first `training` of them fitted.")
        .def_property_readonly("number", &HeldBlock::number)
        .def_property_readonly("nbytes", &HeldBlock::bytes, "The bytes it holds: its rows and carried columns.")
        .def("source", &sourceOf, "Its rows as given, (X, y): what a copy of it is made from.")
        .def(
            "training_sums",
            [](const HeldBlock& block, int inputCount, bool firstLayer) {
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
                const CarriedLayer carried = CarriedLayer::of(valuesOf(layer));
                py::gil_scoped_release released;
                block.carry(carried);
            },
            py::arg("layer"), "Computes the next layer's columns from the nodes the layer carries.");
    bindCombine<TrainingSums>(m, "_combine_training");
    bindCombine<CheckingSums>(m, "_combine_checking");
    m.def("_default_training", &defaultTrainingCount, py::arg("observations"),
          "The training count `morvale build` takes by default: two thirds, at least 6.");
    m.def(
        "_fit_blocked",
        [](int observations, int training, int blockRows, int variables, py::object trainingSums,
           py::object checkingSums, py::object carry, const py::object& callback, const py::kwargs& options) {
            BuiltNetwork built = fitBlocked(observations, training, blockRows, variables, std::move(trainingSums),
                                            std::move(checkingSums), std::move(carry), requestOf(options), callback);
            return py::make_tuple(std::move(built.network), built.layerErrors);
        },
        py::arg("observations"), py::arg("training"), py::arg("block_rows"), py::arg("variables"),
        py::arg("training_sums"), py::arg("checking_sums"), py::arg("carry"), py::kw_only(),
        py::arg("callback") = py::none(),
        "Builds a network from blocks held elsewhere: training_sums(input_count, first_layer) and\n"
        "checking_sums(input_count, first_layer, solution) return every block's sums in block order,\n"
        "carry(layer) has every block compute the next layer's columns; the other keywords are the\n"
        "build options. Returns it with each layer's error.");
}

}  // namespace morvale::python
