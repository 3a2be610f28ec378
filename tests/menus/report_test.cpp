#include "menus/report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// The box of a destination that failed, at (19, 12)-(61, 15): two lines from
// interior (2, 1), white on red.
void expectLostBox(const ScreenShot& s, const std::string& failed, const std::string& nowOff) {
    EXPECT_EQ(s.text(37, 12, 7), " Error ");
    EXPECT_EQ(s.attr(19, 12), 79);
    EXPECT_EQ(s.ch(61, 15), 217);  // single-line under the press-any-key box
    EXPECT_EQ(s.text(21, 13, static_cast<int>(failed.size()) + 1), failed + " ");
    EXPECT_EQ(s.text(21, 14, static_cast<int>(nowOff.size()) + 1), nowOff + " ");
    EXPECT_EQ(s.attr(21, 13), 0x4F);
    EXPECT_TRUE(s.row(24).find("Press any key to continue") != std::string::npos);
}

// A listing file that cannot be written any more (a full disk), or a
// printer file, is reported once and switched off; the echo goes on to the
// other destination.
TEST(Echo, AFailedWriteSwitchesThatDestinationOffAndGoesOn) {
    for (const bool printerFails : {false, true}) {
        SCOPED_TRACE(printerFails ? "printer" : "listing file");
        TempDir dir;
        Harness h;
        const std::string listing = printerFails ? dir.file("out.lst") : "/dev/full";
        h.ws->report.outputFileName = listing;
        h.ws->report.outputFile.reset(std::fopen(listing.c_str(), "wb"));
        ASSERT_TRUE(h.ws->report.echoToFile());
        h.ws->report.echoToPrinter = true;
        if (printerFails) h.pc.printer.output = [](std::string_view) { return false; };
        h.press(keys::enter);
        ASSERT_TRUE(h.run([](Workspace& ws) {
            echoText(ws, "first\r\n");
            echoText(ws, "second\r\n");
        }));
        ASSERT_EQ(h.waits().size(), 1u);
        EXPECT_EQ(h.screen().row(13), Harness().screen().row(13));  // the box is gone
        if (printerFails) {
            expectLostBox(h.wait(0), "Cannot write the printer file!", "Output to Printer is now OFF.");
            EXPECT_FALSE(h.ws->report.echoToPrinter);
            h.ws->report.outputFile.reset();
            EXPECT_EQ(dir.read("out.lst"), "first\r\nsecond\r\n");
        } else {
            expectLostBox(h.wait(0), "Cannot write the output file!", "Output to File is now OFF.");
            EXPECT_FALSE(h.ws->report.echoToFile());
            EXPECT_EQ(h.printed, "first\r\nsecond\r\n");
        }
    }
}

// At exit nothing is left to lose, so the end line alone may still be fatal.
TEST(Echo, TheEndLineAtExitIsStillFatal) {
    Harness h;
    h.ws->report.outputFileName = "/dev/full";
    h.ws->report.outputFile.reset(std::fopen("/dev/full", "wb"));
    EXPECT_THROW(endReportOutput(*h.ws), FatalError);
}

}  // namespace
}  // namespace morvale::test
