/*
 * Finds the linear model with the lowest error among all subsets of at most a given number of X
 * variables, and turns it into a network. searchSubsets checks the request, lets Search rank the
 * subsets from swept sums and keep the best of each size, then refits those few with GrowingFactor
 * and recomputes their errors before choosing between sizes. linearNetwork builds the chosen model
 * as a tree of nodes in a pool, and bestModelNetwork wraps that tree as a construction result.
 * Variables are 0-based within the search and 1-based in a LinearModel.
 */
#include "network/subset_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "network/file_reals.h"
#include "network/fitting.h"
#include "network/subset_factor.h"
#include "network/subset_sweeps.h"

namespace morvale {

namespace {

// Depth-first over the subsets in ascending order of their variables: a
// child adds one variable above the last, scored from its parent's swept sums.
class Search {
public:
    Search(const DataTable& data, const SubsetSums& sums, int largestSubset)
        : sums_(sums),
          swept_(data, sums, largestSubset),
          variables_(data.variableCount),
          largest_(largestSubset),
          chosen_(static_cast<std::size_t>(largestSubset)),
          best_(static_cast<std::size_t>(largestSubset)) {}

    void run() { extend(0, 0); }

    // The best subset of one size so far; variables and error mean nothing until found is true.
    struct Found {
        std::vector<int> variables;  // 0-based
        double error = 0;
        bool found = false;
    };
    const std::vector<Found>& best() const { return best_; }
    std::uint64_t fitted() const { return fitted_; }

private:
    // On entry chosen_[0..depth-1] holds the parent subset, and from is one above its last
    // variable, so each subset is reached once. With 3 variables and a largest size of 2 the order
    // is {0}, {0,1}, {0,2}, {1}, {1,2}, {2}.
    void extend(int depth, int from) {
        for (int j = from; j < variables_; ++j) {
            if (!swept_.usable(depth, j)) continue;  // singular with everything that contains it
            chosen_[static_cast<std::size_t>(depth)] = j;
            score(depth + 1, swept_.squaredError(depth, j));
            // Sweeping is left until after the score, which needs only the parent's sums, and is
            // skipped where no child could follow: at the largest size or after the last variable.
            if (depth + 1 < largest_ && j + 1 < variables_) {
                swept_.sweep(depth, j);
                extend(depth + 1, j + 1);
            }
        }
    }

    void score(int size, double squaredError) {
        // Counted before the finite test, so the total includes models whose error is then
        // rejected.
        ++fitted_;
        const double error = squaredError / sums_.squaredOutput;
        if (!std::isfinite(error)) return;  // a row of leverage 1 leaves no leave-one-out residual
        Found& best = best_[static_cast<std::size_t>(size - 1)];
        // A tie keeps the earlier subset, which makes the result depend only on the fixed order of
        // the search.
        if (best.found && !(error < best.error)) return;
        best.found = true;
        best.error = error;
        best.variables.assign(chosen_.begin(), chosen_.begin() + size);
    }

