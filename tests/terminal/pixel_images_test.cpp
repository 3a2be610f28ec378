/*
 * Checks sixel and Kitty image output by decoding it again and comparing it with the source
 * picture. For sixel, a picture from stripedPicture goes through sixelImage, and sixelPixels
 * replays the bytes into one colour register per pixel. For Kitty, a regex splits the output into
 * chunks, whose payloads are joined, decoded by fromBase64 and compared byte for byte with
 * encodePng of the same picture.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"
#include "terminal/pixel_images.h"

namespace morvale {
namespace {

// Every pixel a colour, in stripes that cross the six-row bands.
Framebuffer stripedPicture(int width, int height) {
    Framebuffer picture = blankFramebuffer({width, height, 15});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The left half repeats every four rows while a band holds six, so neighbouring bands
            // differ: colour 14 falls on rows 1 and 5 of the first band, but only on row 9 of the
            // second. At width 1 the left half is empty and the single pixel is 11.
            picture.pixels[static_cast<std::size_t>(y * width + x)] =
                x < width / 2 ? (y % 4 == 1 ? 14 : 8) : (x % 3 == 0 ? 11 : 0);
        }
    }
    return picture;
}

// The colour registers each pixel was painted with, read back from the image.
std::vector<int> sixelPixels(const std::string& image, int width, int height) {
    // No pixel value equals -1, so a pixel left unpainted fails the comparison.
    std::vector<int> painted(static_cast<std::size_t>(width * height), -1);
    std::size_t at = image.find('q') + 1;
    int x = 0, band = 0, colour = 0;
    while (at < image.size() && image[at] != '\x1b') {
        const char c = image[at];
        if (c == '"' || c == '#') {
            std::size_t end = at + 1;
            while (end < image.size() && (std::isdigit(image[end]) || image[end] == ';')) ++end;
            // stoi stops at the first ';', so a definition such as #8;2;33;33;33 selects register
            // 8 just as a plain #8 does.
            if (c == '#') colour = std::stoi(image.substr(at + 1));
            at = end;
            continue;
        }
        int count = 1;
        if (c == '!') {
            std::size_t end = at + 1;
            while (std::isdigit(image[end])) ++end;
            count = std::stoi(image.substr(at + 1, end - at - 1));
            at = end;
        }
        const char sixel = image[at++];
        // '$' returns to the left edge of the same band, so that another colour can be laid into
        // it; '-' also moves down six rows. Both lie below '?', so the loop that paints skips
        // them.
        if (sixel == '$' || sixel == '-') x = 0;
        if (sixel == '-') ++band;
        for (int i = 0; i < count && sixel >= '?' && sixel <= '~'; ++i, ++x) {
            for (int bit = 0; bit < 6; ++bit) {
                const int y = band * 6 + bit;
                // The lowest bit is the top row: 'B' - '?' is 3, which paints the first two rows
                // of the band. A clear bit keeps what an earlier colour painted there.
                if (((sixel - '?') >> bit & 1) == 0) continue;
                EXPECT_TRUE(x < width && y < height) << "beyond the picture at " << x << ',' << y;
                // A failed EXPECT does not stop the loop, so the write needs its own bounds check.
                if (x < width && y < height) painted[static_cast<std::size_t>(y * width + x)] = colour;
            }
        }
    }
    return painted;
}

TEST(SixelImage, PaintsEveryPixelOnceFromAPaletteOfThePicturesColours) {
    // Three full bands, a third band of one row, a single pixel, and a picture lower than one
    // band.
    for (const auto& [width, height] : {std::pair{40, 18}, std::pair{37, 13}, std::pair{1, 1}, std::pair{9, 5}}) {
        const Framebuffer picture = stripedPicture(width, height);
        const std::string image = sixelImage(picture);
        EXPECT_TRUE(image.starts_with("\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height)));
        EXPECT_TRUE(image.ends_with("\x1b\\"));
        const std::vector<int> painted = sixelPixels(image, width, height);
        for (std::size_t i = 0; i < painted.size(); ++i) ASSERT_EQ(painted[i], picture.pixels[i]) << width << ' ' << i;
    }
    const std::string image = sixelImage(stripedPicture(40, 18));
    std::map<int, std::string> palette;
    // The ";2;" limits the match to definitions; a plain selection such as #8 is passed over.
    const std::regex entry("#(\\d+);2;(\\d+;\\d+;\\d+)");
    for (auto it = std::sregex_iterator(image.begin(), image.end(), entry); it != std::sregex_iterator(); ++it) {
        palette[std::stoi((*it)[1])] = (*it)[2];
    }
    // Comparing whole maps also fails on an extra entry, so only colours found in the picture may
    // be defined.
    EXPECT_EQ(palette,
              (std::map<int, std::string>{{0, "0;0;0"}, {8, "33;33;33"}, {11, "33;100;100"}, {14, "100;100;33"}}));
}

std::vector<std::uint8_t> fromBase64(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> bytes;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=') break;
        bits = (bits << 6) | static_cast<unsigned>(alphabet.find(c));
        // count is the number of bits not yet given out. After two characters it is 12, so the
        // upper 8 become a byte and 4 wait for the next character. Older bits remain above them,
        // and the cast cuts them off.
        if ((count += 6) >= 8) bytes.push_back(static_cast<std::uint8_t>(bits >> (count -= 8)));
    }
    return bytes;
}

TEST(KittyImage, ThePngFileInChunksAsTheProtocolSays) {
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);  // noise, that the PNG file be long
    // A fixed seed gives the same noise on every run; the shift by 28 keeps the top four bits, so
    // pixels stay within 0 to 15.
    std::uint32_t seed = 1;
    for (std::uint8_t& pixel : picture.pixels)
        pixel = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 28);
    const std::string image = kittyImage(picture);
    const std::regex command("\x1b_G([^;]*);([^\x1b]*)\x1b\\\\");
    std::vector<std::pair<std::string, std::string>> chunks;
    for (auto it = std::sregex_iterator(image.begin(), image.end(), command); it != std::sregex_iterator(); ++it) {
        chunks.emplace_back((*it)[1], (*it)[2]);
    }
    // Must be fatal, since front() below needs a chunk to exist.
    ASSERT_GT(chunks.size(), 1u);
    EXPECT_EQ(chunks.front().first, "a=T,f=100,q=2,m=1");
    std::string payload;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const bool last = i + 1 == chunks.size();
        if (i > 0) {
            EXPECT_EQ(chunks[i].first, last ? "m=0" : "m=1");
        }
        EXPECT_LE(chunks[i].second.size(), 4096u);
        // fromBase64 stops at the first '=', so padding before the last chunk would also cut the
        // decoded file short.
        EXPECT_TRUE(last || chunks[i].second.size() % 4 == 0) << "only whole groups of four before the last";
        payload += chunks[i].second;
    }
    EXPECT_EQ(fromBase64(payload), encodePng(picture));

    const std::string tiny = kittyImage(stripedPicture(2, 2));
    EXPECT_TRUE(tiny.starts_with("\x1b_Ga=T,f=100,q=2,m=0;")) << "one chunk only";
}

}  // namespace
}  // namespace morvale
