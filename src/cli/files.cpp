#include "cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "cli/command_error.h"

namespace morvale {

namespace {

[[noreturn]] void failWithErrno(const std::string& path, const std::string& what) {
    throw CommandError{path, what + ": " + std::strerror(errno)};
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string readInputFile(const std::string& path, std::istream& in) {
    std::ostringstream content;
    if (path == "-") {
        content << in.rdbuf();
        return content.str();
    }
    if (isDirectory(path)) throw CommandError{path, "is a directory"};
    std::ifstream file(path, std::ios::binary);
    if (!file) failWithErrno(path, "cannot open");
    content << file.rdbuf();
    if (file.bad()) failWithErrno(path, "cannot read");
    return content.str();
}

void writeOutputFile(const std::string& path, std::string_view content, std::ostream& out) {
    if (path == "-") {
        out << content;
        return;
    }
    if (isDirectory(path)) throw CommandError{path, "is a directory"};
    std::string temporary = path + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) failWithErrno(path, "cannot write");
    temporary = name.data();
    int error = 0;
    if (!writeAll(fd, content) || ::fchmod(fd, newFileMode()) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw CommandError{path, std::string("cannot write: ") + std::strerror(error)};
    }
}

}  // namespace morvale
