#include "platform/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/atomic_file.h"

namespace morvale {

namespace {

// Where a file is: its device and inode where it exists, else the path a
// save would create.
struct FilePlace {
    std::optional<std::pair<dev_t, ino_t>> node;
    std::filesystem::path path;
    bool written = true;  // false for a device, FIFO or socket

    bool operator==(const FilePlace& other) const { return node ? node == other.node : path == other.path; }
};

FilePlace placeOf(const std::string& name) {
    const std::filesystem::path target = savedFileTarget(name);
    struct stat info {};
    if (stat(target.c_str(), &info) == 0) {
        return {std::pair(info.st_dev, info.st_ino), {}, S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)};
    }
    std::error_code ignored;
    return {std::nullopt, std::filesystem::weakly_canonical(std::filesystem::absolute(target, ignored), ignored)};
}

}  // namespace

bool writesOver(const std::string& output, const std::string& other) {
    if (output.empty() || other.empty()) return false;
    const FilePlace place = placeOf(output);
    return place.written && place == placeOf(other);
}

}  // namespace morvale
