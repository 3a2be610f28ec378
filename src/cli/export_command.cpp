/*
 * Turns a stored network into text as C, Python, a formula or JSON, either node by node or
 * multiplied out into one polynomial, and writes it out. runExport checks the file names, loads
 * the network and has exportedText build the whole text before the output is opened, so a refusal
 * leaves an existing output file as it was.
 */
#include "cli/export_command.h"

#include <sstream>

#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/network_input.h"
#include "export/code_export.h"
#include "export/polynomial_json.h"
#include "netfile/network_json.h"
#include "network/evaluator.h"

namespace morvale {

namespace {

CodeForm codeForm(ExportTo to) {
    switch (to) {
    case ExportTo::c: return CodeForm::c;
    case ExportTo::python: return CodeForm::python;
    // Only formula arrives here: exportedText returns its JSON before it asks for a code form.
    default: return CodeForm::formula;
    }
}

std::string exportedText(const ExportArguments& arguments, const StoredNetwork& stored) {
    const std::int32_t variables = stored.counts.variableCount;
    std::ostringstream text;
    if (!arguments.expand) {
        if (arguments.to == ExportTo::json) {
            writeNetworkJson(text, *stored.root, stored.counts, stored.names, keptStudy(stored));
            return text.str();
        }
        return networkAsCode(*stored.root, variables, codeForm(arguments.to), stored.names);
    }
    // Clipping is not a polynomial operation, so no expansion could give the same outputs as such
    // a network.
    if (hasClippedNode(*stored.root)) {
        throw CommandError{arguments.network, "cannot be multiplied out: its nodes' outputs are clipped"};
    }
    // An empty result does not tell which of the two limits was passed, so the message names both.
    const std::optional<Polynomial> polynomial = expandNetwork(*stored.root);
    if (!polynomial) {
        throw CommandError{arguments.network, "cannot be multiplied out: the polynomial would have more than " +
                                                  std::to_string(maxExpandedTerms) + " terms or take more than " +
                                                  std::to_string(maxTermProducts) + " products of terms"};
    }
    if (arguments.to == ExportTo::json) {
        writePolynomialJson(text, *polynomial, variables, stored.names);
        return text.str();
    }
    return polynomialAsCode(*polynomial, variables, codeForm(arguments.to), stored.names);
}

}  // namespace

void runExport(const ExportArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.network});
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    writeOutputFile(arguments.output, exportedText(arguments, stored), streams.out);
}

}  // namespace morvale
