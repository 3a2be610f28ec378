/*
 * Builds one small exact network with its data, renders it with modelReportPage and searches the
 * HTML text for what must be there. Names and title contain characters that HTML reserves, so
 * escaping is tested along with the content. The embedded chart is decoded and compared with a
 * chart drawn directly from the same data.
 */
#include "analysis/model_report.h"

#include <gtest/gtest.h>

#include <glib.h>

#include "analysis/pictures.h"
#include "network/network_support.h"
#include "platform/png_writer.h"

namespace morvale::test {
namespace {

// Y = X1 + X2 on eight rows, five of them training; the names hold HTML's own characters.
struct ReportCase {
    ReportCase() {
        network.counts = {2, 8, 5};
        network.root = network.nodes.create(variableNode(1, 2, {0, 1, 1, 0, 0, 0}));
        network.names = {"<out>", {"a&b", "c\"d"}};
        std::vector<Observation> rows;
        // Row r = 4 is X1 = 4, X2 = 1, Y = 5. The node adds its two inputs, so it fits each row
        // exactly, which is why the training line can be expected to show 0.
        for (int r = 0; r < 8; ++r) rows.push_back({double(r + r % 3), double(r), double(r % 3)});
        data = makeDataSet(rows, 5);
    }
    StoredNetwork network;
    std::unique_ptr<DataSet> data;
};

// Returns what stands between the first occurrence of from and the next occurrence of to. The
// caller must make sure that from occurs in the text.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from) + from.size();
    return text.substr(start, text.find(to, start) - start);
}

TEST(ModelReport, ThePageHoldsEachSectionAndItsPicturesWhole) {
    const ReportCase c;
    const std::string page = modelReportPage(c.network, *c.data, "Net <1>");
    EXPECT_NE(page.find("<title>Net &lt;1&gt;</title>"), std::string::npos);
    for (const char* part : {"<h2>Study</h2>", "<td>training rows</td><td>5</td>", "<td>checking rows</td><td>3</td>",
                             "<td>output</td><td>&lt;out&gt;</td>", "<td>inputs</td><td>a&amp;b, c&quot;d</td>",
                             "<td>training</td><td>5</td><td>0</td>", "<td>checking</td><td>3</td>", "<h2>Inputs</h2>",
                             "<td>a&amp;b</td><td>1</td>", "<h2>Formula</h2>\n<pre>"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
    // The first picture is the chart, encoded back to the very PNG bytes.
    const std::string encoded = between(page, "base64,", "\"");
    gsize length = 0;
    // GLib allocates the decoded buffer and sets length; g_free must release it. The check in
    // between is an EXPECT, so a mismatch still reaches the release.
    guchar* decoded = g_base64_decode(encoded.c_str(), &length);
    const Picture chart =
        chartPicture(*c.data, *c.network.root, ChartKind::series, PictureLabels::names, c.network.names);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + length), encodePng(chart.framebuffer));
    g_free(decoded);
    // Without "://" the page names no absolute address, so the pictures have to be inside it.
    EXPECT_EQ(page.find("://"), std::string::npos);
}

TEST(ModelReport, APictureThatCannotBeDrawnIsNamedWithTheReason) {
    ReportCase c;
    // Only the count changes; the node still takes X1 and X2. The drawing is refused for its 60
    // labels while the formula section is still written.
    c.network.counts.variableCount = 60;  // inputs too many to label in the drawing
    c.network.names = {};
    const std::string page = modelReportPage(c.network, *c.data, "wide");
    EXPECT_NE(page.find("<h2>Network</h2>\n<p>No picture: cannot be drawn"), std::string::npos);
    EXPECT_NE(page.find("<h2>Formula</h2>"), std::string::npos);
}

}  // namespace
}  // namespace morvale::test
