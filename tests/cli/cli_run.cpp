/*
 * Puts the program's name before the arguments, points one run of the command line at string
 * streams and collects its status and both outputs.
 */
#include "cli/cli_run.h"

#include <sstream>

#include "cli/command_line.h"

namespace morvale::test {

CliResult runCli(const std::vector<std::string>& arguments, const std::string& input) {
    std::vector<const char*> argv{"morvale"};
    // These pointers borrow the caller's strings, which outlive the run.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runCommandLine(static_cast<int>(argv.size()), argv.data(), {in, out, err, false});
    return {status, out.str(), err.str()};
}

std::string fixture(const std::string& name) { return std::string(MORVALE_SOURCE_DIR) + "/tests/fixtures/" + name; }

}  // namespace morvale::test
