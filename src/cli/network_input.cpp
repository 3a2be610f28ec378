#include "cli/network_input.h"

#include <sstream>

#include "cli/command_error.h"
#include "cli/files.h"
#include "netfile/reader.h"

namespace morvale {

namespace {

const std::string_view utf8Mark = "\xEF\xBB\xBF";

// A network file starts with its counts, never with one of these; JSON may start with a byte-order mark.
bool looksLikeJson(std::string_view content) {
    if (content.starts_with(utf8Mark)) content.remove_prefix(utf8Mark.size());
    const auto first = content.find_first_not_of(" \t\r\n");
    return first != std::string::npos && (content[first] == '{' || content[first] == '[');
}

bool isUtf16(std::string_view content) {
    return content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF") ||
           (content.size() >= 2 && (content[0] == '\0') != (content[1] == '\0') &&
            (content[0] == '{' || content[1] == '{'));
}

}  // namespace

StoredNetwork loadNetwork(const std::string& path, std::istream& in) {
    const std::string content = readInputFile(path, in);
    if (isUtf16(content)) throw CommandError{path, "is UTF-16 text: a JSON network is read in UTF-8 only"};
    if (looksLikeJson(content)) {
        std::istringstream text(content.starts_with(utf8Mark) ? content.substr(utf8Mark.size()) : content);
        try {
            return readNetworkJson(text);
        } catch (const JsonNetworkError& error) {
            throw CommandError{path, error.what()};
        }
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    NetworkFile file = parseNetworkFile({bytes, content.size()});
    if (file.error) throw CommandError{path, "not a valid network file: " + file.error.reason};
    return {file.counts, std::move(file.nodes), file.root};
}

}  // namespace morvale
