/*
 * Checks saving and loading of networks in two forms, the binary network file and JSON. Networks
 * built in memory are saved, loaded and encoded again, and the bytes are compared with the saved
 * file or a fixture. For reading, the content alone decides the form, so a table feeds readNetwork
 * binary, JSON, wide-character and meaningless bytes and expects a network or an exact reason.
 * Success is an empty reason throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "netfile/netfile_support.h"
#include "netfile/network_json.h"
#include "netfile/network_store.h"
#include "support/temp_dir.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string jsonOf(const NetworkNode& root, const NetworkCounts& counts) {
    std::ostringstream text;
    writeNetworkJson(text, root, counts);
    return text.str();
}

// Coefficients a 6-byte real cannot hold exactly: JSON keeps them, the network file rounds them.
TEST(NetworkStore, EachFormReadsBackWhatWasSaved) {
    BuiltNetwork net = sharedNodeNetwork();
    // The builder hands out a const root with 0 here; the change is undone below, before the
    // comparison with the fixture.
    const_cast<NetworkNode*>(net.root)->a = 0.1;
    TempDir dir;
    for (const NetworkForm form : {NetworkForm::binary, NetworkForm::json}) {
        const std::string path = dir.file(form == NetworkForm::json ? "net.json" : "net.nwk");
        ASSERT_EQ(saveNetwork(path, form, *net.root, net.counts), "");
        const NetworkReading read = loadNetwork(path);
        ASSERT_TRUE(read.ok()) << read.reason;
        EXPECT_EQ(read.network.counts, net.counts);
        // Three nodes on variables, two joining them and the output; a shared node read twice
        // would make it more than six.
        EXPECT_EQ(read.network.nodes.liveCount(), 6u);
        EXPECT_EQ(read.network.root->left->left, read.network.root->right->right);  // still shared
        // The binary form keeps 39 bits after the point, which rounds 0.1 slightly up.
        EXPECT_EQ(read.network.root->a, form == NetworkForm::json ? 0.1 : 0x1.999999999ap-4);
        // Encoding what was loaded must give the file's bytes again, so the rounding happens once
        // and does not drift.
        EXPECT_EQ(encodeNetwork(form, *read.network.root, read.network.counts).bytes, bytesOf(dir.read(path)));
    }
    // The fixture was made with 0 in this coefficient.
    const_cast<NetworkNode*>(net.root)->a = 0;
    EXPECT_EQ(encodeNetwork(NetworkForm::binary, *net.root, net.counts).bytes, fixtureBytes("shared_node.nwk"));
    EXPECT_EQ(encodeNetwork(NetworkForm::json, *net.root, net.counts).bytes, bytesOf(jsonOf(*net.root, net.counts)));
}

TEST(NetworkStore, ASaveThatFailsLeavesNoFile) {
    const BuiltNetwork net = sharedNodeNetwork();
    TempDir dir;
    // 151 observations are too many for the network file, though JSON could hold them.
    EXPECT_EQ(saveNetwork(dir.file("net.nwk"), NetworkForm::binary, *net.root, {3, 151, 15}), networkFileLimits());
    // The directory "no" does not exist, so the file cannot be opened.
    EXPECT_NE(saveNetwork(dir.file("no/net.json"), NetworkForm::json, *net.root, net.counts), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(NetworkStore, TheNameAsksForAFormOrNone) {
    EXPECT_EQ(formNamedBy("net.json"), NetworkForm::json);
    // The ending of the file name counts, not one in a directory's name.
    EXPECT_EQ(formNamedBy("dir.json/net.nwk"), NetworkForm::binary);
    EXPECT_EQ(formNamedBy("net"), std::nullopt);
    EXPECT_EQ(formNamedBy("-"), std::nullopt);
    // The ending is matched with its case.
    EXPECT_EQ(formNamedBy("net.JSON"), std::nullopt);
}

struct Content {
    const char* name;
    std::string bytes;
    std::string reason;  // empty: the shared-node network is read
};

std::string sharedJson() {
    const BuiltNetwork net = sharedNodeNetwork();
    return jsonOf(*net.root, net.counts);
}

// Goes through a string because the table holds its contents as strings; zero bytes are kept, as
// the length comes from the iterators.
std::string sharedBinary() {
    const Bytes bytes = fixtureBytes("shared_node.nwk");
    return {bytes.begin(), bytes.end()};
}

// The network file with a variable count that is a blank in text.
std::string binaryOfVariables(char count) {
    std::string bytes = sharedBinary();
    // The first byte is the variable count. '\n' is 10 and gives a good network, while ' ' is 32,
    // above the limit of 24; both bytes could also be blanks before JSON.
    bytes[0] = count;
    return bytes;
}

// Puts a zero byte beside each character, which turns ASCII into UTF-16. Applied twice in
// little-endian order, it makes '{' 7B 00 00 00, which is UTF-32. The mark starts the result and
// the characters are added to it.
std::string wide(const std::string& text, bool bigEndian, std::string mark = "") {
    for (const char c : text) mark += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return mark;
}

class NetworkContent : public testing::TestWithParam<Content> {};

// The form is told by the content, whatever the name.
TEST_P(NetworkContent, TellsTheForm) {
    const Content& c = GetParam();
    const NetworkReading read = readNetwork(bytesOf(c.bytes));
    EXPECT_EQ(read.reason, c.reason);
    if (c.reason.empty()) {
        ASSERT_NE(read.network.root, nullptr);
        // The shared-node network has three levels.
        EXPECT_EQ(read.network.root->level, 3);
    } else {
        EXPECT_EQ(read.network.root, nullptr);
        EXPECT_EQ(read.network.nodes.liveCount(), 0u);
    }
}

// The same reason is expected for UTF-16 and UTF-32, with or without a byte order mark.
const std::string notUtf8 = "not a valid JSON network: the text is UTF-16 or UTF-32; a JSON network must be UTF-8";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Forms, NetworkContent,
    testing::Values(
        Content{"a network file", sharedBinary(), ""},
        Content{"a network file of ten variables", binaryOfVariables('\n'), ""},
        Content{"a network file of 32 variables", binaryOfVariables(' '),
                "not a valid network file: record 1: variable count 32 is outside 1..24"},
        Content{"json", sharedJson(), ""}, Content{"json after blanks", " \r\n\t" + sharedJson(), ""},
        Content{"json after a byte order mark", "\xEF\xBB\xBF" + sharedJson(), ""},
        Content{"json with a fault", "{\"format\": \"morvale network\"}",
                "not a valid JSON network: version: \"version\" is missing"},
        Content{"a json list", "[" + sharedJson() + "]", "not a valid JSON network: the document: must be an object"},
        Content{"utf16 little endian with its mark", wide(sharedJson(), false, "\xFF\xFE"), notUtf8},
        Content{"utf16 big endian with its mark", wide(sharedJson(), true, "\xFE\xFF"), notUtf8},
        Content{"utf16 little endian after a blank", wide(" " + sharedJson(), false), notUtf8},
        Content{"utf16 big endian", wide(sharedJson(), true), notUtf8},
        Content{"utf32 little endian", wide(wide(sharedJson(), false), false), notUtf8},
        Content{"plain text", "hello",
                "not a valid network file: record 1: the file is shorter than a header (5 of 42 bytes)"},
        Content{"nothing", "", "not a valid network file: record 1: the file is shorter than a header (0 of 42 bytes)"},
        Content{"blanks", "  \n",
                "not a valid network file: record 1: the file is shorter than a header (3 of 42 bytes)"}),
    NamedBySentence{});
// clang-format on

TEST(NetworkStore, ReadsStreamsAndFilesToTheirEnd) {
    const std::string binary = sharedBinary();
    std::istringstream stream("skipped" + binary);
    // "skipped" is seven characters long, so reading has to begin at the stream's position, not at
    // its start.
    stream.seekg(7);
    EXPECT_TRUE(readNetwork(stream).ok());

    TempDir dir;
    // Records are 42 bytes: a header and six nodes make seven, and losing 5 bytes leaves 37 in the
    // last.
    dir.write("cut.nwk", binary.substr(0, binary.size() - 5));
    EXPECT_EQ(loadNetwork(dir.file("cut.nwk")).reason,
              "not a valid network file: record 7: cut short (37 of 42 bytes)");
    EXPECT_EQ(loadNetwork(dir.file("missing.nwk")).reason, "cannot open: No such file or directory");
}

}  // namespace
}  // namespace morvale::test
