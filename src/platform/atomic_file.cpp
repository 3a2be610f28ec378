#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

namespace morvale {

namespace {

namespace fs = std::filesystem;

std::string failure(std::string_view what, const fs::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

fs::path directoryOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// As the kernel gives up on a chain of links (ELOOP).
constexpr int mostLinksFollowed = 40;

}  // namespace

std::filesystem::path savedFileTarget(const std::string& path) {
    fs::path target = path;
    std::error_code error;
    for (int link = 0; link < mostLinksFollowed && fs::is_symlink(fs::symlink_status(target, error)); ++link) {
        const fs::path named = fs::read_symlink(target, error);
        if (error) break;
        target = named.is_absolute() ? named : directoryOf(target) / named;
    }
    return target;
}

namespace {

const std::string temporarySuffix = ".tmp";

// ".NAME.PID.ATTEMPT.tmp": hidden, and telling which process made it.
fs::path temporaryName(const fs::path& target, int attempt) {
    return directoryOf(target) / ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                                  std::to_string(attempt) + temporarySuffix);
}

constexpr int namingAttempts = 100;

// A new file beside target that no one else has, made as target would be.
int createTemporary(const fs::path& target, fs::path& temporary) {
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryName(target, attempt);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == namingAttempts - 1) return fd;
    }
}

// An unnamed file gets its name through its link here.
const std::string openFiles = "/proc/self/fd/";

// A file without a name in target's directory, so that a save killed before
// it is done leaves nothing; -1 with errno where the file system has none,
// or where it could not be named afterwards.
int createUnnamed(const fs::path& target) {
    if (access(openFiles.c_str(), F_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(directoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool unnamedUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives the unnamed file fd a temporary name beside target, to be renamed over it.
bool nameUnnamed(int fd, const fs::path& target, fs::path& temporary) {
    const std::string self = openFiles + std::to_string(fd);
    for (int attempt = 0; attempt < namingAttempts; ++attempt) {
        temporary = temporaryName(target, attempt);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Temporaries of target left by saves whose process is gone (killed, or
// where the file system has no unnamed files).
void removeStaleTemporaries(const fs::path& target) {
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code error;
    for (fs::directory_iterator entry(directoryOf(target), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(temporarySuffix)) continue;
        const std::string_view middle =
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - temporarySuffix.size());
        const std::size_t dot = middle.find('.');
        if (dot == std::string_view::npos) continue;
        pid_t pid = 0;
        const auto [last, parsed] = std::from_chars(middle.data(), middle.data() + dot, pid);
        if (parsed != std::errc{} || last != middle.data() + dot || pid <= 0) continue;
        if (middle.find_first_not_of("0123456789", dot + 1) != std::string_view::npos) continue;
        if (kill(pid, 0) != 0 && errno == ESRCH) unlink(entry->path().c_str());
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

// The old file's owner where that is allowed, else its group where that is;
// false when neither is, and the one who saves owns it, as a new file.
bool keepOwner(int fd, const struct stat& old) {
    return fchown(fd, old.st_uid, old.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// An old file keeps its owner (where allowed) and its permissions; a new one gets what the umask gives.
bool keepOwnerAndMode(int fd, const fs::path& target) {
    struct stat old {};
    if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
    keepOwner(fd, old);
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// A device, FIFO or socket is no file to replace: the bytes go to it, as `>` sends them.
bool isWrittenThrough(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Makes the rename itself durable; the file is already in place, so a failure here changes nothing.
void syncDirectory(const fs::path& target) {
    const int fd = open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) {
    if (isWrittenThrough(path)) {
        target_ = path;
        writtenThrough_ = true;
        fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) reason_ = failure("cannot open", target_, errno);
        return;
    }
    target_ = savedFileTarget(path);
    // What `>` would refuse is not replaced either, though the directory allows it.
    if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        reason_ = failure("cannot write", target_, EACCES);
        return;
    }
    removeStaleTemporaries(target_);
    fd_ = createUnnamed(target_);
    unnamed_ = fd_ >= 0;
    if (!unnamed_ && unnamedUnsupported(errno)) fd_ = createTemporary(target_, temporary_);
    if (fd_ < 0) {
        reason_ = failure("cannot create a file beside", target_, errno);
    } else if (!keepOwnerAndMode(fd_, target_)) {
        reason_ = failure("cannot set the permissions of a file beside", target_, errno);
    }
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool FileReplacement::write(std::span<const std::uint8_t> bytes) {
    if (!reason_.empty()) return false;
    if (!writeAll(fd_, bytes)) {
        reason_ = failure(writtenThrough_ ? "cannot write" : "cannot write a file beside", target_, errno);
    }
    return reason_.empty();
}

std::string FileReplacement::finish() {
    if (reason_.empty() && !writtenThrough_) {
        if (fdatasync(fd_) != 0) {  // its bytes and size: what reading it back needs, not its times
            reason_ = failure("cannot flush a file beside", target_, errno);
        } else if (unnamed_ && !nameUnnamed(fd_, target_, temporary_)) {
            reason_ = failure("cannot create a file beside", target_, errno);
        }
    }
    if (fd_ >= 0 && close(std::exchange(fd_, -1)) != 0 && reason_.empty()) {
        reason_ = failure(writtenThrough_ ? "cannot close" : "cannot close a file beside", target_, errno);
    }
    if (!reason_.empty() || writtenThrough_) return reason_;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return reason_ = failure("cannot replace", target_, errno);
    temporary_.clear();
    syncDirectory(target_);
    return reason_;
}

std::string writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    FileReplacement replacement(path);
    replacement.write(bytes);
    return replacement.finish();
}

int writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    if (!writeAll(fd, bytes) || fdatasync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(path.c_str());
    return error;
}

}  // namespace morvale
