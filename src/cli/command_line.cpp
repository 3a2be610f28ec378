// The one file that knows the option parser: each subcommand's options bound
// to its argument struct, and its run function called with them.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/transfer_listing.h"
#include "cli/build_command.h"
#include "cli/command_error.h"
#include "cli/compare_command.h"
#include "cli/export_command.h"
#include "cli/files.h"
#include "cli/functions_command.h"
#include "cli/picture_commands.h"
#include "cli/predict_command.h"
#include "cli/report_command.h"
#include "cli/summary_command.h"
#include "dataset/lags.h"
#include "request/build_options.h"

namespace morvale {

namespace {

// The two literals are joined at compile time, so MORVALE_VERSION must expand to a string literal.
constexpr const char* versionText = "morvale " MORVALE_VERSION;

// An option that takes one of a few names: the value it names, and a refusal
// that lists the names in the order given.
template <typename Value>
CLI::Validator namedValues(std::vector<NamedChoice<Value>> names) {
    // Made once and used twice: in the refusal, and as the validator's description for the help.
    std::string list;
    for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    // An empty return accepts the value. The validator also rewrites the text, so it must be
    // attached with transform; check would test a copy and discard the change, leaving a name that
    // cannot be converted to the enum.
    return CLI::Validator(
        [names, list](std::string& text) -> std::string {
            for (const auto& [name, value] : names) {
                if (text == name) {
                    // The parser converts an enum from its number, so the name is replaced by the
                    // number of its value. Names must match exactly, and a number typed by the
                    // user is refused unless it is itself in the list.
                    text = std::to_string(static_cast<int>(value));
                    return "";
                }
            }
            return "\"" + text + "\" is not one of " + list;
        },
        list);
}

template <typename Value, std::size_t count>
CLI::Validator namedValues(const std::array<NamedChoice<Value>, count>& names) {
    // The array is copied into a vector for the overload above, so both kinds of list give the
    // same refusals and help.
    return namedValues<Value>({names.begin(), names.end()});
}

// A subcommand whose arguments live as long as the parser and whose action runs them.
template <typename Arguments>
std::pair<CLI::App*, Arguments*> addCommand(CLI::App& app, const char* name, const char* description,
                                            CommandStreams& streams, void (*run)(const Arguments&, CommandStreams&)) {
    // The callback holds a share of the arguments, so they live as long as the subcommand. The
    // plain pointer returned is for binding options and is good for the same time.
    auto arguments = std::make_shared<Arguments>();
    CLI::App* command = app.add_subcommand(name, description);
    command->set_version_flag("--version", versionText);
    // The parser calls this during parse, once the options have been read, so whatever run throws
    // leaves through app.parse into the handlers of runCommandLine. streams is held by reference
    // and must outlive the app.
    command->callback([arguments, run, &streams] { run(*arguments, streams); });
    return {command, arguments.get()};
}

void addOutputOption(CLI::App& command, std::string& output) {
    command.add_option("-o,--output", output, "Output file, - for standard output (the default)")->type_name("FILE");
}

void addPictureOptions(CLI::App& command, std::string& output, PictureLabels& labels) {
    command
        .add_option("-o,--output", output,
                    "PNG file to write, - for standard output; without it the picture is shown on the terminal "
                    "until a key (a PNG file on standard output when that is no terminal)")
        ->type_name("FILE");
    // Without the option the parser leaves labels alone, so the default is the one the argument
    // struct starts with. The same holds for the other options bound to a variable.
    command
        .add_option("--labels", labels,
                    "numbers (the default) labels Y and the X variables as the menus do, names by the names the "
                    "network keeps where it has them")
        ->transform(namedValues(pictureLabelNames));
}

void addTableFormatOption(CLI::App& command, TableFormat& format, bool offersJson = false) {
    // json joins the list only where a command offers it. For predict, which does not, "--format
    // json" is refused with: "json" is not one of text, csv.
    std::vector<NamedChoice<TableFormat>> forms{{"text", TableFormat::text}, {"csv", TableFormat::csv}};
    if (offersJson) forms.push_back({"json", TableFormat::json});
    command.add_option("--format", format, "Form of the output (text by default)")
        ->transform(namedValues<TableFormat>(forms));
}

CLI::Validator summaryFormats() {
    return namedValues<SummaryFormat>({{"text", SummaryFormat::text}, {"json", SummaryFormat::json}});
}

void addNetworkArgument(CLI::App& command, std::string& network) {
    command.add_option("NET", network, "Network file (.nwk or JSON)")->required();
}

void addDataOptions(CLI::App& command, DataArguments& arguments) {
    command
        .add_option("--rows", arguments.rows,
                    "Lines taken as observations (in CSV, records after the header): all (the default) or "
                    "FIRST:LAST")
        ->type_name("A:B");
    command
        .add_option("--columns", arguments.columns,
                    "Positions of the X values in a line: all (the default, all but the Y) or FIRST:LAST")
        ->type_name("A:B");
    command
        .add_option("--y", arguments.y,
                    "Position of the Y value in a line (1, the default); in CSV, or its column's name")
        ->type_name("COLUMN");
    command
        .add_option("--x", arguments.x,
                    "CSV: the X columns, by name or position, separated by commas; ranges FIRST:LAST of either")
        ->type_name("LIST");
    // IsMember is used with check, so the variable receives the word itself and not a character.
    command
        .add_option("--delimiter", arguments.delimiter,
                    "Read the file as CSV with this delimiter: comma, semicolon, tab (by default CSV for a .csv "
                    "name, TSV for .tsv)")
        ->check(CLI::IsMember({"comma", "semicolon", "tab"}))
        ->type_name("D");
    command.add_flag("--no-header", arguments.noHeader, "CSV: the first record is data, not the columns' names");
    command.add_flag("--drop-incomplete", arguments.dropIncomplete,
                     "CSV: skip a record with a chosen cell empty or not a number, and say how many were skipped");
    command.add_flag("--strict", arguments.strict,
                     "Refuse lines read otherwise than they look: joined, short or long (else warnings)");
}

// Shared by the commands that need both a network and data. DATA is required here; predict, where
// it may be left out, binds its arguments one by one instead.
void addNetworkDataArguments(CLI::App& command, NetworkDataArguments& arguments) {
    addNetworkArgument(command, arguments.network);
    command.add_option("DATA", arguments.data, "Data file, - for standard input")->required();
    addDataOptions(command, arguments.selection);
    command
        .add_option("--training", arguments.training,
                    "Observations in the training set (by default as when the network was built)")
        ->type_name("N");
}

// The build's options, each as the model declares it and refused as it refuses.
void addRequestOptions(CLI::App& command, BuildRequest& request) {
    // The callbacks run later, during parse, and refer to the table's element and the request, so
    // both must still exist then. label is local to one turn of the loop and is therefore captured
    // by value.
    for (const OptionSpec& option : buildOptions) {
        const std::string label = optionLabel(option, Spelling::commandLine);
        const std::string help = helpText(option, Spelling::commandLine);
        // A flag has no value to type. Its callback runs only when it is given, so the request
        // otherwise keeps its own setting.
        if (std::holds_alternative<Flag>(option.values)) {
            command.add_flag_callback(
                label, [&request, &option] { setFlag(request, option, true); }, help);
            continue;
        }
        command
            .add_option_function<std::string>(
                label,
                [&request, &option, label](const std::string& text) {
                    // setTyped judges the text, and its reason is passed on under the option's
                    // name. A CommandError is not one of the parser's own errors, so it passes
                    // through parse to the handler that prints subject and reason, with status 2.
                    if (const Refusal refusal = setTyped(request, option, text)) {
                        throw CommandError{label, *refusal, usageStatus};
                    }
                },
                help)
            ->type_name(std::string(option.valueName));
    }
}

// The choices of rows only the command line has, in a group of their own in --help.
void addModelOptions(CLI::App& command, ModelArguments& model) {
    const char* group = "Rows from files and series";
    command.add_option("--check", model.check, "The checking rows from this file; the data's rows all train")
        ->type_name("FILE")
        ->group(group);
    command.add_option("--test", model.test, "Rows of this file are kept from the build and measured apart")
        ->type_name("FILE")
        ->group(group);
    // The range starts at 1: no lags at all is said by leaving the option out, whereas --lag may
    // give a single column 0.
    command
        .add_option("--lags", model.lags,
                    "The rows are a series: Y and each X at the K times before become the X variables")
        ->check(CLI::Range(1, 1000))
        ->type_name("K")
        ->group(group);
    // Each --lag takes exactly one value. An option that collects several would otherwise also
    // swallow the words after it, so that in "build --lag y=3 data.csv -o net.nwk" the data file
    // would be taken for a second lag.
    command
        .add_option("--lag", model.columnLags,
                    "A column's own number of past values, 0 to 1000, over --lags: y (or the Y's name), or an X "
                    "by its name or as X1, X2 ...; may be given again")
        ->type_name("COLUMN=K")
        ->allow_extra_args(false)
        ->group(group);
}

void addBuildCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] =
        addCommand(app, "build", "Read a data file, build a network and save it", streams, runBuild);
    command->add_option("DATA", arguments->data, "Data file, - for standard input")->required();
    // Required, unlike the output of the other commands, which have a default: a network goes to
    // standard output only when - is given.
    command
        ->add_option("-o,--output", arguments->network,
                     "Network file to write, - for standard output: NET.json in JSON, else a .nwk file")
        ->type_name("NET")
        ->required();
    // The target is an optional that stays empty when the option is absent, so that runBuild can
    // tell "not said" from a form that was asked for.
    command
        ->add_option("--format", arguments->format,
                     "Form of the network where the name does not say: nwk (by default) or json")
        ->transform(namedValues<NetworkForm>({{"nwk", NetworkForm::binary}, {"json", NetworkForm::json}}));
    addDataOptions(*command, arguments->selection);
    addRequestOptions(*command, arguments->request);
    command->add_option("--listing", arguments->listing, "Write the construction listing to this file")
        ->type_name("FILE");
    command->add_flag("-q,--quiet", arguments->quiet,
                      "No summary of the layers and the fit (on standard output, or standard error with -o -)");
    command
        ->add_option("--summary-format", arguments->summaryFormat,
                     "Form of the summary: text (by default), or json: one object of the layers and the fit")
        ->transform(summaryFormats());
    command->add_flag("--time", arguments->time, "The build time and the time per layer on standard error");
    addModelOptions(*command, arguments->model);
}

void addCompareCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] =
        addCommand(app, "compare", "Actual against computed outputs, observation by observation", streams, runCompare);
    addNetworkDataArguments(*command, arguments->input);
    command->add_option("--set", arguments->set, "Observations: all (the default), training, checking or FIRST:LAST")
        ->type_name("SET");
    // true adds json to the forms.
    addTableFormatOption(*command, arguments->format, true);
    addOutputOption(*command, arguments->output);
}

void addSummaryCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] =
        addCommand(app, "summary",
                   "RMSE, MAE, R^2 and the relative error on the training and checking rows; the inputs used and their "
                   "importance",
                   streams, runSummary);
    addNetworkDataArguments(*command, arguments->input);
    command->add_option("--format", arguments->format, "Form of the output (text by default)")
        ->transform(summaryFormats());
    addOutputOption(*command, arguments->output);
}

void addReportCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] = addCommand(
        app, "report",
        "One self-contained HTML page: the study, the fit per set, the chart, the scatter, the drawing, the inputs "
        "and the formula",
        streams, runReport);
    addNetworkDataArguments(*command, arguments->input);
    addOutputOption(*command, arguments->output);
}

void addPredictCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] =
        addCommand(app, "predict", "Compute the network's output for each row of X values", streams, runPredict);
    addNetworkArgument(*command, arguments->network);
    // Not marked as required, so that the command can read standard input when no file is named.
    command->add_option("DATA", arguments->data, "Data file, - for standard input (the default)");
    addDataOptions(*command, arguments->selection);
    command->add_flag("--x-only", arguments->xOnly, "The lines hold X values only, no Y");
    // Bound here and not in addDataOptions, because only this command offers it, although the
    // value is kept with the other choices of data.
    command->add_option("--id", arguments->selection.id, "CSV: a column carried beside each row's output")
        ->type_name("COLUMN");
    // excludes looks its partner up by name among the options already added and throws if it is
    // not there, so --x-only has to be declared above. The exclusion works in both directions.
    command
        ->add_option("--horizon", arguments->horizon,
                     "DATA is a series of Y, the network built on it with --lags: forecast H steps past its end, "
                     "each from the values before it")
        ->check(CLI::Range(1, mostHorizon))
        ->type_name("H")
        ->excludes("--x-only");
    // The pointer is kept because the next two options are tied to this one. --horizon must
    // already exist when it is excluded by name.
    auto* interval =
        command
            ->add_option("--interval", arguments->interval,
                         "Add bounds that fresh rows fall within at this level (0.9: 90 %), from the errors on the "
                         "checking rows of --calibration")
            ->type_name("LEVEL")
            ->excludes("--horizon");
    command
        ->add_option("--calibration", arguments->calibration,
                     "With --interval: the data file the network was built on; its rows after the network's training "
                     "set give the errors")
        ->type_name("FILE")
        ->needs(interval);
    // needs works in one direction only. --calibration already needs --interval; this adds the
    // reverse, and can be said only now that --calibration has been declared. Either one alone is
    // refused.
    interval->needs("--calibration");
    addTableFormatOption(*command, arguments->format);
    addOutputOption(*command, arguments->output);
}

void addFunctionsCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] = addCommand(
        app, "functions", "The polynomial of every node, as the transfer-function listing", streams, runFunctions);
    addNetworkArgument(*command, arguments->network);
    addOutputOption(*command, arguments->output);
    // The limit in the help is made from the constant, so the text follows when the constant is
    // changed.
    command->add_flag("--per-path", arguments->perPath,
                      "List a node under every path to it with the path's node numbers, as the menus do (refused "
                      "beyond " +
                          std::to_string(maxPathListingLines) + " lines)");
}

void addExportCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] =
        addCommand(app, "export", "Write the network as stand-alone code, a formula or JSON", streams, runExport);
    addNetworkArgument(*command, arguments->network);
    // Required, as there is no form to fall back on.
    command->add_option("--to", arguments->to, "Form of the output")
        ->required()
        ->transform(namedValues<ExportTo>({{"c", ExportTo::c},
                                           {"python", ExportTo::python},
                                           {"formula", ExportTo::formula},
                                           {"json", ExportTo::json}}));
    command->add_flag("--expand", arguments->expand, "Multiply the network out into one polynomial in the X variables");
    addOutputOption(*command, arguments->output);
}

void addChartCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] =
        addCommand(app, "chart", "Picture of actual and computed outputs (terminal or PNG)", streams, runChart);
    addNetworkDataArguments(*command, arguments->input);
    addPictureOptions(*command, arguments->output, arguments->labels);
    command
        ->add_option("--kind", arguments->kind,
                     "series (the default): both over the observations, as the menus draw them; scatter: actual "
                     "against computed with the line of equality; residuals: actual minus computed against "
                     "computed")
        ->transform(namedValues(chartKindNames));
    // The upper limit is the constant that predict uses too, so a forecast that can be computed
    // there can also be asked for here.
    command
        ->add_option("--horizon", arguments->horizon,
                     "DATA is a series of Y, the network built on it with --lags: the series and its forecast H "
                     "steps past its end, as predict --horizon computes it")
        ->check(CLI::Range(1, mostHorizon))
        ->type_name("H");
}

