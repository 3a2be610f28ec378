// Files named on the command line; "-" is standard input or output.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace morvale {

// The whole file. CommandError naming it when it does not exist, is a
// directory or cannot be read.
std::string readInputFile(const std::string& path, std::istream& in);

// Hands read the file's stream (in for "-"), the same errors as readInputFile.
void readInput(const std::string& path, std::istream& in, const std::function<void(std::istream&)>& read);

// Replaces path with content whole or not at all; CommandError when that fails.
void writeOutputFile(const std::string& path, std::string_view content, std::ostream& out);

}  // namespace morvale
