#include "platform/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/palette.h"

namespace morvale {

namespace {

constexpr int paletteSize = 16;
constexpr int maxNameNumber = 9999;

[[noreturn]] void failWriting(const std::filesystem::path& path, const std::string& reason) {
    throw PictureError(path, reason);
}

std::string systemReason() { return std::strerror(errno); }

// Writes every byte and closes the file, reporting the first failure.
bool writeAndClose(int fd, const std::vector<std::uint8_t>& bytes, bool sync) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    if (sync && ::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

int createNew(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// The PNG bytes; a failure is reported for path.
std::vector<std::uint8_t> encodeFor(const Framebuffer& picture, const std::filesystem::path& path) {
    if (picture.width <= 0 || picture.height <= 0) failWriting(path, "the picture is empty");
    std::array<std::uint8_t, 3 * paletteSize> colourMap{};
    for (int colour = 0; colour < paletteSize; ++colour) {
        const Rgb rgb = pcRgb(colour);
        const auto at = static_cast<std::size_t>(3 * colour);
        colourMap[at] = rgb.red, colourMap[at + 1] = rgb.green, colourMap[at + 2] = rgb.blue;
    }
    std::vector<std::uint8_t> indexes(picture.pixels.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = picture.pixels[i] & 15;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = paletteSize;
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> bytes;
    // The first call measures, the second writes.
    for (int pass = 0; pass < 2; ++pass) {
        if (!png_image_write_to_memory(&image, pass == 0 ? nullptr : bytes.data(), &size, 0, indexes.data(),
                                       picture.width, colourMap.data())) {
            const std::string reason = image.message;
            png_image_free(&image);
            failWriting(path, reason);
        }
        bytes.resize(size);
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Framebuffer& picture) { return encodeFor(picture, {}); }

void writePngFile(const Framebuffer& picture, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = encodeFor(picture, path);
    for (int attempt = 1; attempt <= maxNameNumber; ++attempt) {
        std::filesystem::path temporary = path;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = createNew(temporary);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) failWriting(path, systemReason());
        if (!writeAndClose(fd, bytes, true) || std::rename(temporary.c_str(), path.c_str()) != 0) {
            const std::string reason = systemReason();
            ::unlink(temporary.c_str());
            failWriting(path, reason);
        }
        return;
    }
    failWriting(path, "no free temporary name beside it");
}

std::filesystem::path savePngAsNew(const Framebuffer& picture, const std::filesystem::path& directory,
                                   const std::string& stem) {
    const std::vector<std::uint8_t> bytes = encodeFor(picture, directory / (stem + ".png"));
    for (int number = 1; number <= maxNameNumber; ++number) {
        const std::string suffix = number == 1 ? "" : "-" + std::to_string(number);
        const std::filesystem::path path = directory / (stem + suffix + ".png");
        const int fd = createNew(path);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) failWriting(path, systemReason());
        if (!writeAndClose(fd, bytes, false)) {
            const std::string reason = systemReason();
            ::unlink(path.c_str());
            failWriting(path, reason);
        }
        return path;
    }
    failWriting(directory / (stem + ".png"), "every numbered name is taken");
}

}  // namespace morvale
