/*
 * Moves a network between memory and its stored bytes, on disk or as a JSON string. A file is read
 * whole and goes through the same parser as JSON text, so the two sources differ only in the path
 * put before an error. Writing picks the form from the path, encodes fully in memory and only then
 * touches the disk, so a network that cannot be encoded leaves an existing file as it was.
 */
#include "network_files.h"

#include <cerrno>
#include <cstdio>

#include <pybind11/pybind11.h>

#include "netfile/network_store.h"
#include "platform/atomic_file.h"

namespace morvale::python {

namespace py = pybind11;

namespace {

[[noreturn]] void raiseOsError(int error, const std::filesystem::path& path) {
    // PyErr_SetFromErrnoWithFilename takes the error from errno and picks the OSError subclass by
    // it: ENOENT raises FileNotFoundError.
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
    // fread returns 0 both at the end and on failure, so ferror tells them apart. errno is taken
    // before fclose, which may overwrite it.
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0) raiseOsError(error, path);
    return content;
}

// Either form, told by its content; ValueError with the reader's reason.
std::unique_ptr<StoredNetwork> parse(const std::string& content, const std::string& subject) {
    NetworkReading reading = readNetwork({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    if (!reading.ok()) throw py::value_error(subject + reading.reason);
    return std::make_unique<StoredNetwork>(std::move(reading.network));
}

}  // namespace

std::unique_ptr<StoredNetwork> readNetworkAt(const std::filesystem::path& path) {
    return parse(readWholeFile(path), path.string() + ": ");
}

void writeNetworkAt(const StoredNetwork& network, const std::filesystem::path& path) {
    const NetworkForm form = formNamedBy(path.string()).value_or(defaultNetworkForm);
    const NetworkBytes file = encodeNetwork(form, *network.root, network.counts, network.names, keptStudy(network));
    if (!file.reason.empty()) {
        throw py::value_error(path.string() + ": cannot be written as a network file: " + file.reason +
                              " (save it as NAME.json)");
    }
    if (const std::string reason = writeFileAtomically(path.string(), file.bytes); !reason.empty()) {
        raiseWriteError(path, reason);
    }
}

std::string networkJson(const StoredNetwork& network) {
    const NetworkBytes json =
        encodeNetwork(NetworkForm::json, *network.root, network.counts, network.names, keptStudy(network));
    return {json.bytes.begin(), json.bytes.end()};
}

std::unique_ptr<StoredNetwork> networkFromJson(const std::string& text) { return parse(text, ""); }

void raiseWriteError(const std::filesystem::path& path, const std::string& reason) {
    // The writers give a reason in words and no errno, so this is a plain OSError carrying only a
    // message.
    PyErr_SetString(PyExc_OSError, (path.string() + ": " + reason).c_str());
    throw py::error_already_set();
}

}  // namespace morvale::python
