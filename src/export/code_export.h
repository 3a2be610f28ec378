// A network as stand-alone program text: a C function, a Python function or
// one spreadsheet formula, each evaluating every node once, in the program's
// own order of operations.
#pragma once

#include <cstdint>
#include <string>

#include "dataset/column_names.h"
#include "export/polynomial.h"
#include "network/node.h"

namespace morvale {

enum class CodeForm { c, python, formula };

// The network's code; variableCount is the number of X variables it was built
// on. With names, the Python function takes the X variables as parameters
// named after them, the formula refers to cells of those names, and the C
// function's comment lists them in the order of x[].
std::string networkAsCode(const NetworkNode& root, std::int32_t variableCount, CodeForm form,
                          const ColumnNames& names = {});

// The expanded polynomial as code of the same shape.
std::string polynomialAsCode(const Polynomial& polynomial, std::int32_t variableCount, CodeForm form,
                             const ColumnNames& names = {});

}  // namespace morvale
