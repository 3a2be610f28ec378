// Choices a request holds that change nothing of its build: a seed without
// a shuffle or folds to shuffle, folds without k-fold cross-validation.
#pragma once

#include <string>
#include <vector>

#include "request/build_request.h"

namespace morvale {

// A sentence for each, naming the options in the front end's spelling.
std::vector<std::string> ineffectiveChoices(const BuildRequest& request, Spelling spelling);

}  // namespace morvale
