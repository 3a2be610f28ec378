#include "cli/network_output.h"

#include <sstream>

#include "cli/command_error.h"
#include "cli/files.h"

namespace morvale {

void saveNetwork(const std::string& path, const NetworkNode& root, const NetworkCounts& counts, std::ostream& out) {
    if (!path.ends_with(".json")) throw CommandError{path, "only the JSON form (NAME.json) can be written"};
    std::ostringstream text;
    writeNetworkJson(text, root, counts);
    writeOutputFile(path, text.str(), out);
}

}  // namespace morvale
