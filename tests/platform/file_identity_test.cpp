/*
 * Checks when writing to one name would overwrite the file behind another, for names that differ
 * in spelling, go through links or do not exist yet. One test lays out a directory with the needed
 * files and links, then runs a table of name pairs through writesOver in both orders, since the
 * answer must not depend on which name is the output.
 */
#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dataset/scratch_dir.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

struct IdentityCase {
    const char* what;
    std::string output, other;  // relative names are in the test's directory
    bool writesOver;
};

TEST(FileIdentity, TwoNamesOfOneFileAreOneFileWhateverTheSpelling) {
    const IdentityCase cases[] = {
        {"one file by two spellings", "a.dat", "./sub/../a.dat", true},
        {"a symbolic link", "link.dat", "a.dat", true},
        {"a hard link", "hard.dat", "a.dat", true},
        {"a link to a link", "a.dat", "link-to-link.dat", true},
        {"another file", "b.dat", "a.dat", false},
        {"a name not yet made, spelled two ways", "new.dat", "sub/../new.dat", true},
        {"a dangling link and the file it would make", "dangling.dat", "made.dat", true},
        {"two names not yet made", "new.dat", "other.dat", false},
        {"a device, which is written through", "/dev/null", "/dev/null", false},
        {"no name", "", "a.dat", false},
    };
    TempDir dir;
    CurrentDirectory here(dir.path());
    dir.write("a.dat", "a");
    dir.write("b.dat", "b");
    // Needed for the spellings through sub/.., which the system can follow only if sub exists.
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("a.dat", dir.file("link.dat"));
    fs::create_symlink("link.dat", dir.file("link-to-link.dat"));
    fs::create_hard_link(dir.file("a.dat"), dir.file("hard.dat"));
    // The target is never created, so the link and made.dat must be matched without a file to
    // compare.
    fs::create_symlink("made.dat", dir.file("dangling.dat"));
    for (const IdentityCase& c : cases) {
        EXPECT_EQ(writesOver(c.output, c.other), c.writesOver) << c.what;
        EXPECT_EQ(writesOver(c.other, c.output), c.writesOver) << c.what << ", the other way";
    }
}

}  // namespace
}  // namespace morvale::test
