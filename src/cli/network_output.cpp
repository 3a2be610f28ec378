#include "cli/network_output.h"

#include <sstream>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/data_set.h"
#include "netfile/writer.h"

namespace morvale {

namespace {

bool isJsonName(const std::string& path) { return path.ends_with(".json"); }

}  // namespace

void checkNetworkFileFits(const std::string& path, const NetworkCounts& counts) {
    if (isJsonName(path) || (counts.variableCount <= maxVariables && counts.observationCount <= maxObservations)) return;
    throw CommandError{path, "a network file holds at most " + std::to_string(maxVariables) + " X variables and " +
                                 std::to_string(maxObservations) + " observations; this data set has " +
                                 std::to_string(counts.variableCount) + " X variables and " +
                                 std::to_string(counts.observationCount) +
                                 " observations: save the network as JSON (-o NAME.json)"};
}

void saveNetwork(const std::string& path, const NetworkNode& root, const NetworkCounts& counts,
                 const ColumnNames& names, CommandStreams& streams) {
    std::ostream& out = streams.out;
    if (isJsonName(path)) {
        std::ostringstream text;
        writeNetworkJson(text, root, counts, names);
        writeOutputFile(path, text.str(), out);
        return;
    }
    const NetworkBytes file = serializeNetwork(root, counts);
    if (file.error) throw CommandError{path, "cannot be written as a network file: " + file.error.reason};
    writeOutputFile(path, {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()}, out);
    if (!names.empty()) {
        streams.err << "morvale: " << path << ": a network file keeps no column names; save as NAME.json to keep them\n";
    }
}

}  // namespace morvale
