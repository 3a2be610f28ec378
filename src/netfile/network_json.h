// The network as JSON: the whole model in a text form that other programs read
// without help, and the form in which networks of any size are saved. The
// format is described in doc/network-json.md.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "netfile/stored_network.h"

namespace morvale {

// With names, the document holds "outputName" and "variableNames" too; with
// a study, "study".
void writeNetworkJson(std::ostream& out, const NetworkNode& root, const NetworkCounts& counts,
                      const ColumnNames& names = {}, const Study* study = nullptr);

// Checks every rule of the format over the whole text (UTF-8, a byte-order
// mark allowed); the first rule broken is the reason, with its place.
NetworkReading parseNetworkJson(std::string_view text);

// A number as the JSON forms write it: the shortest decimal that reads back
// as the same double.
std::string jsonNumber(double value);

// The members "outputName" and "variableNames", each after a comma; nothing without names.
void writeJsonNames(std::ostream& out, const ColumnNames& names);

}  // namespace morvale
