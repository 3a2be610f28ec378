// The X variables' names as names of program text: Python parameters and
// spreadsheet names, each valid, none like another or like a node's.
#pragma once

#include <string>
#include <vector>

#include "dataset/column_names.h"
#include "network/node.h"

namespace morvale {

enum class NameRules { python, spreadsheet };

// One name per X variable, in order; empty when names is.
std::vector<std::string> inputIdentifiers(const ColumnNames& names, NameRules rules);

// "Output Volume from Girth, Height": the Y and the X variables the
// network's nodes take, in the order of the columns.
std::string inputsUsedText(const NetworkNode& root, const ColumnNames& names);

}  // namespace morvale
