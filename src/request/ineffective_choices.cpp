/*
 * Lists, as sentences for the user, options changed from their defaults that the rest of the
 * request leaves without effect; the request itself stays unchanged.
 */
#include "request/ineffective_choices.h"

namespace morvale {

std::vector<std::string> ineffectiveChoices(const BuildRequest& request, Spelling spelling) {
    const auto label = [spelling](const OptionSpec& option) { return optionLabel(option, spelling); };
    const BuildRequest defaults;
    const bool kfold = request.criterion == Criterion::kfold;
    std::vector<std::string> sentences;
    // Either use of the seed, shuffle or kfold, is enough to keep this quiet. A seed given as 1
    // equals the default and goes unreported.
    if (request.seed != defaults.seed && !request.shuffle && !kfold) {
        sentences.push_back(label(buildOption("seed")) + " has no effect without " + label(buildOption("shuffle")) +
                            " or " + label(buildOption("criterion")) + " kfold");
    }
    if (request.folds != defaults.folds && !kfold) {
        sentences.push_back(label(buildOption("folds")) + " has no effect without " + label(buildOption("criterion")) +
                            " kfold");
    }
    // Compared with the request's own set, since the estimator's brings a linear blend nobody
    // asked for.
    if (request.algorithm == Algorithm::subsets && request.blend != requestOfDefaults(request.defaults).blend) {
        sentences.push_back(label(buildOption("blend")) + " has no effect with " + label(buildOption("algorithm")) +
                            " subsets");
    }
    return sentences;
}

}  // namespace morvale
