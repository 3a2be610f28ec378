#include "network_use.h"

#include <algorithm>
#include <string>

#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "dataset/rules.h"
#include "network/evaluator.h"
#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"

namespace morvale::python {

namespace {

void checkColumns(const StoredNetwork& network, const MatrixShape& shape) {
    if (shape.columns == static_cast<std::size_t>(network.counts.variableCount)) return;
    throw py::value_error("X has " + std::to_string(shape.columns) + " columns, the network " +
                          std::to_string(network.counts.variableCount) + " X variables");
}

std::vector<std::uint8_t> pngBytes(const Framebuffer& picture) {
    try {
        return encodePng(picture);
    } catch (const PictureError& error) {
        throw py::value_error(error.what());
    }
}

}  // namespace

py::array_t<double> predictRows(const StoredNetwork& network, const Matrix& x) {
    const MatrixShape shape = matrixShape(x, 0);
    checkColumns(network, shape);
    checkFinite(x);
    py::array_t<double> outputs(static_cast<py::ssize_t>(shape.rows));
    double* out = outputs.mutable_data();
    const double* in = x.data();
    {
        py::gil_scoped_release released;
        NodeEvaluator evaluator(*network.root);
        std::vector<double> row(shape.columns + 1);  // X variables numbered from 1
        for (std::size_t r = 0; r < shape.rows; ++r) {
            std::copy_n(in + r * shape.columns, shape.columns, row.begin() + 1);
            out[r] = evaluator.evaluate(row);
        }
    }
    return outputs;
}

std::vector<std::uint8_t> chartPng(const StoredNetwork& network, const Matrix& x, const Vector& y,
                                   std::optional<int> training) {
    checkColumns(network, matrixShape(x, 0));
    const auto data = dataFromArrays(x, y);
    data->trainingCount = std::min(network.counts.trainingCount, data->observationCount);
    data->saved.trainingCount = data->trainingCount;
    if (training) {
        if (const Refusal refusal = setTrainingSize(*data, std::to_string(*training))) {
            throw py::value_error("training: " + *refusal);
        }
    }
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    const ChartProblem problem = drawOutputChart(picture, *data, *network.root);
    if (problem != ChartProblem::none) throw py::value_error(std::string(chartProblemText(problem)));
    return pngBytes(picture);
}

std::vector<std::uint8_t> drawingPng(const StoredNetwork& network) {
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    if (!drawNetwork(picture, *network.root, network.counts.variableCount)) {
        throw py::value_error("the network cannot be drawn: its X variables, or the nodes of a level, outnumber the "
                              "picture's rows");
    }
    return pngBytes(picture);
}

}  // namespace morvale::python
