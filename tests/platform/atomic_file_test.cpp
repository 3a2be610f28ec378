/*
 * Checks that saving a file either puts the whole new content in place or leaves the old file as
 * it was, with no temporary beside it. An empty string means success and any other text is the
 * reason for failure. Most tests save into a directory of their own, then compare both the content
 * and the list of names, as a leftover shows only in the list. Other cases cover links, pipes,
 * devices, ownership and saves that are killed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

// The 1000 bytes are more than the small size limit used below and less than a single read of a
// pipe takes in.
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
    // The mode is set explicitly, so the result does not depend on the umask.
    chmod(dir.file("net.nwk").c_str(), 0640);
    EXPECT_EQ(writeFileAtomically(dir.file("net.nwk"), newContent), "");
    EXPECT_EQ(dir.read("net.nwk").size(), 1000u);
    struct stat info {};
    stat(dir.file("net.nwk").c_str(), &info);
    // The mask drops the file type bits and keeps the permission bits.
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
    // The directory of the real file is listed too, since a temporary could be left beside the
    // target rather than beside the link.
    EXPECT_EQ(namesIn(dir.path() / "real"), std::vector<std::string>{"net.nwk"});
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    dir.write("net.nwk", "old content");
    std::string reason;
    {
        // The limit of 100 bytes makes a write of 1000 fail partway. The block ends the limit
        // before the results are checked.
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
    // The parent directory does not exist, so no file can be made there.
    EXPECT_NE(writeFileAtomically(dir.file("missing/net.nwk"), newContent), "");
    EXPECT_NE(writeFileAtomically(dir.file("sub"), newContent), "");  // a directory is never replaced
    EXPECT_EQ(dir.read("sub/inside"), "kept");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"sub"});
    EXPECT_EQ(namesIn(dir.path() / "sub"), std::vector<std::string>{"inside"});
}

// Written in parts, the old file stays whole until the last part is in
// place: a replacement dropped unfinished, or failing after its first parts,
// leaves it and nothing else.
TEST(AtomicFile, InPartsNothingIsInPlaceBeforeTheEnd) {
    const std::vector<std::uint8_t> part(600, 0xCD);
    TempDir dir;
    dir.write("net.lst", "old content");
    {
        // Destroyed without finish, so its 600 bytes must be dropped.
        FileReplacement dropped(dir.file("net.lst"));
        EXPECT_TRUE(dropped.write(part));
    }
    EXPECT_EQ(dir.read("net.lst"), "old content");
    {
        // The first part fits under the limit of 1000 bytes, but the second would bring the file
        // to 1200. The failed write only returns false; the reason comes from finish.
        FileSizeLimit limit(1000);
        FileReplacement failing(dir.file("net.lst"));
        EXPECT_TRUE(failing.write(part));
        EXPECT_FALSE(failing.write(part));
        EXPECT_NE(failing.finish().find("cannot write a file beside"), std::string::npos);
    }
    EXPECT_EQ(dir.read("net.lst"), "old content");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"net.lst"});

    FileReplacement whole(dir.file("net.lst"));
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(whole.write(part));
    // All three parts are written, yet the old content still stands until finish puts the new file
    // in place.
    EXPECT_EQ(dir.read("net.lst"), "old content");
    EXPECT_EQ(whole.finish(), "");
    EXPECT_EQ(dir.read("net.lst"), std::string(1800, '\xCD'));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"net.lst"});
}

TEST(AtomicFile, ReadOnlyDirectoryKeepsTheOldFile) {
    // Root ignores permission bits, so the save would succeed and prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDir dir;
    dir.write("net.nwk", "old content");
    // Without write permission on the directory no new file can be created in it, whatever the
    // mode of the old one.
    chmod(dir.path().c_str(), 0555);
    EXPECT_NE(writeFileAtomically(dir.file("net.nwk"), newContent), "");
    // Write permission is given back so that the directory's entries can be removed afterwards.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(dir.read("net.nwk"), "old content");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"net.nwk"});
}

bool isCharacterDevice(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link to a device does not pass for one.
    return lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

std::string readAvailable(int fd) {
    std::string bytes(4096, '\0');
    // One read is enough for the 1000 bytes expected. An error, an end of file or an empty pipe
    // gives an empty string.
    const ssize_t got = read(fd, bytes.data(), bytes.size());
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// What is not a regular file is written through, as the shell's > does, and stays what it was.
TEST(AtomicFile, WritesThroughFifosDevicesAndLinksToThem) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // A FIFO opened for writing waits for a reader, so the reader is opened first, without
    // blocking. It stays open during the save, which keeps the bytes in the pipe until they are
    // read.
    const int reader = open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(writeFileAtomically(dir.file("fifo"), newContent), "");
    EXPECT_EQ(readAvailable(reader), std::string(1000, '\xAB'));
    close(reader);

    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK), 0);
    // The link leads to the pipe through /proc, much as /dev/stdout does, so the save meets a link
    // whose final target is not a regular file.
    fs::create_symlink("/proc/self/fd/" + std::to_string(pipeEnds[1]), dir.path() / "stdout");
    EXPECT_EQ(writeFileAtomically(dir.file("stdout"), newContent), "");
    EXPECT_EQ(readAvailable(pipeEnds[0]), std::string(1000, '\xAB'));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "stdout"));
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    std::vector<std::string> expected{"fifo", "stdout"};
    // Making a device node takes privileges that even root may lack, in a container for instance;
    // this part is then left out.
    if (geteuid() == 0 && mknod(dir.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_EQ(writeFileAtomically(dir.file("null"), newContent), "");
        EXPECT_TRUE(isCharacterDevice(dir.file("null")));
        // Inserted in second place to keep the expected names in sorted order: fifo, null, stdout.
        expected.insert(expected.begin() + 1, "null");
    }
    EXPECT_EQ(namesIn(dir.path()), expected);
}

TEST(AtomicFile, ReplacingKeepsTheOwnerAndAReadOnlyMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    TempDir dir;
    dir.write("net.nwk", "old");
    // The numbers need no matching accounts; they only have to differ from root's own.
    ASSERT_EQ(chown(dir.file("net.nwk").c_str(), 1234, 5678), 0);
    chmod(dir.file("net.nwk").c_str(), 0444);
    EXPECT_EQ(writeFileAtomically(dir.file("net.nwk"), newContent), "");
    struct stat info {};
    stat(dir.file("net.nwk").c_str(), &info);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
    // The read-only mode must survive as well, although the content was replaced.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(dir.read("net.nwk").size(), 1000u);
}

// The exit status of check run in a child process with no privileges (as root; else in this one's).
int asUnprivileged(const std::function<bool()>& check) {
    // A process without root rights can run the check directly. Root forks first, because a
    // process that has given up its user for good cannot take it back for the tests that follow.
    if (geteuid() != 0) return check() ? 0 : 1;
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // The group has to change before the user, since after setuid the child may no longer
        // change its group. Status 0 needs all three steps to succeed.
        _exit(setgid(nobody) == 0 && setuid(nobody) == 0 && check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AtomicFile, RefusesAFileTheUserCouldNotWrite) {
    TempDir dir;
    dir.write("net.nwk", "old");
    chmod(dir.file("net.nwk").c_str(), 0444);
    // Anyone may create and rename files in this directory, so replacing the file would work. The
    // refusal must therefore come from the mode of the file itself.
    chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("net.nwk");
    EXPECT_EQ(asUnprivileged([&] {
                  // The whole message is compared inside the child, which can pass back only an
                  // exit status.
                  return writeFileAtomically(path, newContent) == "cannot write " + path + ": Permission denied";
              }),
              0);
    EXPECT_EQ(dir.read("net.nwk"), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"net.nwk"});
}

// A save killed with its file half written leaves no temporary behind.
TEST(AtomicFile, AKilledSaveLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("net.nwk");
    const pid_t child = fork();
    if (child == 0) {
        // Saving 8 MiB over and over makes it likely that the kill lands in the middle of a write.
        const std::vector<std::uint8_t> large(8 << 20, 0xCD);
        for (;;) writeFileAtomically(path, large);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, SIGKILL);
    // Waits until the child has really ended, so that the listing does not catch it still at work.
    waitpid(child, nullptr, 0);
    // An empty directory passes too, in case the child was killed before its first save was
    // complete.
    for (const std::string& name : namesIn(dir.path())) EXPECT_EQ(name, "net.nwk");
}

// Where the file system has no unnamed files, a killed save's temporary is removed by the next.
TEST(AtomicFile, TemporariesOfProcessesThatAreGoneAreRemoved) {
    TempDir dir;
    // A temporary's name holds the target's name, a process number and a counter. A leftover is
    // removed only if it belongs to the file being saved and its process is gone.
    const std::string gone = ".net.nwk.2147483647.0.tmp";  // beyond any process number
    // Process 1 exists as long as the system runs, so this one counts as still in use and stays.
    const std::string living = ".net.nwk.1.0.tmp";
    const std::string otherFile = ".other.nwk.2147483647.0.tmp";
    for (const std::string& name : {gone, living, otherFile}) dir.write(name, "left");
    EXPECT_EQ(writeFileAtomically(dir.file("net.nwk"), newContent), "");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{living, otherFile, "net.nwk"}));
}

}  // namespace
}  // namespace morvale::test
