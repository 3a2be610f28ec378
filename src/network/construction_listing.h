// The lines a construction writes to its listing, for every destination that
// echoes them: the output file and printer of the menus, the command line's
// listing file.
#pragma once

#include <string>

#include "network/construction.h"

namespace morvale {

// The output file has an empty line after it; the printer has not.
std::string constructionStartText(bool toFile);
std::string candidateText(const ConstructionState& state, int p, int q, const CandidateMade& made);
// The layer summary and the size of the next layer.
std::string layerText(const ConstructionState& state);
std::string resultLine(int layerCount);  // without a line end, as the screen shows it
std::string resultText(int layerCount);
// After the result line when the network has no root: nothing can use it.
std::string noUsableNodeLine();

}  // namespace morvale
