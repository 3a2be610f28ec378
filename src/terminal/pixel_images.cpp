/*
 * Encodes a framebuffer as one escape string, either sixel or kitty. The sixel path defines the
 * colours in use, then goes down the picture in bands of six rows and overlays one pass per colour
 * in each band. The kitty path has the picture encoded as PNG, turns that into base64 and cuts it
 * into chunks. Neither path scales or places anything, so the caller moves the cursor and sizes
 * the picture first.
 */
#include "terminal/pixel_images.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/palette.h"
#include "platform/png_writer.h"

namespace morvale {

namespace {

constexpr int sixelBand = 6;         // rows of pixels per sixel character
constexpr char sixelOffset = 63;     // the character of six unset pixels
constexpr int repeatWorthwhile = 4;  // "!n" is shorter than the characters from here on
constexpr std::size_t kittyChunk = 4096;
constexpr int colourLimit = 256;

// Sixel colours run from 0 to 100, so a level of 170 becomes 67 and 255 becomes 100.
int percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

// Five equal characters "~" become "!5~", while three are written out as "~~~".
void appendRun(std::string& out, char sixel, int count) {
    if (count >= repeatWorthwhile) {
        out += '!' + std::to_string(count) + sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// One colour's pixels of a band, run-length coded, without the unset pixels at its end.
void appendBandColour(std::string& out, const Framebuffer& picture, int top, std::uint8_t colour) {
    // The last band is shorter when the height is no multiple of six; its missing rows stay unset.
    const int rows = std::min(sixelBand, picture.height - top);
    std::string sixels(static_cast<std::size_t>(picture.width), sixelOffset);
    for (int x = 0; x < picture.width; ++x) {
        int bits = 0;
        // The top row is the lowest bit: pixels in rows 0 and 2 give 5, and 63 + 5 is the
        // character "D".
        for (int row = 0; row < rows; ++row) bits |= int(picture.at(x, top + row) == colour) << row;
        sixels[static_cast<std::size_t>(x)] = static_cast<char>(sixelOffset + bits);
    }
    sixels.erase(sixels.find_last_not_of(sixelOffset) + 1);
    for (std::size_t at = 0; at < sixels.size();) {
        // For the last run the search gives npos, which the min turns into the end of the string.
        const std::size_t end = std::min(sixels.find_first_not_of(sixels[at], at), sixels.size());
        appendRun(out, sixels[at], int(end - at));
        at = end;
    }
}

}  // namespace

std::string sixelImage(const Framebuffer& picture) {
    std::array<bool, colourLimit> used{};
    for (const std::uint8_t colour : picture.pixels) used[colour] = true;
    // Aspect 1:1 from the raster attributes; unset pixels keep what is under them.
    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(picture.width) + ';' + std::to_string(picture.height);
    for (int colour = 0; colour < colourLimit; ++colour) {
        if (!used[static_cast<std::size_t>(colour)]) continue;
        const Rgb rgb = pcRgb(colour);
        // Each colour keeps its framebuffer number as its sixel register, so the bands below can
        // select it without a mapping.
        out += '#' + std::to_string(colour) + ";2;" + std::to_string(percent(rgb.red)) + ';' +
               std::to_string(percent(rgb.green)) + ';' + std::to_string(percent(rgb.blue));
    }
    for (int top = 0; top < picture.height; top += sixelBand) {
        // Colours absent from this band are skipped, which saves a pass of nothing but unset
        // pixels for each.
        std::array<bool, colourLimit> inBand{};
        const auto first = picture.pixels.begin() + std::ptrdiff_t(top) * picture.width;
        const auto last =
            picture.pixels.begin() + std::ptrdiff_t(std::min(top + sixelBand, picture.height)) * picture.width;
        std::for_each(first, last, [&](std::uint8_t colour) { inBand[colour] = true; });
        bool firstColour = true;
        for (int colour = 0; colour < colourLimit; ++colour) {
            if (!inBand[static_cast<std::size_t>(colour)]) continue;
            if (!firstColour) out += '$';  // back to the band's start for the next colour
            firstColour = false;
            out += '#' + std::to_string(colour);
            appendBandColour(out, picture, top, static_cast<std::uint8_t>(colour));
        }
        out += '-';
    }
    out += "\x1b\\";
    return out;
}

std::string kittyImage(const Framebuffer& picture) {
    const std::vector<std::uint8_t> png = encodePng(picture);
    const std::unique_ptr<gchar, decltype(&g_free)> base64(g_base64_encode(png.data(), png.size()), g_free);
    const std::string_view payload(base64.get());
    std::string out;
    // The test for 0 sends one closing chunk even for an empty payload. A payload of 5000
    // characters goes out as 4096 with m=1 and 904 with m=0; 4096 is a multiple of four, so no
    // base64 group is split.
    for (std::size_t at = 0; at < payload.size() || at == 0; at += kittyChunk) {
        const bool last = at + kittyChunk >= payload.size();
        out += "\x1b_G";
        if (at == 0) out += "a=T,f=100,q=2,";  // transmit and show a PNG file
        out += last ? "m=0;" : "m=1;";
        out += payload.substr(at, kittyChunk);
        out += "\x1b\\";
    }
    return out;
}

}  // namespace morvale
