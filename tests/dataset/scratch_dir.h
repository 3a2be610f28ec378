// Temporary directories with files of a chosen age, and a scoped working directory.
#pragma once

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace morvale::test {

// A temporary directory known by its real path, as the picker gives paths back.
class ScratchDir {
public:
    const std::filesystem::path& path() const { return path_; }
    std::string slash() const { return path_.string() + "/"; }

    // A file with the given content, changed last at the local time given.
    std::string write(const std::string& name, const std::string& content = "", std::time_t modified = 0) const {
        dir_.write(name, content);
        const std::string file = (path_ / name).string();
        if (modified != 0) {
            const utimbuf times{modified, modified};
            utime(file.c_str(), &times);
        }
        return file;
    }

private:
    TempDir dir_;
    std::filesystem::path path_ = std::filesystem::canonical(dir_.path());
};

// Works in another directory for one scope.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& path) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory() { std::filesystem::current_path(saved_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path saved_;
};

inline std::time_t localTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

}  // namespace morvale::test
