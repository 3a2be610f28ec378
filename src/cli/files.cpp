/*
 * Reads the inputs and writes the outputs named on the command line, with "-" routed to the
 * streams the caller passes in. InputText maps a file where it can and otherwise copies it through
 * readInput; it lends the text to a callback, so that it can check afterwards that the mapping
 * still holds. Output goes through OutputWriter, which is constructed, given its parts and then
 * finished; failed writes are reported only by finish.
 */
#include "cli/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/command_error.h"
#include "platform/atomic_file.h"
#include "platform/file_identity.h"

namespace morvale {

namespace {

const std::string standardStream = "-";

bool namesAFile(const std::string& path) { return !path.empty() && path != standardStream; }

// Uses errno as it stands, so nothing that could change it may run between the failed call and
// this one.
[[noreturn]] void failWithErrno(const std::string& path, const std::string& what) {
    throw CommandError{path, what + ": " + std::strerror(errno)};
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    // This overload does not throw: a path that does not exist is simply no directory, and
    // readInput then reports why it cannot be opened.
    return std::filesystem::is_directory(path, ignored);
}

// A terminal, /dev/zero or a disk: nothing to read whole.
bool isDevice(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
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
    std::string whole;
    // The text is copied because the view points into a temporary InputText, which is gone after
    // this statement.
    InputText(path, in).read([&](std::string_view text) { whole = text; });
    return whole;
}

void readInput(const std::string& path, std::istream& in, const std::function<void(std::istream&)>& read) {
    refuseEmptyName(path);
    if (path == standardStream) {
        read(in);
        return;
    }
    if (isDirectory(path)) throw CommandError{path, "is a directory"};
    if (isDevice(path)) throw CommandError{path, "is a device, not a file: give a file, or - for standard input"};
    std::ifstream file(path, std::ios::binary);
    if (!file) failWithErrno(path, "cannot open");
    read(file);
    // Reading to the end sets eofbit and failbit, which are no errors here; only badbit means the
    // reading itself went wrong.
    if (file.bad()) failWithErrno(path, "cannot read");
}

namespace {

// The whole file in one read where its size is known, in blocks from a pipe.
std::string wholeText(const std::string& path, std::istream& in) {
    std::string text;
    readInput(path, in, [&](std::istream& stream) {
        std::streambuf& buffer = *stream.rdbuf();
        const std::streamoff size = buffer.pubseekoff(0, std::ios::end, std::ios::in);
        // A pipe cannot seek and gives -1 as its size; that and a size of 0 leave everything to
        // the loop below.
        if (size > 0 && buffer.pubseekoff(0, std::ios::beg, std::ios::in) == 0) {
            text.resize(static_cast<std::size_t>(size));
            // Fewer bytes than size may come; the second resize cuts the text to those that did,
            // so that no zero bytes trail.
            text.resize(static_cast<std::size_t>(buffer.sgetn(text.data(), size)));
        }
        constexpr std::size_t blockSize = std::size_t{1} << 16;
        std::string block(blockSize, '\0');
        // Runs after the sized read too, where it normally gets 0 at once but picks up what was
        // added to the file meanwhile. A pipe of 150000 bytes comes as 65536, 65536 and 18928.
        while (const std::streamsize got = buffer.sgetn(block.data(), static_cast<std::streamsize>(blockSize))) {
            text.append(block, 0, static_cast<std::size_t>(got));
        }
    });
    return text;
}

}  // namespace

InputText::InputText(const std::string& path, std::istream& in)
    : path_(path), mapping_(path == standardStream ? std::string() : path) {
    // Whatever was not mapped goes through readInput, which also gives the errors for directories,
    // devices and names that cannot be opened.
    if (!mapping_.mapped()) read_ = wholeText(path, in);
}

void InputText::read(const std::function<void(std::string_view)>& read) const {
    try {
        read(text());
    } catch (...) {
        // A file cut short may have made read fail with a misleading complaint about its content,
        // so the shortening is reported in place of that exception.
        refuseIfShortened();
        throw;
    }
    refuseIfShortened();
}

void InputText::refuseIfShortened() const {
    if (!mapping_.intact()) {
        throw CommandError{path_, "was shortened by another program while it was read; read it again once it is whole"};
    }
}

void writeOutputFile(const std::string& path, std::string_view content, std::ostream& out) {
    OutputWriter writer(path, out);
    writer.write(content);
    writer.finish();
}

OutputWriter::OutputWriter(const std::string& path, std::ostream& out) : out_(out) {
    refuseEmptyName(path);
    // An empty file_ marks standard output from here on, for write and finish alike.
    if (path == standardStream) return;
    file_.emplace(path);
    // The reason names the file itself.
    if (!file_->reason().empty()) throw CommandError{"", file_->reason()};
}

void OutputWriter::write(std::string_view part) {
    if (file_) {
        file_->write({reinterpret_cast<const std::uint8_t*>(part.data()), part.size()});
        return;
    }
    // Cleared so that writeFailure gives the reason of this write and not of some earlier call;
    // the flush makes a failure show now, while errno still holds it.
    errno = 0;
    out_ << part << std::flush;
    // A failed stream stays failed, so later parts fail as well, without a reason of their own:
    // the first one is kept.
    if (!out_ && outFailure_.empty()) outFailure_ = writeFailure();
}

void OutputWriter::finish() {
    if (!file_) {
        if (!outFailure_.empty()) throw CommandError{"standard output", outFailure_};
        return;
    }
    if (const std::string reason = file_->finish(); !reason.empty()) throw CommandError{"", reason};
}

void refuseFileClashes(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    for (auto output = outputs.begin(); output != outputs.end(); ++output) {
        if (!namesAFile(*output)) continue;
        if (isDirectory(*output))
            throw CommandError{*output, "is a directory: name a file for the output", usageStatus};
        for (const std::string& input : inputs) {
            if (namesAFile(input) && writesOver(*output, input)) {
                throw CommandError{*output, "is also an input file: name another file for the output", usageStatus};
            }
        }
        // Looks only at the outputs before this one, so each pair is compared once: of a, b, a the
        // third is refused. Two outputs of "-" pass, as neither names a file.
        if (std::any_of(outputs.begin(), output, [&](const std::string& earlier) {
                return namesAFile(earlier) && writesOver(*output, earlier);
            })) {
            throw CommandError{*output, "is named for two outputs: give each its own file", usageStatus};
        }
    }
}

}  // namespace morvale
