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

const std::string standardStream = "-";

[[noreturn]] void failWithErrno(const std::string& path, const std::string& what) {
    throw CommandError{path, what + ": " + std::strerror(errno)};
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// An empty argument names no file; without this it would read as "cannot open" with no name.
void refuseEmptyName(const std::string& path) {
    if (path.empty()) throw CommandError{"", "an empty argument was given as a file name", usageStatus};
}

}  // namespace

std::string writeFailure() {
    return errno == 0 ? "cannot write" : std::string("cannot write: ") + std::strerror(errno);
}

std::string inputName(const std::string& path) { return path == standardStream ? "standard input" : path; }

std::string readInputFile(const std::string& path, std::istream& in) {
    std::ostringstream content;
    readInput(path, in, [&](std::istream& text) { content << text.rdbuf(); });
    return content.str();
}

void readInput(const std::string& path, std::istream& in, const std::function<void(std::istream&)>& read) {
    refuseEmptyName(path);
    if (path == standardStream) {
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
    refuseEmptyName(path);
    if (path == standardStream) {
        errno = 0;
        out << content << std::flush;
        if (!out) throw CommandError{"standard output", writeFailure()};
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    const std::string reason = writeFileAtomically(path, {bytes, content.size()});
    // The reason names the file itself.
    if (!reason.empty()) throw CommandError{"", reason};
}

void refuseOutputOverInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    for (const std::string& output : outputs) {
        for (const std::string& input : inputs) {
            std::error_code error;
            if (output.empty() || input.empty() || output == standardStream || input == standardStream) continue;
            if (output == input || std::filesystem::equivalent(output, input, error)) {
                throw CommandError{output, "is also an input file: name another file for the output", usageStatus};
            }
        }
    }
}

}  // namespace morvale
