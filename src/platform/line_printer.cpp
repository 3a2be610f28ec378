#include "platform/line_printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace morvale {

namespace {

bool isExecutable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string findOnPath(std::string_view command) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty()) {
            std::string candidate = std::string(dir) + "/" + std::string(command);
            if (isExecutable(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

// Runs the spooler on the file, silent, and waits a bounded time for it.
// True only when it is known to have taken the job.
bool runQuietly(const std::string& program, const std::string& file, std::chrono::milliseconds timeout) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t waited = waitpid(child, &status, WNOHANG);
        if (waited == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (waited < 0 && errno != EINTR) return false;  // its exit status is lost
        if (steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
}

// All of the file at from appended to the one at to; false when any may be lost.
bool appendFile(const std::string& from, const std::string& to) {
    const FileHandle source(std::fopen(from.c_str(), "rb"));
    FileHandle target(std::fopen(to.c_str(), "ab"));
    if (!source || !target) return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, source.get())) > 0) {
        if (std::fwrite(buffer, 1, n, target.get()) != n) return false;
    }
    return std::ferror(source.get()) == 0 && closeFile(target);
}

}  // namespace

PrinterSettings findPrinter() {
    std::string spooler = findOnPath("lp");
    if (spooler.empty()) spooler = findOnPath("lpr");
    return {spooler, std::string(printerFileName)};
}

LinePrinter::LinePrinter(PrinterSettings settings) : settings_(std::move(settings)) {}

LinePrinter::~LinePrinter() { finish(); }

bool LinePrinter::open() {
    if (settings_.spooler.empty()) {
        filePath_ = settings_.fallbackFile;
        file_.reset(std::fopen(filePath_.c_str(), "ab"));
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/morvale-print-XXXXXX";
        const int fd = mkstemp(pattern.data());
        filePath_ = pattern;
        if (fd >= 0) file_.reset(fdopen(fd, "wb"));
        if (fd >= 0 && !file_) {  // made but not opened as a stream: nothing may stay behind
            close(fd);
            unlink(filePath_.c_str());
        }
    }
    return file_ != nullptr;
}

bool LinePrinter::write(std::string_view text) {
    const bool written = (file_ || open()) && writeAll(file_.get(), text);
    if (!written && file_) writeFailed_ = true;
    return written;
}

void LinePrinter::finish() {
    if (!file_) return;
    file_.reset();
    if (settings_.spooler.empty()) return;
    // A job the spooler refuses is kept where the user finds it; failing that,
    // the spool file itself stays, unless a failed write already cut it short
    // (the user was told then).
    if (runQuietly(settings_.spooler, filePath_, settings_.spoolerTimeout) || appendToFallbackFile() || writeFailed_) {
        unlink(filePath_.c_str());
    }
    writeFailed_ = false;
}

bool LinePrinter::appendToFallbackFile() {
    struct stat before {};
    const bool existed = stat(settings_.fallbackFile.c_str(), &before) == 0;
    if (appendFile(filePath_, settings_.fallbackFile)) return true;
    // A failed append leaves the fallback file as it was.
    if (!existed) {
        unlink(settings_.fallbackFile.c_str());
    } else if (S_ISREG(before.st_mode)) {
        truncate(settings_.fallbackFile.c_str(), before.st_size);
    }
    return false;
}

}  // namespace morvale
