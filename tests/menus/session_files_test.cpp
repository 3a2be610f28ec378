#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dataset/scratch_dir.h"
#include "menus/commands.h"
#include "netfile/netfile_support.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

// The session's four files, each with content of its own, in dir: the data
// file of the data set in memory, the network file the network was read
// from, the open listing file and the printer file.
struct SessionFileNames {
    std::string data = "data.dat", network = "net.nwk", listing = "out.lst", printer = "printed.txt";
};

void holdSessionFiles(Harness& h, const TempDir& dir, const SessionFileNames& names) {
    Workspace& ws = *h.ws;
    for (const std::string& name : {names.data, names.network, names.listing, names.printer}) {
        if (!fs::exists(dir.file(name))) dir.write(name, "kept " + name);
    }
    ws.dataLoaded = true;
    ws.data.fileName = dir.file(names.data);
    BuiltNetwork net = sharedNodeNetwork();
    replaceNetwork(ws.network, std::move(net.nodes), net.root);
    ws.networkFileName = dir.file(names.network);
    ws.report.outputFileName = dir.file(names.listing);
    ws.report.outputFile.reset(std::fopen(ws.report.outputFileName.c_str(), "ab"));
    h.pc.printer.fileName = dir.file(names.printer);
}

// The refusal's box, white on red, centred in the 41 columns of the window
// whose frame's upper-left corner is (19, top).
void expectRefusal(const Harness& h, int top, const std::string& message, const std::string& what) {
    const ScreenShot& box = h.waitShowing(message);
    const int column = 20 + (41 - static_cast<int>(message.size())) / 2;
    EXPECT_EQ(box.text(column, top + 1, static_cast<int>(message.size())), message) << what;
    EXPECT_EQ(box.attr(column, top + 1), 0x4F) << what;
    EXPECT_EQ(box.text(37, top, 7), " Error ") << what;
}

struct WriteCase {
    const char* what;
    bool listing;      // the listing dialog, else Save Network
    std::string name;  // as typed, in the directory of the session's files
    const char* file;  // as the message names it
};

// Neither the listing nor a saved network replaces or joins a file the
// session reads or writes, named by any path or link; the name stays in the
// field for another try and no file changes.
TEST(SessionFiles, NoOutputIsNamedForAnotherFile) {
    const WriteCase cases[] = {
        {"listing on the data file", true, "data.dat", "data file"},
        {"listing on the network file", true, "net.nwk", "network file"},
        {"listing on the printer file", true, "printed.txt", "printer file"},
        {"listing through a link to the data file", true, "link.dat", "data file"},
        {"network on the data file", false, "data.dat", "data file"},
        {"network on the network file read", false, "./net.nwk", "network file"},
        {"network on the listing file", false, "out.lst", "listing file"},
        {"network on the printer file", false, "printed.txt", "printer file"},
    };
    for (const WriteCase& c : cases) {
        TempDir dir;
        CurrentDirectory here(dir.path());
        Harness h;
        holdSessionFiles(h, dir, {});
        fs::create_symlink("data.dat", dir.file("link.dat"));
        if (c.listing) {
            // The listing dialog asks only while no listing is open.
            h.ws->report.outputFile.reset();
            h.press({keys::down, keys::enter});
        }
        h.type(c.name).press({keys::enter, keys::enter, keys::esc});
        if (c.listing) h.press(keys::esc);
        const auto before = namesIn(dir.path());
        ASSERT_TRUE(h.run(c.listing ? runSetOptions : runSaveNetwork)) << c.what;

        expectRefusal(h, c.listing ? 12 : 15, std::string("That is the ") + c.file + ": name another!", c.what);
        // The field again, before the options (or the end of Save Network).
        const ScreenShot& field = h.waits().at(h.waits().size() - (c.listing ? 2 : 1));
        const int fieldRow = c.listing ? 13 : 16;
        EXPECT_EQ(field.text(20, fieldRow, static_cast<int>(c.name.size())), c.name) << c.what;
        EXPECT_EQ(h.ws->report.echoToFile(), !c.listing) << c.what;
        EXPECT_EQ(namesIn(dir.path()), before) << c.what;
        for (const std::string name : {"data.dat", "net.nwk", "out.lst", "printed.txt"}) {
            EXPECT_EQ(dir.read(name), "kept " + name) << c.what;
        }
        EXPECT_EQ(h.keysLeft(), 0u) << c.what;
    }
}

struct ReadCase {
    const char* what;
    bool network;  // Read Saved Network, else Read Data File
    SessionFileNames names;
    const char* file;
};

// A file being written is read as neither data nor a network: the command
// ends at the box, and the data set and the network stay as they were.
TEST(SessionFiles, NoInputIsReadFromAnOutput) {
    const ReadCase cases[] = {
        {"data from the listing file", false, {.listing = "session.dat"}, "listing file"},
        {"data from the printer file", false, {.printer = "session.dat"}, "printer file"},
        {"a network from the listing file", true, {.listing = "session.nwk"}, "listing file"},
        {"a network from the printer file", true, {.printer = "session.nwk"}, "printer file"},
    };
    for (const ReadCase& c : cases) {
        TempDir dir;
        CurrentDirectory here(dir.path());
        SessionFileNames names = c.names;
        // The picker lists the file being written alone.
        (c.network ? names.network : names.data) = "elsewhere";
        Harness h;
        holdSessionFiles(h, dir, names);
        const NetworkNode* root = h.ws->network.root;
        h.press({keys::enter, keys::enter});  // the pattern; the box (the picker takes a lone file at once)
        ASSERT_TRUE(h.run(c.network ? runReadSavedNetwork : runReadDataFile)) << c.what;

        expectRefusal(h, c.network ? 15 : 13, std::string("That is the ") + c.file + ": pick another!", c.what);
        EXPECT_TRUE(h.ws->dataLoaded) << c.what;
        EXPECT_EQ(h.ws->data.fileName, dir.file(names.data)) << c.what;
        EXPECT_EQ(h.ws->network.root, root) << c.what;
        EXPECT_EQ(h.keysLeft(), 0u) << c.what;
    }
}

}  // namespace
}  // namespace morvale::test
