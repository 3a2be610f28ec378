/*
 * Exercises a printer that collects a job and hands it to a spooler program, or appends it to a
 * fallback file when there is no spooler or the spooler fails. Shell scripts written into a
 * temporary directory play the spooler, and the tests look at the files left there afterwards.
 * Several tests change state of the whole process, such as descriptors 1 and 2, signal handling,
 * environment variables and the file size limit, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/line_printer.h"
#include "platform/pc.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

enum class Spooler { accepts, refuses, hangs };

// A stand-in spooler: records its argument's content, refuses the job, or never ends.
std::string makeSpooler(const TempDir& dir, Spooler kind) {
    const std::string path = dir.file("lp");
    switch (kind) {
    case Spooler::accepts:
        // The job's file arrives as the first argument. The result goes beside the script, found
        // through $0, and the echo gives the printer some output to suppress.
        dir.write("lp", "#!/bin/sh\ncat \"$1\" >> \"$(dirname \"$0\")/spooled\"\necho noise\n");
        break;
    case Spooler::refuses: dir.write("lp", "#!/bin/sh\necho refused >&2\nexit 1\n"); break;
    // exec replaces the shell, so ending the script's process ends the sleep too and leaves no
    // child behind.
    case Spooler::hangs: dir.write("lp", "#!/bin/sh\necho waiting\nexec sleep 60\n"); break;
    }
    chmod(path.c_str(), 0755);
    return path;
}

// What the spooler writes to the terminal while the printer finishes.
std::string terminalTextOf(LinePrinter& printer, const TempDir& dir) {
    // Text already buffered must go out first, or it could end up in the capture.
    std::fflush(nullptr);
    const int savedOut = dup(1), savedErr = dup(2);
    const int capture = open(dir.file("terminal").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Replacing descriptors 1 and 2 themselves also catches what a child process writes, since it
    // inherits them.
    dup2(capture, 1);
    dup2(capture, 2);
    printer.finish();
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    for (int fd : {capture, savedOut, savedErr}) close(fd);
    return dir.read("terminal");
}

TEST(LinePrinter, HandsTheJobToTheSpoolerAtTheEndSilently) {
    TempDir dir;
    LinePrinter printer({makeSpooler(dir, Spooler::accepts), dir.file("fallback.txt")});
    printer.write("Iteration = 1\r\n");
    printer.write("done\r\n");
    // Nothing may reach the spooler before finish is called.
    EXPECT_EQ(dir.read("spooled"), "");
    EXPECT_EQ(terminalTextOf(printer, dir), "");
    EXPECT_EQ(dir.read("spooled"), "Iteration = 1\r\ndone\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("fallback.txt")));
}

TEST(LinePrinter, KeepsAJobTheSpoolerDidNotTakeInTheFallbackFile) {
    for (const Spooler kind : {Spooler::refuses, Spooler::hangs}) {
        TempDir dir;
        // The 200 ms limit applies to the hanging script, which would otherwise hold the test for
        // 60 seconds.
        LinePrinter printer({makeSpooler(dir, kind), dir.file("fallback.txt"), std::chrono::milliseconds(200)});
        printer.write("line\r\n");
        EXPECT_EQ(terminalTextOf(printer, dir), "");
        EXPECT_EQ(dir.read("fallback.txt"), "line\r\n");
    }
}

TEST(LinePrinter, AJobWhoseOutcomeIsUnknownIsKept) {
    TempDir dir;
    LinePrinter printer({makeSpooler(dir, Spooler::refuses), dir.file("fallback.txt")});
    printer.write("line\r\n");
    // With SIGCHLD ignored, waiting for the child fails and yields no exit status, so the printer
    // cannot tell whether the job was taken.
    const auto previous = std::signal(SIGCHLD, SIG_IGN);  // children are reaped unseen
    printer.finish();
    std::signal(SIGCHLD, previous);
    EXPECT_EQ(dir.read("fallback.txt"), "line\r\n");
}

TEST(LinePrinter, WithoutASpoolerAppendsToTheFileAcrossRuns) {
    TempDir dir;
    // Each pass destroys its printer without calling finish, so the text must reach the file
    // anyway, and the second printer must append.
    for (const char* text : {"first\r\n", "second\r\n"}) {
        LinePrinter printer({"", dir.file("printer.txt")});
        printer.write(text);
    }
    EXPECT_EQ(dir.read("printer.txt"), "first\r\nsecond\r\n");
}

TEST(LinePrinter, NothingPrintedLeavesNoFile) {
    TempDir dir;
    { LinePrinter printer({"", dir.file("printer.txt")}); }
    EXPECT_FALSE(std::filesystem::exists(dir.file("printer.txt")));
}

// The program switches printing off and goes on; a file that could not be
// opened is tried again when printing is switched on again.
TEST(LinePrinter, AFailedWriteIsReported) {
    // Writes to /dev/full fail as on a full disk. The result must come from this very call, so the
    // text cannot just wait in a buffer.
    LinePrinter full({"", "/dev/full"});
    EXPECT_FALSE(full.write("x\r\n"));

    TempDir dir;
    LinePrinter later({"", dir.file("not-yet/printer.txt")});
    EXPECT_FALSE(later.write("lost\r\n"));
    std::filesystem::create_directory(dir.path() / "not-yet");
    EXPECT_TRUE(later.write("kept\r\n"));
    later.finish();
    EXPECT_EQ(dir.read("not-yet/printer.txt"), "kept\r\n");
}

// Files may grow to fileLimit bytes while it lives, as on a disk that fills.
class FileSizeLimit {
public:
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
    // the write fails with an error instead.
    explicit FileSizeLimit(rlim_t fileLimit) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        // Only the soft limit is lowered; with the hard limit untouched, the destructor may raise
        // it again without privileges.
        limited.rlim_cur = fileLimit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*signal_)(int);
};

// A job cut short by a full disk, which neither the spooler nor the fallback
// file takes, leaves no spool file behind, and the failed append leaves the
// fallback file as it was.
TEST(LinePrinter, WhatAFailedWriteMadeIsRemoved) {
    TempDir dir;
    dir.write("fallback.txt", "old\n");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string oldTemp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    // Points temporary files at the test's directory, where the loop below can look for leftovers.
    setenv("TMPDIR", dir.path().c_str(), 1);
    {
        LinePrinter printer({makeSpooler(dir, Spooler::refuses), dir.file("fallback.txt")});
        // Declared after the printer, so the limit is lifted before the printer is destroyed. The
        // script is already written by then, as 8 bytes would not hold it.
        const FileSizeLimit full(8);
        // The text has 18 bytes against a limit of 8. The fallback file already holds 4, so an
        // append there soon hits the limit too.
        EXPECT_FALSE(printer.write("0123456789abcdef\r\n"));
        printer.finish();
    }
    oldTemp.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", oldTemp.c_str(), 1);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("morvale-print-"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(dir.read("fallback.txt"), "old\n");
}

TEST(LinePrinter, FindsTheSpoolerOnThePath) {
    TempDir dir;
    makeSpooler(dir, Spooler::accepts);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Replaces the whole path, so an lp installed on the machine cannot be found instead.
    setenv("PATH", dir.path().c_str(), 1);
    const PrinterSettings found = findPrinter();
    setenv("PATH", "/nonexistent", 1);
    const PrinterSettings none = findPrinter();
    // Restored before the checks.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(found.spooler, dir.file("lp"));
    EXPECT_EQ(none.spooler, "");
    EXPECT_EQ(none.fallbackFile, printerFileName);
}

}  // namespace
}  // namespace morvale::test
