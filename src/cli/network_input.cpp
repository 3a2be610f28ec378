#include "cli/network_input.h"

#include <sstream>

#include "cli/command_error.h"
#include "cli/files.h"

namespace morvale {

StoredNetwork loadNetwork(const std::string& path, std::istream& in) {
    const std::string content = readInputFile(path, in);
    const auto first = content.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || content[first] != '{') {
        throw CommandError{path, "not a network in its JSON form"};
    }
    std::istringstream text(content);
    try {
        return readNetworkJson(text);
    } catch (const JsonNetworkError& error) {
        throw CommandError{path, error.what()};
    }
}

}  // namespace morvale
