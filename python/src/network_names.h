// The names of a network's columns from Python: a DataFrame's column names
// and a Series' name go into the network, and a DataFrame given to it is
// taken by those names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "netfile/stored_network.h"

namespace morvale::python {

namespace py = pybind11;

// The names of the network's Y (y when it has none) and X variables, in its
// study too; nothing without X names. ValueError for a name given twice.
void nameNetwork(StoredNetwork& network, const std::optional<std::string>& yName,
                 const std::vector<std::string>& xNames);

// The columns of a DataFrame x of the network's names, in the network's
// order; ValueError naming a column it lacks. Any other x as it is.
py::object inputsByName(const StoredNetwork& network, const py::object& x);

}  // namespace morvale::python
