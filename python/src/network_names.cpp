/*
 * Stores column names in a network and later uses them to pick the matching columns from a
 * DataFrame. Because the selection follows the stored order, a frame with extra or reordered
 * columns still lines up with the network's variables.
 */
#include "network_names.h"

#include <algorithm>

#include <pybind11/stl.h>

namespace morvale::python {

namespace {

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

void nameNetwork(StoredNetwork& network, const std::optional<std::string>& yName,
                 const std::vector<std::string>& xNames) {
    if (xNames.empty()) return;
    if (xNames.size() != static_cast<std::size_t>(network.counts.variableCount)) {
        throw py::value_error("the names are not one for each of the network's X variables");
    }
    // Each name is looked up only among those before it, so a, b, a stops at the third. Nothing is
    // assigned until all names pass, so a refused list leaves the network unchanged.
    for (auto name = xNames.begin(); name != xNames.end(); ++name) {
        if (name->empty() || std::find(xNames.begin(), name, *name) != name) {
            throw py::value_error("X has two columns named \"" + *name + "\", or one without a name");
        }
    }
    network.names = {yName && !yName->empty() ? *yName : "y", xNames};
    if (network.study) network.study->rows.columns = network.names;
}

py::object inputsByName(const StoredNetwork& network, const py::object& x) {
    // A plain array has no columns attribute and is taken by position.
    if (network.names.empty() || !py::hasattr(x, "columns")) return x;
    std::vector<std::string> columns;
    for (const py::handle column : x.attr("columns")) columns.push_back(py::str(column));
    for (const std::string& name : network.names.x) {
        if (std::find(columns.begin(), columns.end(), name) == columns.end()) {
            throw py::value_error("X has no column named \"" + name + "\"; the network's inputs are " +
                                  listed(network.names.x));
        }
    }
    return x.attr("__getitem__")(py::cast(network.names.x));
}

}  // namespace morvale::python
