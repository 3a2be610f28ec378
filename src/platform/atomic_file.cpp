#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace morvale {

namespace {

namespace fs = std::filesystem;

std::string failure(std::string_view what, const fs::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// The file a save replaces: a symbolic link is followed, so that the link stays.
fs::path finalTarget(const std::string& path) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        const fs::path resolved = fs::weakly_canonical(path, error);
        if (!error) return resolved;
    }
    return path;
}

// A new file beside target that no one else has, made as target would be.
int createTemporary(const fs::path& target, fs::path& temporary) {
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0;; ++attempt) {
        temporary = directory / ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                                 std::to_string(attempt) + ".tmp");
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 99) return fd;
    }
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// An old file keeps its permissions; a new one gets those the umask gives.
bool keepMode(int fd, const fs::path& target) {
    struct stat old {};
    if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself durable; the file is already in place, so a failure here changes nothing.
void syncDirectory(const fs::path& target) {
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const fs::path target = finalTarget(path);
    fs::path temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) return failure("cannot create a file beside", target, errno);

    std::string reason;
    if (!keepMode(fd, target)) {
        reason = failure("cannot set the permissions of", temporary, errno);
    } else if (!writeAll(fd, bytes)) {
        reason = failure("cannot write", temporary, errno);
    } else if (fsync(fd) != 0) {
        reason = failure("cannot flush", temporary, errno);
    }
    if (close(fd) != 0 && reason.empty()) reason = failure("cannot close", temporary, errno);
    if (reason.empty() && rename(temporary.c_str(), target.c_str()) != 0)
        reason = failure("cannot replace", target, errno);
    if (!reason.empty()) {
        unlink(temporary.c_str());
        return reason;
    }
    syncDirectory(target);
    return reason;
}

int writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    if (!writeAll(fd, bytes) || fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(path.c_str());
    return error;
}

}  // namespace morvale
