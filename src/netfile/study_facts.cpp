/*
 * Turns a stored network's counts, root level and names into an ordered list of labelled texts,
 * leaving the names out when the network has none.
 */
#include "netfile/study_facts.h"

namespace morvale {

std::vector<StudyFact> studyFacts(const StoredNetwork& network) {
    const NetworkCounts& counts = network.counts;
    // Checking rows are derived, not stored: 40 observations with 30 training rows give 10.
    std::vector<StudyFact> facts{
        {"X variables", std::to_string(counts.variableCount)},
        {"observations", std::to_string(counts.observationCount)},
        {"training rows", std::to_string(counts.trainingCount)},
        {"checking rows", std::to_string(counts.observationCount - counts.trainingCount)},
        {"layers", std::to_string(network.root->level)},
    };
    if (!network.names.empty()) {
        std::string inputs;
        for (const std::string& name : network.names.x) inputs += (inputs.empty() ? "" : ", ") + name;
        facts.push_back({"output", network.names.y});
        facts.push_back({"inputs", inputs});
    }
    return facts;
}

}  // namespace morvale
