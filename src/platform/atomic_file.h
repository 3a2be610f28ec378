// Replacing a file whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace morvale {

// Writes bytes to a new file in path's directory (unnamed where the file
// system allows, so that a killed save leaves nothing), flushes its bytes to
// the disk (fdatasync) and renames it over path (through a symbolic link, onto the file it
// names), keeping the old file's permissions and, where allowed, its owner.
// A path the user may not write is refused, as `>` refuses it; a device,
// FIFO or socket is written through, not replaced. On any failure path stays
// as it was and the new file is removed. After the rename the folder is
// flushed (one fsync), so that a crash leaves either file whole, never a name
// without its bytes. Temporaries of path that a process
// now gone left behind are removed too. Returns the reason of a failure;
// empty when path now holds bytes.
std::string writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// writeFileAtomically's replacement of path by bytes that come in parts, so
// that a large file need not be held whole: nothing is in place until
// finish, and a replacement dropped unfinished leaves path as it was.
class FileReplacement {
public:
    // The new file is made at once; a failure then is reason()'s.
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once any step failed: what comes after is not written.
    bool write(std::span<const std::uint8_t> bytes);
    // Puts the file in place; the reason of the first failure, empty when path now holds the bytes.
    std::string finish();
    const std::string& reason() const { return reason_; }

private:
    std::filesystem::path target_, temporary_;
    int fd_ = -1;
    bool unnamed_ = false;
    bool writtenThrough_ = false;
    std::string reason_;
};

// The file a save of path replaces: the end of its chain of symbolic links,
// which need not exist yet (a dangling link's target is created); path
// itself when it is no link.
std::filesystem::path savedFileTarget(const std::string& path);

// Writes bytes to path as a new file, never replacing one. Returns 0 when
// path now holds bytes, EEXIST (path untouched) when the name is taken, and
// otherwise the errno of the failure, after which no file of that name is left.
int writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace morvale
