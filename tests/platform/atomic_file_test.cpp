#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> newContent(1000, 0xAB);

TEST(AtomicFile, WritesANewFileAndLeavesNothingElse) {
    TempDir dir;
    EXPECT_EQ(writeFileAtomically(dir.file("net.nwk"), newContent), "");
    EXPECT_EQ(dir.read("net.nwk"), std::string(1000, '\xAB'));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"net.nwk"});
}

TEST(AtomicFile, ReplacesAnOldFileKeepingItsPermissions) {
    TempDir dir;
    dir.write("net.nwk", "old");
    chmod(dir.file("net.nwk").c_str(), 0640);
    EXPECT_EQ(writeFileAtomically(dir.file("net.nwk"), newContent), "");
    EXPECT_EQ(dir.read("net.nwk").size(), 1000u);
    struct stat info {};
    stat(dir.file("net.nwk").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"net.nwk"});
}

TEST(AtomicFile, ThroughALinkReplacesTheFileItNames) {
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    dir.write("real/net.nwk", "old");
    fs::create_symlink(dir.path() / "real" / "net.nwk", dir.path() / "link.nwk");
    EXPECT_EQ(writeFileAtomically(dir.file("link.nwk"), newContent), "");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.nwk"));
    EXPECT_EQ(dir.read("real/net.nwk").size(), 1000u);
    EXPECT_EQ(namesIn(dir.path() / "real"), std::vector<std::string>{"net.nwk"});
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    dir.write("net.nwk", "old content");
    std::string reason;
    {
        FileSizeLimit limit(100);
        reason = writeFileAtomically(dir.file("net.nwk"), newContent);
    }
    EXPECT_NE(reason.find("cannot write"), std::string::npos) << reason;
    EXPECT_EQ(dir.read("net.nwk"), "old content");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"net.nwk"});
}

TEST(AtomicFile, UnusableNamesFailWithoutLeavingAFile) {
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    dir.write("sub/inside", "kept");
    EXPECT_NE(writeFileAtomically(dir.file("missing/net.nwk"), newContent), "");
    EXPECT_NE(writeFileAtomically(dir.file("sub"), newContent), "");  // a directory is never replaced
    EXPECT_EQ(dir.read("sub/inside"), "kept");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"sub"});
    EXPECT_EQ(namesIn(dir.path() / "sub"), std::vector<std::string>{"inside"});
}

TEST(AtomicFile, ReadOnlyDirectoryKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDir dir;
    dir.write("net.nwk", "old content");
    chmod(dir.path().c_str(), 0555);
    EXPECT_NE(writeFileAtomically(dir.file("net.nwk"), newContent), "");
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(dir.read("net.nwk"), "old content");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"net.nwk"});
}

}  // namespace
}  // namespace morvale::test
