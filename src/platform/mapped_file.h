// A regular file's bytes mapped into memory for reading, so that a large
// data file is parsed where the system caches it, neither zeroed nor copied.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvale {

class MappedFile {
public:
    // Nothing is mapped where the path names no regular file of at least
    // one byte, or the system refuses: the caller then reads it otherwise.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool mapped() const { return bytes_ != nullptr; }
    // The bytes as mapped. Where another program shortens the file
    // meanwhile, what it cut off reads as NUL bytes instead of ending this
    // program (SIGBUS), and intact() tells so.
    std::string_view text() const { return {bytes_, size_}; }
    // Whether the file still holds every byte mapped and none read as NUL for a lack of it.
    bool intact() const;

private:
    const char* bytes_ = nullptr;
    std::size_t size_ = 0;
    int descriptor_ = -1;
    int slot_ = -1;  // of the mappings the bus error handler knows
};

}  // namespace morvale
