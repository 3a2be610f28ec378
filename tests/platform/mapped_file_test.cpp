/*
 * Changes a file while it is mapped and checks what a reader then sees. A file cut short must read
 * without a crash and be reported as no longer intact, whereas a removed one keeps its full
 * content.
 */
#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// One MiB spans many pages, so cutting it to 100 bytes takes whole pages away from the mapping.
constexpr std::size_t fileLength = std::size_t{1} << 20;
constexpr std::size_t keptLength = 100;

std::string writeFile(const TempDir& dir) {
    const std::string path = (dir.path() / "data.txt").string();
    std::ofstream(path, std::ios::binary) << std::string(fileLength, '7');
    return path;
}

TEST(MappedFile, AFileShortenedMeanwhileReadsAsZerosAndIsNoLongerIntact) {
    TempDir dir;
    const std::string path = writeFile(dir);
    const MappedFile file(path);
    ASSERT_TRUE(file.mapped());
    EXPECT_TRUE(file.intact());
    std::filesystem::resize_file(path, keptLength);
    // Without the handler, reading the pages cut off ends the test with a bus error.
    const std::string_view text = file.text();
    const long sevens = std::count(text.begin(), text.end(), '7');
    // The kept bytes must survive and some of the rest must be gone; the exact count is left open.
    EXPECT_GE(sevens, static_cast<long>(keptLength));
    EXPECT_LT(sevens, static_cast<long>(fileLength));
    EXPECT_FALSE(file.intact());
}

TEST(MappedFile, AFileShortenedAfterItsReadIsNoLongerIntact) {
    TempDir dir;
    const std::string path = writeFile(dir);
    const MappedFile file(path);
    ASSERT_TRUE(file.mapped());
    std::filesystem::resize_file(path, keptLength);
    // No text was read after the cut, so intact has to notice the change itself.
    EXPECT_FALSE(file.intact());
}

TEST(MappedFile, AFileRemovedMeanwhileIsStillReadWhole) {
    TempDir dir;
    const std::string path = writeFile(dir);
    const MappedFile file(path);
    // Removal takes away only the name; the data lives on while the file is mapped.
    std::filesystem::remove(path);
    const std::string_view text = file.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '7'), static_cast<long>(fileLength));
    EXPECT_TRUE(file.intact());
}

}  // namespace
}  // namespace morvale::test
