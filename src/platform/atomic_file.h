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

// Writes bytes to path as a new file, never replacing one. Returns 0 when
// path now holds bytes, EEXIST (path untouched) when the name is taken, and
// otherwise the errno of the failure, after which no file of that name is left.
int writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace morvale
