/*
 * Builds a network, runs the report command on it and checks where the HTML page goes. The page
 * printed on standard output is the expected content of the one written with -o, and naming the
 * network file as the output has to end with status 2.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace morvale::test {

// The page goes to a file or standard output alike, never over an input.
TEST(ReportCommand, WritesThePageWhereToldAndNeverOverAnInput) {
    TempDir dir;
    const std::string net = dir.file("net.json"), data = fixture("stackls.dat");
    ASSERT_EQ(runCli({"build", data, "-o", net, "--training", "15", "-q"}).status, 0);
    const CliResult shown = runCli({"report", net, data});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(shown.out.starts_with("<!DOCTYPE html>")) << shown.out.substr(0, 100);
    // The title gives both files without their directories, so it does not change with the
    // temporary directory.
    EXPECT_NE(shown.out.find("<title>Network net.json on stackls.dat</title>"), std::string::npos);
    ASSERT_EQ(runCli({"report", net, data, "-o", dir.file("report.html")}).status, 0);
    std::ifstream file(dir.file("report.html"));
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), shown.out);
    const CliResult over = runCli({"report", net, data, "-o", net});
    EXPECT_EQ(over.status, 2);
    EXPECT_NE(over.err.find("is also an input file"), std::string::npos) << over.err;
}

}  // namespace morvale::test
