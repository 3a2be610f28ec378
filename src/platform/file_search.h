// The file system side of the file picker: a typed pattern made a full mask,
// and the regular files of one directory that match it.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace morvale {

constexpr std::size_t maxListedFiles = 512;

struct FileEntry {
    std::time_t modified = 0;
    long long size = 0;
    std::string name;
};

struct FileMask {
    std::string directory;  // the real path of the directory, ending in "/"
    std::string name;       // the name pattern, with "*" and "?"
    std::string text() const { return directory + name; }
};

// Relative patterns are taken from the current directory, "." and ".." are
// resolved; a directory stands for all its files. An empty name becomes "*",
// and a name without a point gets ".*", which also matches no extension.
FileMask expandMask(std::string_view pattern);

// Case-insensitive wildcard match of one name.
bool matchesMask(std::string_view name, std::string_view mask);

// The first 512 regular, not hidden files found that match, in the order the
// directory gives them. A missing or unreadable directory gives none.
std::vector<FileEntry> scanDirectory(const FileMask& mask);

// Byte by byte by name.
void sortFileList(std::vector<FileEntry>& files);

}  // namespace morvale
