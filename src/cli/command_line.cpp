#include "cli/command_line.h"

#include <algorithm>
#include <exception>
#include <new>
#include <ostream>

#include "cli/command_error.h"
#include "cli/subcommands.h"

namespace morvale {

int runCommandLine(int argc, const char* const argv[], CommandStreams streams) {
    CLI::App app("Builds predictive models from a table of numbers: a layered network of two-input quadratic "
                 "nodes fitted by least squares.\nWithout arguments, morvale is the interactive program.",
                 "morvale");
    app.set_version_flag("--version", "morvale " MORVALE_VERSION);
    app.require_subcommand(1, 1);
    app.fallthrough(false);
    addBuildCommand(app, streams);
    addCompareCommand(app, streams);
    addPredictCommand(app, streams);
    addFunctionsCommand(app, streams);
    addExportCommand(app, streams);
    addPictureCommands(app, streams);
    try {
        const auto commands = app.get_subcommands({});
        if (argc > 1 && argv[1][0] != '-' &&
            std::none_of(commands.begin(), commands.end(), [&](const CLI::App* c) { return c->check_name(argv[1]); })) {
            throw CommandError{argv[1], "no such command", usageStatus};
        }
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help, --version
        return app.exit(done, streams.out, streams.err);
    } catch (const CLI::ParseError& error) {
        streams.err << "morvale: " << error.what() << "\nTry 'morvale --help' for more information.\n";
        return usageStatus;
    } catch (const CommandError& error) {
        streams.out.flush();
        streams.err << "morvale: " << (error.subject.empty() ? "" : error.subject + ": ") << error.reason << "\n";
        if (error.status == usageStatus) streams.err << "Try 'morvale --help' for more information.\n";
        return error.status;
    } catch (const std::bad_alloc&) {  // data larger than the memory
        streams.out.flush();
        streams.err << "morvale: out of memory\n";
        return 1;
    } catch (const std::exception& error) {  // e.g. no threads to be had
        streams.out.flush();
        streams.err << "morvale: " << error.what() << "\n";
        return 1;
    }
    streams.out.flush();
    if (!streams.out) {
        streams.err << "morvale: standard output: cannot write\n";
        return 1;
    }
    return 0;
}

}  // namespace morvale
