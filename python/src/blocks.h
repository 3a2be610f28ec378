// The build on rows held in blocks by others (Dask's workers): the held
// block, the sums it gives as arrays, and the driver that combines them.
#pragma once

#include <pybind11/pybind11.h>

namespace morvale::python {

void bindBlocks(pybind11::module_& m);

}  // namespace morvale::python
