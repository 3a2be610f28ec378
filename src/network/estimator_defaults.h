// The settings the Python estimator builds with unless told otherwise, and
// the command line's under --defaults estimator: chosen by 5-fold
// cross-validation against linear models and ensembles (doc/python.md).
// The menus' construction stays the command line's default.
#pragma once

#include <array>
#include <cstdint>

#include "network/criteria.h"

namespace morvale {

struct EstimatorDefaults {
    Criterion criterion;  // k-fold within the fit: the layers are chosen on rows no node was fitted on
    NodeSolver solver;    // sound on rank-deficient and badly scaled training rows
    double ridge;         // a little shrinkage of each node towards its mean
    double clip;          // no node extrapolates far beyond what it saw
    bool shuffle;         // the checking rows do not depend on the file's order
};

inline constexpr EstimatorDefaults estimatorDefaults{Criterion::kfold, NodeSolver::robust, 0.01, 0.1, true};

enum class DefaultsSet : std::uint8_t { menus, estimator };

inline constexpr std::array<NamedChoice<DefaultsSet>, 2> defaultsSetNames{
    {{"menus", DefaultsSet::menus}, {"estimator", DefaultsSet::estimator}}};

}  // namespace morvale
