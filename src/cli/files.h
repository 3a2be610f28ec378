// Files named on the command line; "-" is standard input or output.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/mapped_file.h"

namespace morvale {

// "cannot write" with the reason errno gives, when it gives one.
std::string writeFailure();

// How messages name an input: "standard input" for "-".
std::string inputName(const std::string& path);

// The whole file. CommandError naming it when it does not exist, is a
// directory or cannot be read.
std::string readInputFile(const std::string& path, std::istream& in);

// The whole of an input, mapped where it is a regular file, else read (in
// for "-"); the same errors as readInputFile.
class InputText {
public:
    InputText(const std::string& path, std::istream& in);
    // Hands read the text; then, whatever read made of it (an exception
    // among it), CommandError naming the file where another program
    // shortened it meanwhile.
    void read(const std::function<void(std::string_view)>& read) const;

private:
    std::string_view text() const { return mapping_.mapped() ? mapping_.text() : std::string_view(read_); }
    void refuseIfShortened() const;

    std::string path_;
    MappedFile mapping_;
    std::string read_;
};

// Hands read the file's stream (in for "-"), the same errors as readInputFile.
void readInput(const std::string& path, std::istream& in, const std::function<void(std::istream&)>& read);

// Replaces path with content whole or not at all (a device or FIFO is
// written through); CommandError when that fails.
void writeOutputFile(const std::string& path, std::string_view content, std::ostream& out);

// The same output written in parts as they come, so that a large one need
// not be held whole: standard output gets each part at once, a file is put
// in place by finish. CommandError from the constructor when the file
// cannot be made, from finish when any part failed; a writer dropped
// unfinished leaves the file as it was.
class OutputWriter {
public:
    OutputWriter(const std::string& path, std::ostream& out);
    void write(std::string_view part);
    void finish();
    bool toStandardOutput() const { return !file_; }

private:
    std::ostream& out_;
    std::optional<FileReplacement> file_;
    std::string outFailure_;  // the first failure on standard output
};

// CommandError, before anything is written, when an output names one of the
// inputs or another output (the same file by any name, links followed), or
// a directory.
void refuseFileClashes(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);

}  // namespace morvale
