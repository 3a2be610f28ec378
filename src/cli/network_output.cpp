#include "cli/network_output.h"

#include <sstream>

#include "cli/command_error.h"
#include "cli/files.h"
#include "netfile/writer.h"

namespace morvale {

void saveNetwork(const std::string& path, const NetworkNode& root, const NetworkCounts& counts, std::ostream& out) {
    if (path.ends_with(".json")) {
        std::ostringstream text;
        writeNetworkJson(text, root, counts);
        writeOutputFile(path, text.str(), out);
        return;
    }
    const NetworkBytes file = serializeNetwork(root, counts);
    if (file.error) throw CommandError{path, "cannot be written as a network file: " + file.error.reason};
    writeOutputFile(path, {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()}, out);
}

}  // namespace morvale
