// morvale export NET --to c|python|formula|json [--expand] [-o FILE]
#include <sstream>

#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/network_input.h"
#include "cli/named_values.h"
#include "cli/subcommands.h"
#include "export/code_export.h"

namespace morvale {

namespace {

enum class ExportTo { c, python, formula, json };

struct ExportArguments {
    std::string network;
    ExportTo to = ExportTo::c;
    bool expand = false;
    std::string output = "-";
};

CodeForm codeForm(ExportTo to) {
    switch (to) {
    case ExportTo::c: return CodeForm::c;
    case ExportTo::python: return CodeForm::python;
    default: return CodeForm::formula;
    }
}

std::string exportedText(const ExportArguments& arguments, const StoredNetwork& stored) {
    const std::int32_t variables = stored.counts.variableCount;
    std::ostringstream text;
    if (!arguments.expand) {
        if (arguments.to == ExportTo::json) {
            writeNetworkJson(text, *stored.root, stored.counts, stored.names);
            return text.str();
        }
        return networkAsCode(*stored.root, variables, codeForm(arguments.to), stored.names);
    }
    const std::optional<Polynomial> polynomial = expandNetwork(*stored.root);
    if (!polynomial) {
        throw CommandError{arguments.network, "cannot be multiplied out: the polynomial would have more than " +
                                                  std::to_string(maxExpandedTerms) + " terms"};
    }
    if (arguments.to == ExportTo::json) {
        writePolynomialJson(text, *polynomial, variables, stored.names);
        return text.str();
    }
    return polynomialAsCode(*polynomial, variables, codeForm(arguments.to), stored.names);
}

}  // namespace

void addExportCommand(CLI::App& app, CommandStreams& streams) {
    auto arguments = std::make_shared<ExportArguments>();
    CLI::App* command = app.add_subcommand("export", "Write the network as stand-alone code, a formula or JSON");
    command->add_option("NET", arguments->network, "Network file (.nwk or JSON)")->required();
    command->add_option("--to", arguments->to, "Form of the output")
        ->required()
        ->transform(namedValues<ExportTo>(
            {{"c", ExportTo::c}, {"python", ExportTo::python}, {"formula", ExportTo::formula}, {"json", ExportTo::json}}));
    command->add_flag("--expand", arguments->expand, "Multiply the network out into one polynomial in the X variables");
    command->add_option("-o,--output", arguments->output, "Output file, - for standard output (the default)")->type_name("FILE");
    command->callback([arguments, &streams] {
        const StoredNetwork stored = loadNetwork(arguments->network, streams.in);
        writeOutputFile(arguments->output, exportedText(*arguments, stored), streams.out);
    });
}

}  // namespace morvale
