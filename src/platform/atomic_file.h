// Replacing a file whole or not at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace morvale {

// Writes bytes to a new file in path's directory, flushes it to the disk and
// renames it over path (through a symbolic link, onto the file it names). On
// any failure path stays as it was and the new file is removed. Returns the
// reason of a failure; empty when path now holds bytes.
std::string writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace morvale
