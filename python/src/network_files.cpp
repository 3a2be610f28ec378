#include "network_files.h"

#include <cerrno>
#include <cstdio>
#include <sstream>

#include <pybind11/pybind11.h>

#include "netfile/writer.h"
#include "platform/atomic_file.h"

namespace morvale::python {

namespace py = pybind11;

namespace {

[[noreturn]] void raiseOsError(int error, const std::filesystem::path& path) {
    errno = error;
    PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
    throw py::error_already_set();
}

std::string readWholeFile(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) raiseOsError(errno, path);
    std::string content;
    char buffer[1 << 16];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0) raiseOsError(error, path);
    return content;
}

bool looksLikeJson(const std::string& content) {
    const auto first = content.find_first_not_of(" \t\r\n");
    return first != std::string::npos && content[first] == '{';
}

std::unique_ptr<StoredNetwork> parseJson(const std::string& text, const std::string& subject) {
    std::istringstream in(text);
    try {
        return std::make_unique<StoredNetwork>(readNetworkJson(in));
    } catch (const JsonNetworkError& error) {
        throw py::value_error(subject + error.what());
    }
}

}  // namespace

std::unique_ptr<StoredNetwork> readNetworkAt(const std::filesystem::path& path) {
    const std::string content = readWholeFile(path);
    if (looksLikeJson(content)) return parseJson(content, path.string() + ": ");
    NetworkFile file = parseNetworkFile({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    if (file.error) throw py::value_error(path.string() + ": not a valid network file: " + file.error.reason);
    return std::make_unique<StoredNetwork>(StoredNetwork{file.counts, std::move(file.nodes), file.root});
}

void writeNetworkAt(const StoredNetwork& network, const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (path.extension() == ".json") {
        const std::string text = networkJson(network);
        bytes.assign(text.begin(), text.end());
    } else {
        NetworkBytes file = serializeNetwork(*network.root, network.counts);
        if (file.error) {
            throw py::value_error(path.string() + ": cannot be written as a network file: " + file.error.reason +
                                  " (save it as NAME.json)");
        }
        bytes = std::move(file.bytes);
    }
    if (const std::string reason = writeFileAtomically(path.string(), bytes); !reason.empty()) {
        raiseWriteError(path, reason);
    }
}

std::string networkJson(const StoredNetwork& network) {
    std::ostringstream text;
    writeNetworkJson(text, *network.root, network.counts);
    return text.str();
}

std::unique_ptr<StoredNetwork> networkFromJson(const std::string& text) { return parseJson(text, ""); }

void raiseWriteError(const std::filesystem::path& path, const std::string& reason) {
    PyErr_SetString(PyExc_OSError, (path.string() + ": " + reason).c_str());
    throw py::error_already_set();
}

}  // namespace morvale::python
