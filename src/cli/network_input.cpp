#include "cli/network_input.h"

#include <sstream>

#include "cli/command_error.h"
#include "cli/files.h"
#include "netfile/reader.h"

namespace morvale {

namespace {

bool looksLikeJson(const std::string& content) {
    const auto first = content.find_first_not_of(" \t\r\n");
    return first != std::string::npos && content[first] == '{';
}

}  // namespace

StoredNetwork loadNetwork(const std::string& path, std::istream& in) {
    const std::string content = readInputFile(path, in);
    if (looksLikeJson(content)) {
        std::istringstream text(content);
        try {
            return readNetworkJson(text);
        } catch (const JsonNetworkError& error) {
            throw CommandError{path, error.what()};
        }
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    NetworkFile file = parseNetworkFile({bytes, content.size()});
    if (file.error) throw CommandError{path, "not a valid network file: " + file.error.reason};
    return {file.counts, std::move(file.nodes), file.root, {}};  // a network file holds no names
}

}  // namespace morvale
