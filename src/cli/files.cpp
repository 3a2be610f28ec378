#include "cli/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/command_error.h"
#include "platform/atomic_file.h"

namespace morvale {

namespace {

[[noreturn]] void failWithErrno(const std::string& path, const std::string& what) {
    throw CommandError{path, what + ": " + std::strerror(errno)};
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

}  // namespace

std::string readInputFile(const std::string& path, std::istream& in) {
    std::ostringstream content;
    readInput(path, in, [&](std::istream& text) { content << text.rdbuf(); });
    return content.str();
}

void readInput(const std::string& path, std::istream& in, const std::function<void(std::istream&)>& read) {
    if (path == "-") {
        read(in);
        return;
    }
    if (isDirectory(path)) throw CommandError{path, "is a directory"};
    std::ifstream file(path, std::ios::binary);
    if (!file) failWithErrno(path, "cannot open");
    read(file);
    if (file.bad()) failWithErrno(path, "cannot read");
}

void writeOutputFile(const std::string& path, std::string_view content, std::ostream& out) {
    if (path == "-") {
        out << content;
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    const std::string reason = writeFileAtomically(path, {bytes, content.size()});
    // The reason names the file itself.
    if (!reason.empty()) throw CommandError{"", reason};
}

}  // namespace morvale
