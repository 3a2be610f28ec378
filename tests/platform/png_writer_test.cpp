/*
 * Writes generated pictures to a temporary folder as PNG files and reads them back with libpng,
 * comparing size and colours with the framebuffer they came from. The other tests cover which file
 * name is chosen when some are taken, and what a PictureError carries when a write fails. Listing
 * the folder afterwards shows whether a write left anything extra behind.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "platform/graphics_adapter.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

// The formula is not symmetric in x and y, so swapped axes or a wrong row length show up as wrong
// colours. Pixel (4, 2) gets 4 / 3 + 14 + 8 = 23, and 23 % 16 = 7. The remainder keeps the values
// in 0..15.
Framebuffer testPicture(GraphicsMode mode) {
    Framebuffer picture = blankFramebuffer(mode);
    for (int y = 0; y < mode.height; ++y) {
        for (int x = 0; x < mode.width; ++x) {
            picture.pixels[std::size_t(y * mode.width + x)] = std::uint8_t((x / 3 + y * 7 + x * y) % 16);
        }
    }
    return picture;
}

// Reads the file back with libpng and compares every pixel with the PC colour it should show.
void expectPictureInFile(const Framebuffer& picture, const fs::path& path) {
    png_image image{};
    // libpng checks this field before it accepts the structure, and the rest must start as zero.
    image.version = PNG_IMAGE_VERSION;
    // A failed ASSERT leaves only this function, and the calling test goes on with its next
    // statement.
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    EXPECT_EQ(int(image.width), picture.width);
    EXPECT_EQ(int(image.height), picture.height);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);  // a palette image
    // Asks libpng to turn palette indexes into three bytes per pixel. This has to follow the
    // palette check, since it overwrites the format read from the file, and precede
    // PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Rows follow each other without padding, because the row stride was passed as 0. In a
            // picture 8 wide, pixel (2, 1) starts at byte 3 * (8 + 2) = 30.
            const std::size_t at = 3 * std::size_t(y * picture.width + x);
            ASSERT_EQ((Rgb{rgb[at], rgb[at + 1], rgb[at + 2]}), pcRgb(picture.at(x, y))) << x << "," << y;
        }
    }
}

TEST(PngWriter, WritesEveryPixelAtTheFramebuffersOwnSize) {
    TempDir dir;
    // The three modes share one path, so the second and third writes also have to replace an
    // existing file.
    for (GraphicsMode mode : {standardGraphicsMode, smallGraphicsMode, GraphicsMode{3, 1, 15}}) {
        const Framebuffer picture = testPicture(mode);
        const fs::path path = dir.path() / "picture.png";
        writePngFile(picture, path);
        expectPictureInFile(picture, path);
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"picture.png"});  // replaced, nothing left beside it
}

TEST(PngWriter, NewPicturesTakeTheNextFreeNumberAndLeaveOthersAlone) {
    TempDir dir;
    // Number 2 is taken before the first save, by a file that is not even a picture. The first
    // save therefore gets the bare name, the second skips to 3 and the third gets 4. The saves
    // depend on this order, as each one finds the names left by those before.
    dir.write("morvale-chart-20261220-153000-2.png", "someone else's");
    const Framebuffer first = testPicture({8, 8, 15});
    Framebuffer second = blankFramebuffer({5, 4, 15});
    // In a picture 5 wide, index 6 is pixel (1, 1).
    second.pixels[6] = 12;
    const Framebuffer third = blankFramebuffer({2, 2, 1});
    EXPECT_EQ(savePngAsNew(first, dir.path(), "morvale-chart-20261220-153000"),
              dir.path() / "morvale-chart-20261220-153000.png");
    EXPECT_EQ(savePngAsNew(second, dir.path(), "morvale-chart-20261220-153000"),
              dir.path() / "morvale-chart-20261220-153000-3.png");
    EXPECT_EQ(savePngAsNew(third, dir.path(), "morvale-chart-20261220-153000"),
              dir.path() / "morvale-chart-20261220-153000-4.png");
    expectPictureInFile(first, dir.path() / "morvale-chart-20261220-153000.png");
    expectPictureInFile(second, dir.path() / "morvale-chart-20261220-153000-3.png");
    expectPictureInFile(third, dir.path() / "morvale-chart-20261220-153000-4.png");
    EXPECT_EQ(dir.read("morvale-chart-20261220-153000-2.png"), "someone else's");
}

TEST(PngWriter, FailuresNameTheFileAndTheReason) {
    TempDir dir;
    const Framebuffer picture = testPicture({4, 4, 15});
    const fs::path missing = dir.path() / "no-such-folder";
    try {
        writePngFile(picture, missing / "a.png");
        // Reached only if nothing was thrown. FAIL returns from the test at once.
        FAIL() << "no error";
    } catch (const PictureError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find((missing / "a.png").string()), std::string::npos) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    }
    try {
        savePngAsNew(picture, missing, "b");
        FAIL() << "no error";
    } catch (const PictureError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot write '" + (missing / "b.png").string() + "': No such file or directory");
        // Path and reason are available apart from the message, and the path includes the ".png"
        // that savePngAsNew adds to the stem.
        EXPECT_EQ(error.path, missing / "b.png");
        EXPECT_EQ(error.reason, "No such file or directory");
    }
    // A directory with the target's name makes the write fail at the destination, and the listing
    // below must show no half-finished file next to it.
    fs::create_directory(dir.path() / "taken.png");
    EXPECT_THROW(writePngFile(picture, dir.path() / "taken.png"), PictureError);  // a directory is not replaced
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"taken.png"});
    EXPECT_THROW(encodePng(Framebuffer{}), PictureError);
}

}  // namespace
}  // namespace morvale::test
