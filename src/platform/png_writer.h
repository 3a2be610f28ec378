// Framebuffers as PNG pictures: one pixel per framebuffer pixel, in the 16 PC colours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace morvale {

// Why a picture could not be made or written: what() is one line naming the
// file; path and reason are the two parts of it a screen shows.
struct PictureError : std::runtime_error {
    PictureError(const std::filesystem::path& file, const std::string& why, const std::string& message)
        : std::runtime_error(message), path(file), reason(why) {}
    std::filesystem::path path;
    std::string reason;
};

// The PNG file's bytes: a 16-entry palette image of the framebuffer's size.
std::vector<std::uint8_t> encodePng(const Framebuffer& picture);

// Writes the picture to path, replacing a file of that name only once the
// whole picture is on disk (written beside it, then renamed). Throws PictureError.
void writePngFile(const Framebuffer& picture, const std::filesystem::path& path);

// Writes the picture as STEM.png in directory, or STEM-2.png, STEM-3.png ...
// when that name is taken: an existing file is never replaced. Returns the
// name written. Throws PictureError.
std::filesystem::path savePngAsNew(const Framebuffer& picture, const std::filesystem::path& directory,
                                   const std::string& stem);

}  // namespace morvale
