// Runs the command line in this process, with standard input, output and
// error as strings.
#pragma once

#include <string>
#include <vector>

namespace morvale::test {

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

CliResult runCli(const std::vector<std::string>& arguments, const std::string& input = "");

std::string fixture(const std::string& name);  // a path under tests/fixtures

// The fit table of summary's text, without the inputs listed after it.
inline std::string fitTableOf(const std::string& summaryText) {
    return summaryText.substr(0, summaryText.find("\n\ninput ") + 1);
}

// What follows a usage error on standard error.
inline const std::string usageHint = "Try 'morvale --help' for more information.\n";

}  // namespace morvale::test
