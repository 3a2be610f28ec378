// Choices the command line and the Python module offer beyond the menus:
// the terms a node has, and the score its layer selects it by. The menus
// build quadratic nodes scored on the checking rows, through the candidate
// kernels; every other choice fits one candidate at a time here, kfold from
// its folds' sums (fold_fits.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dataset/rules.h"
#include "network/fitting.h"
#include "network/layer_columns.h"
#include "network/node.h"

namespace morvale {

// The terms of A + B*u + C*w + D*u*u + E*w*w + F*u*w a node keeps.
enum class NodeForm : std::uint8_t {
    quadratic,  // all six
    linear,     // A + B*u + C*w
    bilinear,   // A + B*u + C*w + F*u*w
};

// Term 1..6 in the order A..F.
bool hasTerm(NodeForm form, int term);

enum class Criterion : std::uint8_t {
    checking,   // the squared error on the checking rows of a fit on the training rows
    symmetric,  // that, plus the error on the training rows of a fit on the checking rows
    press,      // leave-one-out over all rows, from one fit on all of them
    kfold,      // k-fold cross-validation over all rows
};

// A choice as the command line and the Python module spell it.
template <typename Value>
struct NamedChoice {
    std::string_view name;
    Value value;
};

// How a node's normal equations are solved.
enum class NodeSolver : std::uint8_t {
    lu,      // the menus' LU without pivoting, an absolute pivot tolerance
    robust,  // scaled columns, least norm where the rows leave terms free (robust_solve.h)
};

inline constexpr std::array<NamedChoice<NodeForm>, 3> nodeFormNames{
    {{"quadratic", NodeForm::quadratic}, {"linear", NodeForm::linear}, {"bilinear", NodeForm::bilinear}}};
inline constexpr std::array<NamedChoice<Criterion>, 4> criterionNames{{{"checking", Criterion::checking},
                                                                       {"symmetric", Criterion::symmetric},
                                                                       {"press", Criterion::press},
                                                                       {"kfold", Criterion::kfold}}};

inline constexpr std::array<NamedChoice<NodeSolver>, 2> solverNames{
    {{"lu", NodeSolver::lu}, {"robust", NodeSolver::robust}}};

std::string_view criterionName(Criterion criterion);
std::string_view solverName(NodeSolver solver);

struct Selection {
    NodeForm form = NodeForm::quadratic;
    Criterion criterion = Criterion::checking;
    int folds = 5;           // kfold: the number of folds
    std::uint64_t seed = 1;  // kfold: the rows' shuffle
    NodeSolver solver = NodeSolver::lu;
    double ridge = 0.0;  // robust: added to the scaled diagonal of every term but the constant
    // Each node's output kept within the range of its outputs on the rows it
    // was fitted on, widened on both sides by this fraction of that range.
    std::optional<double> clip{};
};

// Whether a build with these choices is the one the menus make.
inline bool isDefaultSelection(const Selection& s) {
    return s.form == NodeForm::quadratic && s.criterion == Criterion::checking && s.solver == NodeSolver::lu &&
           s.ridge == 0.0 && !s.clip;
}

// The normal equations solved as the selection's solver does.
BasisVector solveNode(const Selection& selection, const NormalMatrix& matrix, const BasisVector& rightHandSide);

// kfold with fewer than 2 folds, or more than the observations, is refused.
Refusal foldsRefusal(const Selection& selection, int observations);

// kfold: the fold 0..folds-1 of each row 1..rows ([0] unused), rows shuffled by
// seed and dealt out in turn, so folds differ in size by one at most.
std::vector<int> foldsOf(int rows, int folds, std::uint64_t seed);

struct ScoredFit {
    BasisVector coefficients;  // terms the form lacks are 0
    OutputRange range;         // the clip's bounds, or none
    double score;  // squared error relative to the squared Y it is measured on; unusableError when undefined
};

// The span low..high of a node's outputs on the rows it was fitted on,
// widened by margin of it on both sides; unbounded when that span is not finite.
OutputRange clipRange(double low, double high, double margin);

// The candidate on columns p and q of tables.fitTable. Checking and
// symmetric fit the node on the training rows, press and kfold on all rows
// (foldOf from foldsOf for kfold, unused otherwise).
ScoredFit fitAndScore(const Selection& selection, const LayerTables& tables, int p, int q,
                      const std::vector<int>& foldOf);

}  // namespace morvale
