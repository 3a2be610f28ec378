// The build request from Python's keyword arguments, refused as the command
// line refuses it: ValueError for a value out of bounds, TypeError for a
// value of the wrong type, each naming the parameter.
#pragma once

#include <pybind11/pybind11.h>

#include "request/build_request.h"

namespace morvale::python {

namespace py = pybind11;

// None leaves an option at its default, or sets what none stands for.
BuildRequest requestOf(const py::kwargs& options);

// Each option of the request as Python takes it: the value, None for none.
py::dict requestDict(const BuildRequest& request);

// Every build option as the table declares it, for the Python files and the documentation's test.
py::list optionTable();

}  // namespace morvale::python
