/*
 * Settles the form a network is saved in, refuses a destination that cannot take it, then encodes
 * and writes it. The form and the check need only arguments and counts, so they can run before
 * there is a tree to save. Problems are thrown as CommandError, with usageStatus where the options
 * themselves are at fault.
 */
#include "cli/network_output.h"

#include <ostream>

#include "cli/command_error.h"
#include "cli/files.h"

namespace morvale {

namespace {

const char* formName(NetworkForm form) { return form == NetworkForm::json ? "json" : "nwk"; }

}  // namespace

NetworkForm chooseNetworkForm(const std::string& path, std::optional<NetworkForm> format) {
    const std::optional<NetworkForm> named = formNamedBy(path);
    if (format && named && *format != *named) {
        throw CommandError{"--format",
                           std::string(formName(*format)) + ", but the name " + path + " asks for " + formName(*named),
                           usageStatus};
    }
    // Where both are present they agree by now, so the order only decides which absent one is
    // skipped.
    return format.value_or(named.value_or(defaultNetworkForm));
}

void checkNetworkOutput(const std::string& path, NetworkForm form, const NetworkCounts& counts, bool outIsTerminal) {
    // JSON passes unchecked: neither the limits on counts nor the terminal matter to it.
    if (form == NetworkForm::json) return;
    if (!countsFitNetworkFile(counts)) {
        throw CommandError{path, networkFileLimits() + "; this data set has " + std::to_string(counts.variableCount) +
                                     " X variables and " + std::to_string(counts.observationCount) +
                                     " observations: save the network as JSON (-o NAME.json or --format json)"};
    }
    if (path == "-" && outIsTerminal) {
        throw CommandError{"standard output",
                           "is a terminal: a network file is binary; redirect it, or choose --format json",
                           usageStatus};
    }
}

void writeNetworkOutput(const std::string& path, NetworkForm form, const NetworkNode& root, const NetworkCounts& counts,
                        const ColumnNames& names, const Study& study, CommandStreams& streams) {
    const NetworkBytes encoded = encodeNetwork(form, root, counts, names, &study);
    // The encoder reports failure through reason, so this comes before the bytes are used and
    // before the destination is touched.
    if (!encoded.reason.empty()) throw CommandError{path, "cannot be written as a network file: " + encoded.reason};
    writeOutputFile(path, {reinterpret_cast<const char*>(encoded.bytes.data()), encoded.bytes.size()}, streams.out);
    // Warned only after the write has succeeded; unnamed columns with a first split are saved
    // silently.
    if (form == NetworkForm::binary && (!names.empty() || study.rows.split != SplitKind::first)) {
        streams.err << "morvale: " << (path == "-" ? "standard output" : path)
                    << ": a network file keeps no column names and not how its rows were split; save as NAME.json "
                       "to keep them\n";
    }
}

}  // namespace morvale
