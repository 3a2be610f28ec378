// A network's two file forms: NAME.json in JSON, any other name a network file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "netfile/stored_network.h"

namespace morvale::python {

// OSError (FileNotFoundError ...) when path cannot be read, ValueError when it
// holds no network; the form is told by the content, not the name.
std::unique_ptr<StoredNetwork> readNetworkAt(const std::filesystem::path& path);

// Replaces path whole or not at all: OSError when that fails, ValueError when
// a network file cannot hold the network (more than 24 X variables or 150
// observations, or a coefficient beyond its reals).
void writeNetworkAt(const StoredNetwork& network, const std::filesystem::path& path);

std::string networkJson(const StoredNetwork& network);
std::unique_ptr<StoredNetwork> networkFromJson(const std::string& text);

// OSError naming path, for a reason of the file writers.
[[noreturn]] void raiseWriteError(const std::filesystem::path& path, const std::string& reason);

}  // namespace morvale::python
