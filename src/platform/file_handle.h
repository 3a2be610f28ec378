// C streams that close themselves, and the checked writes and closes of files
// whose loss the user must learn of.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace morvale {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct Pc;

// Opens name through the PC's host (see PcHost::openFile); null when it cannot be opened.
FileHandle openFile(Pc& pc, const std::string& name, const char* mode);

// All of text, flushed at once; false when any of it may be lost.
bool writeAll(std::FILE* file, std::string_view text);

// Closes file when it is open; false when the last writes may be lost.
bool closeFile(FileHandle& file);

// The same, where a failure is fatal ("cannot <operation> '<name>'").
void writeOrFail(std::FILE* file, std::string_view text, std::string_view operation, std::string_view name);
void closeOrFail(FileHandle& file, std::string_view operation, std::string_view name);

}  // namespace morvale
