#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/line_printer.h"
#include "platform/pc.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// A stand-in spooler: records its argument's content, or refuses the job.
std::string makeSpooler(const TempDir& dir, bool accepts) {
    const std::string path = dir.file("lp");
    dir.write("lp", accepts ? "#!/bin/sh\ncat \"$1\" >> \"$(dirname \"$0\")/spooled\"\necho noise\n"
                            : "#!/bin/sh\necho refused >&2\nexit 1\n");
    chmod(path.c_str(), 0755);
    return path;
}

TEST(LinePrinter, HandsTheJobToTheSpoolerAtTheEnd) {
    TempDir dir;
    {
        LinePrinter printer({makeSpooler(dir, true), dir.file("fallback.txt")});
        printer.write("Iteration = 1\r\n");
        printer.write("done\r\n");
        EXPECT_EQ(dir.read("spooled"), "");
    }
    EXPECT_EQ(dir.read("spooled"), "Iteration = 1\r\ndone\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("fallback.txt")));
}

TEST(LinePrinter, KeepsARefusedJobInTheFallbackFile) {
    TempDir dir;
    LinePrinter printer({makeSpooler(dir, false), dir.file("fallback.txt")});
    printer.write("line\r\n");
    printer.finish();
    EXPECT_EQ(dir.read("fallback.txt"), "line\r\n");
}

TEST(LinePrinter, WithoutASpoolerAppendsToTheFileAcrossRuns) {
    TempDir dir;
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

TEST(LinePrinter, AnUnwritablePrinterFileIsFatal) {
    LinePrinter printer({"", "/dev/full"});
    EXPECT_THROW(printer.write("x\r\n"), FatalError);
}

TEST(LinePrinter, FindsTheSpoolerOnThePath) {
    TempDir dir;
    makeSpooler(dir, true);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", dir.path().c_str(), 1);
    const PrinterSettings found = findPrinter();
    setenv("PATH", "/nonexistent", 1);
    const PrinterSettings none = findPrinter();
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(found.spooler, dir.file("lp"));
    EXPECT_EQ(none.spooler, "");
    EXPECT_EQ(none.fallbackFile, printerFileName);
}

}  // namespace
}  // namespace morvale::test
