// The expanded polynomial as JSON, described with the network's JSON form in
// doc/network-json.md.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "dataset/column_names.h"
#include "export/polynomial.h"

namespace morvale {

// {"format": "morvale polynomial", "version": 1, "variableCount": n,
// "terms": [{"coefficient": c, "powers": {"X1": 2, ...}}, ...]}; with names,
// "outputName" and "variableNames" after the count.
void writePolynomialJson(std::ostream& out, const Polynomial& polynomial, std::int32_t variableCount,
                         const ColumnNames& names = {});

}  // namespace morvale
