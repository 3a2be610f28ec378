/*
 * Encodes a framebuffer as a palette PNG in memory with libpng's simplified interface, then either
 * replaces a named file or claims a new name. Encoding finishes before a file is written, so a
 * picture that cannot be encoded leaves the disk as it was. Failures to encode or write are thrown
 * as PictureError, with an empty path when the encoding failed.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/palette.h"

namespace morvale {

namespace {

constexpr int paletteSize = 16;
constexpr int maxNameNumber = 9999;

[[noreturn]] void failWriting(const std::filesystem::path& path, const std::string& reason) {
    throw PictureError(path, reason, "cannot write '" + path.string() + "': " + reason);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Framebuffer& picture) {
    const auto fail = [](const std::string& reason) {
        return PictureError({}, reason, "cannot make the picture: " + reason);
    };
    if (picture.width <= 0 || picture.height <= 0) throw fail("it is empty");
    std::array<std::uint8_t, 3 * paletteSize> colourMap{};
    for (int colour = 0; colour < paletteSize; ++colour) {
        const Rgb rgb = pcRgb(colour);
        const auto at = static_cast<std::size_t>(3 * colour);
        colourMap[at] = rgb.red, colourMap[at + 1] = rgb.green, colourMap[at + 2] = rgb.blue;
    }
    std::vector<std::uint8_t> indexes(picture.pixels.size());
    // Masks to the 16 entries of the colour map, so that no index points past it: 18 becomes 2.
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = picture.pixels[i] & 15;

    // The braces zero the whole structure; libpng expects its opaque pointer to be null before the
    // first call.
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
        // The row stride counts components, and a colour-mapped pixel has one, so it equals the
        // width.
        if (!png_image_write_to_memory(&image, pass == 0 ? nullptr : bytes.data(), &size, 0, indexes.data(),
                                       picture.width, colourMap.data())) {
            const std::string reason = image.message;
            png_image_free(&image);
            throw fail(reason);
        }
        // After the second pass size holds the bytes actually written, and this drops any excess.
        bytes.resize(size);
    }
    return bytes;
}

void writePngFile(const Framebuffer& picture, const std::filesystem::path& path) {
    const std::string reason = writeFileAtomically(path.string(), encodePng(picture));
    // An empty text means success; otherwise it serves as both the full message and the reason.
    if (!reason.empty()) throw PictureError(path, reason, reason);
}

std::filesystem::path savePngAsNew(const Framebuffer& picture, const std::filesystem::path& directory,
                                   const std::string& stem) {
    const std::vector<std::uint8_t> bytes = encodePng(picture);
    for (int number = 1; number <= maxNameNumber; ++number) {
        const std::string suffix = number == 1 ? "" : "-" + std::to_string(number);
        const std::filesystem::path path = directory / (stem + suffix + ".png");
        // The attempt to create the file is itself the test for a free name. Only EEXIST moves on
        // to the next number; another error ends the search at once.
        const int error = writeNewFile(path.string(), bytes);
        if (error == EEXIST) continue;
        if (error != 0) failWriting(path, std::strerror(error));
        return path;
    }
    failWriting(directory / (stem + ".png"), "every numbered name is taken");
}

}  // namespace morvale
