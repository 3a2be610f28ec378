// A network as stand-alone program text: a C function, a Python function or
// one spreadsheet formula, each evaluating every node once, in the program's
// own order of operations.
#pragma once

#include <cstdint>
#include <string>

#include "export/polynomial.h"
#include "network/node.h"

namespace morvale {

enum class CodeForm { c, python, formula };

// The network's code; variableCount is the number of X variables it was built on.
std::string networkAsCode(const NetworkNode& root, std::int32_t variableCount, CodeForm form);

// The expanded polynomial as code of the same shape.
std::string polynomialAsCode(const Polynomial& polynomial, std::int32_t variableCount, CodeForm form);

}  // namespace morvale
