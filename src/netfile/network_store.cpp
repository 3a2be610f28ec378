/*
 * Reads a network from bytes, a stream or a path, and writes one in the form asked for. The three
 * ways of reading end in the overload that takes bytes, where contentOf picks the parser from the
 * content, so a file's name plays no part in reading. Saving encodes the whole network in memory
 * before the path is touched.
 */
#include "netfile/network_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "netfile/network_json.h"
#include "netfile/reader.h"
#include "platform/atomic_file.h"

namespace morvale {

namespace {

// wideText exists to give UTF-16 and UTF-32 a refusal of their own; no parser is called for it.
enum class Content { binary, json, wideText };

// The four blanks JSON allows between tokens. The wide parameter lets the same test serve single
// bytes and 16-bit units.
bool isBlank(std::uint32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool opensJson(std::uint32_t c) { return c == '{' || c == '['; }

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// JSON in 16-bit units: its first unit that is not a blank opens it. A
// network file cannot look so, as its first unit is its variable count,
// followed by unused bytes left zero.
bool isWideJson(std::span<const std::uint8_t> bytes, bool bigEndian) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // For the bytes 7B 00, little-endian order gives 0x007B, an opening brace; big-endian
        // order gives 0x7B00, which is neither blank nor an opening.
        const std::uint32_t high = bytes[bigEndian ? i : i + 1], low = bytes[bigEndian ? i + 1 : i];
        const std::uint32_t unit = high << 8 | low;
        if (!isBlank(unit)) return opensJson(unit);
    }
    return false;
}

// Byte-order marks: UTF-8's, then UTF-16's in either order (little-endian
// UTF-32 starts as UTF-16 does) and big-endian UTF-32's.
Content contentOf(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) return Content::json;
    if (startsWith(bytes, {0xFF, 0xFE}) || startsWith(bytes, {0xFE, 0xFF}) || startsWith(bytes, {0, 0, 0xFE, 0xFF}))
        return Content::wideText;
    // This must come before the scan of single bytes, which would take the 7B of little-endian
    // UTF-16 for plain JSON.
    if (isWideJson(bytes, false) || isWideJson(bytes, true)) return Content::wideText;
    // A network file of 10 variables starts with the bytes 0A 00. The first counts as a blank, the
    // zero then ends the scan, and the answer is binary. Empty or blank content is binary too.
    for (const std::uint8_t byte : bytes)
        if (!isBlank(byte)) return opensJson(byte) ? Content::json : Content::binary;
    return Content::binary;
}

NetworkReading withForm(NetworkReading reading, const char* form) {
    if (!reading.ok()) reading.reason = std::string("not a valid ") + form + ": " + reading.reason;
    return reading;
}

}  // namespace

// The match is case-sensitive, so a name ending in .JSON gives no form.
std::optional<NetworkForm> formNamedBy(std::string_view path) {
    if (path.ends_with(".json")) return NetworkForm::json;
    if (path.ends_with(".nwk")) return NetworkForm::binary;
    return std::nullopt;
}

NetworkReading readNetwork(std::span<const std::uint8_t> content) {
    switch (contentOf(content)) {
    case Content::json:
        return withForm(parseNetworkJson({reinterpret_cast<const char*>(content.data()), content.size()}),
                        "JSON network");
    case Content::wideText:
        return withForm(failedReading("the text is UTF-16 or UTF-32; a JSON network must be UTF-8"), "JSON network");
    case Content::binary: break;
    }
    return withForm(parseNetworkFile(content), "network file");
}

NetworkReading readNetwork(std::istream& in) {
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t chunk = 1 << 16;
    // One chunk at a time, so memory grows with what arrives and passes the limit by less than one
    // chunk before the loop stops.
    while (in && bytes.size() <= largestNetworkBytes) {
        const std::size_t start = bytes.size();
        bytes.resize(start + chunk);
        in.read(reinterpret_cast<char*>(bytes.data() + start), static_cast<std::streamsize>(chunk));
        // A short read at the end sets the fail bit and ends the loop; gcount keeps the bytes it
        // did deliver.
        bytes.resize(start + static_cast<std::size_t>(in.gcount()));
    }
    // Only bad means a read error, as fail is also set by reaching the end.
    if (in.bad()) return failedReading("cannot read the file");
    if (bytes.size() > largestNetworkBytes)
        return failedReading("longer than any network (" + std::to_string(largestNetworkBytes) + " bytes)");
    return readNetwork(bytes);
}

NetworkReading loadNetwork(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return failedReading("cannot open: " + std::string(std::strerror(errno)));
    return readNetwork(file);
}

NetworkBytes encodeNetwork(NetworkForm form, const NetworkNode& root, const NetworkCounts& counts,
                           const ColumnNames& names, const Study* study) {
    if (form == NetworkForm::binary) return serializeNetwork(root, counts);
    std::ostringstream text;
    writeNetworkJson(text, root, counts, names, study);
    const std::string json = text.str();
    return {{json.begin(), json.end()}, ""};
}

std::string saveNetwork(const std::string& path, NetworkForm form, const NetworkNode& root,
                        const NetworkCounts& counts) {
    // Names and study are not passed on, so JSON saved here has neither.
    const NetworkBytes encoded = encodeNetwork(form, root, counts);
    // Returning before the write leaves the file at path as it was when the network cannot be
    // encoded.
    if (!encoded.reason.empty()) return encoded.reason;
    return writeFileAtomically(path, encoded.bytes);
}

}  // namespace morvale
