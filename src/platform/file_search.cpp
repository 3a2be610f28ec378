/*
 * Turns a typed pattern into a directory and a name mask, then lists the files that fit.
 * expandMask does the path work once, and scanDirectory tests each directory entry against the
 * mask before asking for its status. Sorting is a separate step for the caller.
 */
#include "platform/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace morvale {

namespace fs = std::filesystem;

namespace {

char lowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Walks name and mask together and, on a mismatch, goes back to the latest star and lets it take
// one more character. For "*bd" on "abbd" the star first takes "a", fails at the second "b", then
// takes "ab" and matches.
bool globMatch(std::string_view name, std::string_view mask) {
    std::size_t n = 0, m = 0;
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lowerCase(mask[m]) == lowerCase(name[n]))) {
            ++n, ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

FileMask expandMask(std::string_view pattern) {
    fs::path path{std::string(pattern)};
    std::error_code error;
    if (path.is_relative()) path = fs::current_path(error) / path;
    std::string full = path.lexically_normal().string();
    // The added slash makes the split below leave the name empty, so that a directory is searched
    // itself and not looked for in its parent.
    if (!full.empty() && full.back() != '/' && fs::is_directory(full, error)) full += '/';

    const std::size_t slash = full.rfind('/');
    FileMask mask;
    mask.directory = full.substr(0, slash + 1);
    mask.name = full.substr(slash + 1);
    // The order of these two steps matters: an empty name becomes "*" and then "*.*", ".txt"
    // becomes "*.txt", and "report" becomes "report.*".
    if (mask.name.empty() || mask.name.front() == '.') mask.name = "*" + mask.name;
    if (mask.name.find('.') == std::string::npos) mask.name += ".*";

    // Fails for a missing directory, which then keeps its normalised path.
    const fs::path real = fs::canonical(mask.directory, error);
    if (!error) {
        mask.directory = real.string();
        if (mask.directory.back() != '/') mask.directory += '/';
    }
    return mask;
}

bool matchesMask(std::string_view name, std::string_view mask) {
    if (globMatch(name, mask)) return true;
    // As on the PC, "NAME.*" also finds NAME without an extension.
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && globMatch(name, mask.substr(0, mask.size() - 2));
}

std::vector<FileEntry> scanDirectory(const FileMask& mask) {
    std::vector<FileEntry> files;
    const std::unique_ptr<DIR, DirectoryCloser> directory{opendir(mask.directory.c_str())};
    if (!directory) return files;
    const int directoryFd = dirfd(directory.get());
    while (files.size() < maxListedFiles) {
        const dirent* entry = readdir(directory.get());
        if (!entry) break;
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.' || !matchesMask(name, mask.name)) continue;
        struct stat status {};
        // The name is looked up relative to the open directory, not the working directory. Flags
        // of 0 follow symbolic links, so a link to a regular file is listed under the link's own
        // name.
        if (fstatat(directoryFd, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode)) continue;
        // The name is copied because the next readdir may overwrite the entry.
        files.push_back({status.st_mtime, static_cast<long long>(status.st_size), std::string(name)});
    }
    return files;
}

void sortFileList(std::vector<FileEntry>& files) {
    std::sort(files.begin(), files.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
}

}  // namespace morvale