void addDrawCommand(CLI::App& app, CommandStreams& streams) {
    auto [command, arguments] =
        addCommand(app, "draw", "Picture of the network's structure (terminal or PNG)", streams, runDraw);
    addNetworkArgument(*command, arguments->network);
    addPictureOptions(*command, arguments->output, arguments->labels);
}

// Ties a command's name to the function that binds its options. name must equal the name that
// function gives to addCommand, because a command line is matched against this table first and by
// the parser afterwards.
struct CommandBinding {
    std::string_view name;
    void (*add)(CLI::App&, CommandStreams&);
};

// In the order the help lists them.
constexpr CommandBinding commandBindings[] = {
    {"build", addBuildCommand},   {"compare", addCompareCommand}, {"summary", addSummaryCommand},
    {"report", addReportCommand}, {"predict", addPredictCommand}, {"functions", addFunctionsCommand},
    {"export", addExportCommand}, {"chart", addChartCommand},     {"draw", addDrawCommand},
};

// The pointer leads into the table itself, which lets the caller compare entries by address. The
// match is exact: "pred" finds nothing.
const CommandBinding* bindingNamed(std::string_view name) {
    const auto found = std::ranges::find(commandBindings, name, &CommandBinding::name);
    return found == std::end(commandBindings) ? nullptr : &*found;
}

}  // namespace

