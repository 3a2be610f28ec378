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
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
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
    }
    return file_ != nullptr;
}

bool LinePrinter::write(std::string_view text) {
    return (file_ || open()) && writeAll(file_.get(), text);
}

void LinePrinter::finish() {
    if (!file_) return;
    file_.reset();
    if (settings_.spooler.empty()) return;
    // A job the spooler refuses is kept where the user finds it; failing that,
    // the spool file itself stays.
    if (runQuietly(settings_.spooler, filePath_, settings_.spoolerTimeout) || appendToFallbackFile()) unlink(filePath_.c_str());
}

bool LinePrinter::appendToFallbackFile() {
    const FileHandle from(std::fopen(filePath_.c_str(), "rb"));
    const FileHandle to(std::fopen(settings_.fallbackFile.c_str(), "ab"));
    if (!from || !to) return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, from.get())) > 0) {
        if (std::fwrite(buffer, 1, n, to.get()) != n) return false;
    }
    return std::fflush(to.get()) == 0;
}

}  // namespace morvale
