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
    // Valid while the file is not shortened: another program truncating it
    // meanwhile ends this one (SIGBUS), as it would any program mapping it.
    std::string_view text() const { return {bytes_, size_}; }

private:
    const char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace morvale