// Returns the exit status: 0 when the command did its work, 1 when it failed, and 2 when the
// command line is at fault. Errors thrown by the commands as standard exceptions or CommandError
// end here as one message on standard error.
int runCommandLine(int argc, const char* const argv[], CommandStreams streams) {
    // Asked before anything else is set up, the version costs no more than the process.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        streams.out << versionText << "\n" << std::flush;
        // The flush comes first, so a write that fails shows in the stream's state and gives
        // status 1.
        return streams.out ? 0 : 1;
    }
    CLI::App app(
        "Builds predictive models from a table of numbers: a layered network of two-input quadratic "
        "nodes fitted by least squares.\nWithout arguments, morvale is the interactive program.",
        "morvale");
    app.set_version_flag("--version", versionText);
    // Exactly one subcommand is needed, so naming none is a parse error and ends with status 2.
    app.require_subcommand(1, 1);
    app.fallthrough(false);
    // Only the command named is bound: binding every command's options costs
    // more than a small build. The help of the program lists them all.
    const CommandBinding* named = argc > 1 ? bindingNamed(argv[1]) : nullptr;
    for (const CommandBinding& binding : commandBindings) {
        // "morvale draw net.nwk" binds draw alone. "morvale --help", or a first word that is no
        // command, leaves named null and binds them all.
        if (!named || &binding == named) binding.add(app, streams);
    }
    try {
        // The parser answers --version as soon as it meets it, before it looks at the rest.
        if (argc > 2 && std::string_view(argv[1]) == "--version") {
            throw CommandError{"--version", std::string("takes no arguments: ") + argv[2], usageStatus};
        }
        // A first word with a leading dash is left to the parser, which knows the program's own
        // options. An empty word has no dash, so it is refused here too, and with an empty subject
        // the message is the reason alone.
        if (argc > 1 && argv[1][0] != '-' && !named) throw CommandError{argv[1], "no such command", usageStatus};
        // This both reads the options and runs the command, which is why the handlers below deal
        // with errors of either kind.
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help, --version
        // CLI::Success is derived from CLI::ParseError, so this handler must stay ahead of the
        // next one; otherwise a request for help would be reported as an error. exit prints the
        // help or the version and returns the status.
        return app.exit(done, streams.out, streams.err);
    } catch (const CLI::ParseError& error) {
        streams.err << "morvale: " << error.what() << "\nTry 'morvale --help' for more information.\n";
        // The parser has exit codes of its own for its errors; they are all turned into the one
        // usage status.
        return usageStatus;
    } catch (const CommandError& error) {
        // What the command had already written goes out first, so that the message follows it when
        // both streams end at the same terminal or file.
        streams.out.flush();
        streams.err << "morvale: " << (error.subject.empty() ? "" : error.subject + ": ") << error.reason << "\n";
        // The pointer to the help is given only where a different command line would cure the
        // error.
        if (error.status == usageStatus) streams.err << "Try 'morvale --help' for more information.\n";
        return error.status;
    } catch (const std::bad_alloc&) {  // data larger than the memory
        // bad_alloc is a std::exception as well, so it has to be caught before the general handler
        // to get its own wording.
        streams.out.flush();
        streams.err << "morvale: out of memory\n";
        return 1;
    } catch (const std::exception& error) {  // e.g. no threads to be had
        streams.out.flush();
        streams.err << "morvale: " << error.what() << "\n";
        return 1;
    }
    // Cleared so that an error number left by an earlier call cannot pass for the reason why this
    // flush failed.
    errno = 0;
    streams.out.flush();
    // Output is buffered, so a full disk may show only at this flush. The state also keeps
    // failures of earlier writes, and without this test a command whose output was lost would end
    // with status 0.
    if (!streams.out) {
        streams.err << "morvale: standard output: " << writeFailure() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace morvale
