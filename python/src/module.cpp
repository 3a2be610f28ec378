// morvale._core: the network and its construction, bound for Python. The
// estimator around them is Python (morvale/_regressor.py).
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "analysis/result_text.h"
#include "analysis/transfer_listing.h"
#include "blocks.h"
#include "build.h"
#include "export/code_export.h"
#include "network_files.h"
#include "network_use.h"
#include "platform/atomic_file.h"
#include "request.h"
#include "series.h"

namespace morvale::python {

namespace {

using Path = std::optional<std::filesystem::path>;

// Pictures go to a file when one is named, else back as bytes.
py::object pngResult(const std::vector<std::uint8_t>& png, const Path& path) {
    // The bytes object copies the picture, so the vector may go when the call ends.
    if (!path) return py::bytes(reinterpret_cast<const char*>(png.data()), png.size());
    // The writer reports failure by its return value, a reason that is empty on success, so it has
    // to be tested here; nothing would be raised otherwise.
    if (const std::string reason = writeFileAtomically(path->string(), png); !reason.empty()) {
        raiseWriteError(*path, reason);
    }
    // None tells the caller that the picture went to the file.
    return py::none();
}

// As `morvale functions` writes it: each node once, or under every path to it.
std::string transferFunctions(const StoredNetwork& network, bool perPath) {
    // Counted before any text is made, because the listing by paths can double with each layer. In
    // a network of 10 layers with two inputs to every node there are 1 + 2 + ... + 512 = 1023
    // paths from the output to a node, however few distinct nodes there are. A listing of exactly
    // the maximum is still allowed.
    if (perPath && transferListingLines(*network.root) > maxPathListingLines) {
        throw py::value_error("the listing of every path would have more than " + std::to_string(maxPathListingLines) +
                              " lines; without per_path each node is listed once");
    }
    std::string listing;
    // Both writers hand over their text piece by piece. Each piece is copied into the listing at
    // once, so a view need not stay valid after the call.
    const auto append = [&](std::string_view text) { listing += text; };
    if (perPath) {
        writeTransferListing(*network.root, append);
    } else {
        writeNodeListing(*network.root, append);
    }
    return plainText(listing);
}

// The measures of a set as `morvale summary --format json` names them; None where undefined.
py::dict measuresDict(const FitMeasures& measures) {
    py::dict dict;
    // The row count is always present, even where every measure is None.
    dict["rows"] = measures.count;
    for (const auto& [name, value] : namedMeasures(measures)) {
        // NaN marks an undefined measure and becomes None, while a true 0.0 stays a float. The
        // explicit py::object gives both branches of the conditional one common type.
        dict[name] = std::isnan(value) ? py::object(py::none()) : py::float_(value);
    }
    return dict;
}

// Shared by Network.summary and _build, so both return the same keys.
py::dict summaryDict(const FitSummary& summary) {
    py::dict sets;
    for (const auto& [name, measures] : namedSets(summary)) {
        // A set without rows is left out altogether, not given with None values. With every row in
        // training there is no "checking" key, so a reader must test for it.
        if (measures.count > 0) sets[name] = measuresDict(measures);
    }
    return sets;
}

std::string code(const StoredNetwork& network, CodeForm form) {
    // The variable count is passed beside the nodes because they can't tell it: a network built on
    // 5 variables may use only 1 and 3.
    return networkAsCode(*network.root, network.counts.variableCount, form);
}

// Free functions bound by address take the network as their first parameter, which Python fills
// with self; lambdas stand where arguments or results need adapting. No py::init is bound, so
// Python can't make an empty Network: one comes from a file, a JSON text, a pickle or a build.
// Pickling goes through the JSON text as well, so whatever that form leaves out is lost in a
// pickled copy.
void bindNetwork(py::module_& m) {
    py::class_<StoredNetwork>(m, "Network", R"(A built network of two-input quadratic nodes.

Made by Regressor.fit (as its network_), read with Network.load or
Network.from_json. Its outputs, listing, code and pictures are those of the
command line for the same network.)")
        .def_static("load", &readNetworkAt, py::arg("path"),
                    "Reads a network file (.nwk) or a JSON network, told apart by the content.\n\n"
                    "OSError when the file cannot be read, ValueError when it holds no valid network.")
        .def_static("from_json", &networkFromJson, py::arg("text"), "The network of a JSON text, as to_json writes it.")
        .def("save", &writeNetworkAt, py::arg("path"),
             "Writes the network: NAME.json in JSON, any other name as a network file (.nwk), which holds\n"
             "at most 24 X variables and 150 observations. The file is replaced whole or not at all.")
        .def("predict", &predictRows, py::arg("X"),
             "The network's output for each row of X (observations x X variables), as a 1-D float64 array;\n"
             "equal to the bit to `morvale predict`. ValueError for another number of columns, NaN or inf.")
        .def(
            "summary",
            [](const StoredNetwork& n, const Matrix& x, const Vector& y, std::optional<int> training) {
                // None for training arrives as an empty optional. The result goes through
                // summaryDict, so a set that gets no rows is absent from it.
                return summaryDict(summarizeRows(n, x, y, training));
            },
            py::arg("X"), py::arg("y"), py::arg("training") = py::none(),
            "RMSE, MAE, R^2 and the relative error on the training and checking rows of X and y, as\n"
            "`morvale summary` gives them: {\"training\": {\"rows\": ..., \"rmse\": ...}, \"checking\": ...}.\n"
            "The training set is training rows long, or as when the network was built.")
        .def(
            "measure",
            [](const StoredNetwork& n, const Matrix& x, const Vector& y) { return measuresDict(measureRows(n, x, y)); },
            py::arg("X"), py::arg("y"),
            "The same measures on every row of X and y, as for rows kept apart from the build.")
        .def("forecast", &forecastSeries, py::arg("history"), py::arg("horizon"),
             "The next horizon values of a series of Y alone, each from the ones before, as\n"
             "`morvale predict --horizon` forecasts them; the network was built on the series' past\n"
             "values (morvale.lagged).")
        .def("transfer_functions", &transferFunctions, py::arg("per_path") = false,
             "The polynomial of every node, the text of `morvale functions`: each node once, or with\n"
             "per_path=True under every path to it with the path's node numbers, as the menus list them.")
        .def(
            "to_c", [](const StoredNetwork& n) { return code(n, CodeForm::c); },
            "The network as a C function, the text of `morvale export --to c`.")
        .def(
            "to_python", [](const StoredNetwork& n) { return code(n, CodeForm::python); },
            "The network as a Python function, the text of `morvale export --to python`.")
        .def(
            "to_formula", [](const StoredNetwork& n) { return code(n, CodeForm::formula); },
            "The network as one spreadsheet formula, the text of `morvale export --to formula`.")
        .def("to_json", &networkJson, "The network in JSON (doc/network-json.md), as `morvale export --to json`.")
        .def(
            "chart",
            [](const StoredNetwork& n, const Matrix& x, const Vector& y, const Path& path, std::optional<int> training,
               const std::string& kind,
               const std::string& labels) { return pngResult(chartPng(n, x, y, training, kind, labels), path); },
            py::arg("X"), py::arg("y"), py::arg("path") = py::none(), py::kw_only(), py::arg("training") = py::none(),
            py::arg("kind") = "series", py::arg("labels") = "numbers",
            "The chart of `morvale chart` as a 640 x 480 PNG: written to path, or returned as bytes when\n"
            "there is none. The training set is the first `training` rows (by default as many as the network\n"
            "was built on). kind: \"series\" (actual and computed over the rows, as the menus draw them),\n"
            "\"scatter\" (actual against computed, with the line of equality) or \"residuals\" (actual minus\n"
            "computed against computed); labels=\"names\" writes the Y's name where the network has one.")
        .def(
            "chart_forecast",
            [](const StoredNetwork& n, const Vector& history, int horizon, const Path& path,
               const std::string& labels) { return pngResult(forecastChartPng(n, history, horizon, labels), path); },
            py::arg("history"), py::arg("horizon"), py::arg("path") = py::none(), py::kw_only(),
            py::arg("labels") = "numbers",
            "The series and its forecast horizon steps past its end, as `morvale chart --horizon` draws\n"
            "them, as a 640 x 480 PNG: written to path, or returned as bytes when there is none.")
        .def(
            "draw",
            [](const StoredNetwork& n, const Path& path, const std::string& labels) {
                // Unlike the charts this takes no rows: the drawing is made from the network
                // alone.
                return pngResult(drawingPng(n, labels), path);
            },
            py::arg("path") = py::none(), py::kw_only(), py::arg("labels") = "numbers",
            "The drawing of the network of `morvale draw` as a 640 x 480 PNG: written to path, or returned\n"
            "as bytes when there is none. labels=\"names\" labels the inputs and the output by the names\n"
            "the network keeps, where it has them, rather than by number.")
        .def_property_readonly(
            "nodes",
            [](const StoredNetwork& n) -> py::object {
                // The JSON text is written and parsed again at every access. The list is therefore
                // a fresh copy: changing it leaves the network as it was, and a loop should read
                // the property once and keep the result.
                const py::object document = py::module_::import("json").attr("loads")(networkJson(n));
                // The declared return type matters here. Indexing gives an accessor that only
                // borrows document, and the conversion to py::object fetches the list and holds it
                // before document is destroyed.
                return document["nodes"];
            },
            "The nodes as plain data, each after its inputs and the output last: dicts with level,\n"
            "coefficients [A..F] and, on level 1, variables [i, j] (X variables from 1), above it inputs\n"
            "[i, j] (positions in this list), as the JSON form has them.")
        .def_property_readonly(
            "variable_count", [](const StoredNetwork& n) { return n.counts.variableCount; },
            "X variables of the data the network was built on.")
        .def_property_readonly(
            "observation_count", [](const StoredNetwork& n) { return n.counts.observationCount; },
            "Observations of that data.")
        .def_property_readonly(
            "training_count", [](const StoredNetwork& n) { return n.counts.trainingCount; },
            "Observations of its training set.")
        .def_property_readonly(
            "layer_count", [](const StoredNetwork& n) { return n.root->level; },
            "Layers of the network: the level of its output node.")
        .def("__repr__",
             [](const StoredNetwork& n) {
                 // Reads for example "<morvale.Network: 2 layer(s) on 5 X variables, 90
                 // observations (60 training)>". The layer count is the level of the output node,
                 // as in layer_count.
                 return "<morvale.Network: " + std::to_string(n.root->level) + " layer(s) on " +
                        std::to_string(n.counts.variableCount) + " X variables, " +
                        std::to_string(n.counts.observationCount) + " observations (" +
                        std::to_string(n.counts.trainingCount) + " training)>";
             })
        .def(py::pickle([](const StoredNetwork& n) { return py::make_tuple(networkJson(n)); },
                        [](const py::tuple& state) { return networkFromJson(state[0].cast<std::string>()); }));
}

// The functions with a leading underscore are for the package's own Python code. They take build
// options as free keywords, so the names and bounds are checked in requestOf and not by the
// signatures here.
void bindBuild(py::module_& m) {
    m.def(
        "_build",
        [](const Matrix& x, const Vector& y, const py::object& callback, const py::kwargs& options) {
            // callback is a named parameter and so never appears among the options. requestOf runs
            // before buildFromArrays is entered, so a bad option is reported before X and y are
            // looked at.
            BuiltNetwork built = buildFromArrays(x, y, requestOf(options), callback);
            // Moving the network out hands its ownership to Python and leaves built.network null.
            // The errors and the fit are separate members, so they can still be read whatever
            // order the arguments are evaluated in.
            return py::make_tuple(std::move(built.network), built.layerErrors, summaryDict(built.fit));
        },
        py::arg("X"), py::arg("y"), py::kw_only(), py::arg("callback") = py::none(),
        "Builds a network as `morvale build` does, the keywords being its options; returns it with the\n"
        "best error of each layer and its fit.");
    // Goes through the same requestOf as _build and _fit_blocked, so options can be checked, and
    // defaults seen, without any data.
    m.def(
        "_request", [](const py::kwargs& options) { return requestDict(requestOf(options)); },
        "Every build option's value: those given, refused as the build refuses them, and the defaults.");
    m.def("_build_options", &optionTable, "Every build option: its name, kind, default, bounds and help.");
    m.def("_lagged", &laggedRows, py::arg("X"), py::arg("y"), py::arg("lags"), py::arg("column_lags"), py::arg("names"),
          "The rows of a series as rows of past values, and the new columns' names.");
}

}  // namespace

}  // namespace morvale::python

// The name has to match the file name of the extension, since Python looks for an init function
// made from it.
PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of morvale: Network and the construction behind Regressor.";
    // Registers the Network type. _build and _fit_blocked return one, and without this
    // registration their conversion to Python would fail when they are called, not at import.
    morvale::python::bindNetwork(m);
    morvale::python::bindBuild(m);
    morvale::python::bindBlocks(m);
}