    const SubsetSums& sums_;
    SweptSums swept_;
    int variables_, largest_;
    std::vector<int> chosen_;
    std::vector<Found> best_;
    std::uint64_t fitted_ = 0;
};

// The least-squares model of the variables (0-based) on the rows of fit, in
// the data's units; none when they are collinear there.
std::optional<LinearModel> fittedModel(const SubsetSums& sums, const FitSums& fit, const std::vector<int>& variables) {
    const int size = static_cast<int>(variables.size());
    GrowingFactor factor(fit, size);
    for (int k = 0; k < size; ++k) {
        // The whole list can be passed each time, since add reads only the first k entries of it.
        if (!factor.add(k, variables[static_cast<std::size_t>(k)], variables.data())) return std::nullopt;
    }
    std::vector<double> beta(variables.size());
    factor.solve(size, beta.data());
    const StandardUnits& units = sums.units;
    LinearModel model;
    // Undoes the centring and scaling. With yMean 50, yCentre 1 and one variable of beta 6, scale
    // 2, mean 10 and centre 0.5, the coefficient is 6 / 2 = 3 and the intercept is 51 - 3 * (10 +
    // 2 * 0.5) = 18.
    model.intercept = units.yMean + fit.yCentre;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const auto j = static_cast<std::size_t>(variables[i]);
        const double coefficient = beta[i] / units.scale[j];
        model.variables.push_back(variables[i] + 1);
        model.coefficients.push_back(coefficient);
        model.intercept -= coefficient * (units.mean[j] + units.scale[j] * fit.centre[j]);
    }
    return model;
}

// The criterion summed over the rows from the models' coefficients, free of
// the cancellation in the sums the search ranks by. Press is such a pass already.
double exactError(const DataTable& data, const SubsetSums& sums, const Search::Found& found) {
    if (sums.scoredParts.empty()) return found.error;
    double squaredError = 0;
    for (std::size_t s = 0; s < sums.scoredParts.size(); ++s) {
        // fits runs parallel to scoredParts: the model from fits[s] is tested on the rows of part
        // s alone. If the variables are collinear in any one of these fits, the whole subset gets
        // unusableError.
        const std::optional<LinearModel> model = fittedModel(sums, sums.fits[s], found.variables);
        if (!model) return unusableError;
        for (int r = 1; r <= data.observationCount; ++r) {
            if (sums.partOf[static_cast<std::size_t>(r)] != sums.scoredParts[s]) continue;
            const double difference = data.y[r] - evaluateLinearModel(*model, data.x[r]);
            squaredError += difference * difference;
        }
    }
    return relativeError(squaredError, sums.squaredOutput);
}

}  // namespace

double evaluateLinearModel(const LinearModel& model, std::span<const double> row) {
    double sum = model.intercept;
    for (std::size_t i = 0; i < model.variables.size(); ++i) {
        // Variable numbers index the row directly, so its element 0 is not read.
        sum += model.coefficients[i] * row[static_cast<std::size_t>(model.variables[i])];
    }
    return sum;
}

std::uint64_t subsetCount(int variableCount, int largestSubset) {
    std::uint64_t count = 0, choose = 1;  // choose = C(variableCount, k)
    for (int k = 1; k <= std::min(largestSubset, variableCount); ++k) {
        // Multiplying first keeps the division exact. For 5 variables and size 2, choose goes 1,
        // 5, then 5 * 4 / 2 = 10, and the count is 15.
        choose = choose * static_cast<std::uint64_t>(variableCount - k + 1) / static_cast<std::uint64_t>(k);
        count += choose;
        // Stops choose from growing further; the value returned is then only known to be over the
        // limit, not the full count.
        if (count > subsetSearchMostModels) return count;
    }
    return count;
}

SubsetSearch searchSubsets(const DataTable& data, int largestSubset, const Selection& selection) {
    // Cut to the number of variables first, so a table without X variables is refused by the next
    // test.
    largestSubset = std::min(largestSubset, data.variableCount);
    if (largestSubset < 1) throw std::invalid_argument("no X variables to choose from");
    if (subsetCount(data.variableCount, largestSubset) > subsetSearchMostModels) {
        throw std::invalid_argument("the subsets of at most " + std::to_string(largestSubset) + " of " +
                                    std::to_string(data.variableCount) + " X variables are more than the " +
                                    std::to_string(subsetSearchMostModels) +
                                    " (every subset of 24) a search tries: choose a smaller size");
    }
    const bool scoresChecking =
        selection.criterion == Criterion::checking || selection.criterion == Criterion::symmetric;
    if (scoresChecking && (data.trainingCount < 1 || data.trainingCount >= data.observationCount)) {
        throw std::invalid_argument("the search needs training and checking rows");
    }
    const SubsetSums sums = subsetSums(data, selection);
    // This sum divides every error, so at 0 no subset could be ranked.
    if (sums.squaredOutput == 0) {
        throw std::invalid_argument(selection.criterion == Criterion::checking ? "every Y of the checking rows is 0"
                                                                               : "every Y is 0");
    }
    Search search(data, sums, largestSubset);
    search.run();

    SubsetSearch result;
    result.modelsFitted = search.fitted();
    for (const Search::Found& found : search.best()) {
        // Stopping at the first size without a model keeps bestOfSize[i] the model of i + 1
        // variables; skipping it would shift the larger ones.
        if (!found.found) break;
        // The returned coefficients come from the fit sums.model, while the error may come from
        // the separate fits in sums.fits.
        std::optional<LinearModel> model = fittedModel(sums, sums.model, found.variables);
        if (!model) break;
        model->error = exactError(data, sums, found);
        result.bestOfSize.push_back(*model);
        // Sizes are compared by the recomputed error, and a tie keeps the smaller subset.
        if (result.best.variables.empty() || model->error < result.best.error) result.best = *model;
    }
    return result;
}

const NetworkNode* linearNetwork(const LinearModel& model, int variableCount, NodePool& pool) {
    const std::size_t terms = model.variables.size();
    if (terms == 0 || variableCount < 2) throw std::invalid_argument("a linear model of no variable");
    std::vector<const NetworkNode*> level;
    for (std::size_t i = 0; i < terms; i += 2) {
        int left = model.variables[i], right = 0;
        double leftCoefficient = model.coefficients[i], rightCoefficient = 0;
        if (i + 1 < terms) {
            right = model.variables[i + 1];
            rightCoefficient = model.coefficients[i + 1];
        } else {
            // A node needs two variables, so a last one without a partner is joined by variable 1,
            // or by 2 if it is itself 1, at coefficient 0. This is why variableCount must be at
            // least 2.
            right = left == 1 ? 2 : 1;
        }
        // The coefficients swap along with the variables: a lone variable 3 becomes left 1 with
        // coefficient 0 and right 3 with its own.
        if (right < left) std::swap(left, right), std::swap(leftCoefficient, rightCoefficient);
        NetworkNode node;
        // The intercept goes into the first node alone, so that it enters the total once.
        node.a = i == 0 ? model.intercept : 0.0;
        node.b = leftCoefficient;
        node.c = rightCoefficient;
        node.leftVariable = left;
        node.rightVariable = right;
        level.push_back(pool.create(node));
    }
    // Joins the nodes in pairs until one is left: 5 variables give 3 nodes, then 2, then 1, and
    // the root has level 3.
    for (std::int16_t height = 2; level.size() > 1; ++height) {
        std::vector<const NetworkNode*> above;
        for (std::size_t i = 0; i < level.size(); i += 2) {
            NetworkNode node;
            node.kind = NodeKind::twoNodes;
            node.level = height;
            node.left = level[i];
            // An odd node out still needs a second input, or the pool would refuse it; level[0]
            // serves, with weight 0.
            node.right = i + 1 < level.size() ? level[i + 1] : level[0];
            node.b = 1;
            node.c = i + 1 < level.size() ? 1.0 : 0.0;
            above.push_back(pool.create(node));
        }
        level = std::move(above);
    }
    return level.front();
}

ConstructionResult bestModelNetwork(const SubsetSearch& search, int variableCount, NetworkDestination destination) {
    ConstructionResult result{Network{}, 0};
    // Without a usable model the result is an empty network of 0 layers.
    if (search.best.variables.empty()) return result;
    const NetworkNode* root = linearNetwork(search.best, variableCount, result.network.nodes);
    result.network.root = root;
    // Has to be read before the network is replaced below, because root lives in the pool that the
    // replacement discards.
    result.layerCount = root->level;
    if (destination == NetworkDestination::networkFile) result.network = roundedToFileReals(*root);
    return result;
}

}  // namespace morvale
