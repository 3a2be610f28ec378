#include "network/subset_search.h"

#include <cmath>
#include <stdexcept>

namespace morvale {

namespace {

// A variable whose training column, less its part along the subset's other
// columns, keeps less than this share of its spread makes the subset singular.
constexpr double collinearShare = 1e-10;

// The training columns centred on their means and scaled to unit spread, so
// the sums below are correlations and stay well conditioned; the checking
// rows are put in the same units.
struct ScaledSums {
    int variables = 0;
    std::vector<double> mean, scale;  // [j], j = 0..variables-1 for variable j + 1
    double yMean = 0;
    std::vector<double> training;     // [i * variables + j]: sum of z_i z_j over the training rows
    std::vector<double> trainingY;    // [j]: sum of z_j (y - yMean)
    std::vector<double> checking;     // the same over the checking rows
    std::vector<double> checkingY;
    double checkingYY = 0;            // sum of (y - yMean)^2 over the checking rows
    double checkingSquares = 0;       // sum of y^2 over the checking rows, the error's divisor

    double at(const std::vector<double>& table, int i, int j) const {
        return table[static_cast<std::size_t>(i * variables + j)];
    }
};

ScaledSums scaledSums(const DataTable& data) {
    ScaledSums sums;
    const int v = sums.variables = data.variableCount;
    const auto size = static_cast<std::size_t>(v);
    sums.mean.assign(size, 0);
    sums.scale.assign(size, 0);
    const int t = data.trainingCount, n = data.observationCount;
    for (int r = 1; r <= t; ++r) {
        sums.yMean += data.y[r];
        for (int j = 0; j < v; ++j) sums.mean[static_cast<std::size_t>(j)] += data.x[r][j + 1];
    }
    sums.yMean /= t;
    for (double& mean : sums.mean) mean /= t;
    for (int r = 1; r <= t; ++r) {
        for (int j = 0; j < v; ++j) {
            const double d = data.x[r][j + 1] - sums.mean[static_cast<std::size_t>(j)];
            sums.scale[static_cast<std::size_t>(j)] += d * d;
        }
    }
    for (double& scale : sums.scale) scale = std::sqrt(scale);

    sums.training.assign(size * size, 0);
    sums.checking.assign(size * size, 0);
    sums.trainingY.assign(size, 0);
    sums.checkingY.assign(size, 0);
    std::vector<double> z(size);
    for (int r = 1; r <= n; ++r) {
        const bool training = r <= t;
        for (int j = 0; j < v; ++j) {
            const auto k = static_cast<std::size_t>(j);
            z[k] = sums.scale[k] > 0 ? (data.x[r][j + 1] - sums.mean[k]) / sums.scale[k] : 0.0;
        }
        const double y = data.y[r] - sums.yMean;
        std::vector<double>& cross = training ? sums.training : sums.checking;
        std::vector<double>& withY = training ? sums.trainingY : sums.checkingY;
        for (std::size_t i = 0; i < size; ++i) {
            withY[i] += z[i] * y;
            for (std::size_t j = 0; j < size; ++j) cross[i * size + j] += z[i] * z[j];
        }
        if (!training) {
            sums.checkingYY += y * y;
            sums.checkingSquares += data.y[r] * data.y[r];
        }
    }
    return sums;
}

// Depth-first over the subsets in ascending order of their variables: a
// child adds one variable above the last, which adds one row to the Cholesky
// factor of its parent, so a model costs a few k*k operations.
class Search {
public:
    Search(const ScaledSums& sums, int largestSubset)
        : sums_(sums), largest_(largestSubset), factor_(static_cast<std::size_t>(largestSubset * largestSubset)),
          forward_(static_cast<std::size_t>(largestSubset)), chosen_(static_cast<std::size_t>(largestSubset)),
          beta_(static_cast<std::size_t>(largestSubset)) {
        best_.resize(static_cast<std::size_t>(largestSubset));
    }

    void run() { extend(0, 0); }

    struct Found {
        std::vector<int> variables;  // 0-based
        std::vector<double> beta;    // in the scaled units
        double error = 0;
        bool found = false;
    };
    const std::vector<Found>& best() const { return best_; }
    std::uint64_t fitted() const { return fitted_; }

private:
    double& l(int i, int j) { return factor_[static_cast<std::size_t>(i * largest_ + j)]; }

    void extend(int depth, int from) {
        if (depth == largest_) return;
        for (int j = from; j < sums_.variables; ++j) {
            if (!addRow(depth, j)) continue;  // singular with everything that contains it
            chosen_[static_cast<std::size_t>(depth)] = j;
            score(depth + 1);
            extend(depth + 1, j + 1);
        }
    }

    bool addRow(int k, int j) {
        if (sums_.scale[static_cast<std::size_t>(j)] <= 0) return false;
        double diagonal = sums_.at(sums_.training, j, j);
        for (int i = 0; i < k; ++i) {
            double value = sums_.at(sums_.training, j, chosen_[static_cast<std::size_t>(i)]);
            for (int m = 0; m < i; ++m) value -= l(k, m) * l(i, m);
            l(k, i) = value / l(i, i);
            diagonal -= l(k, i) * l(k, i);
        }
        if (diagonal <= collinearShare * sums_.at(sums_.training, j, j)) return false;
        l(k, k) = std::sqrt(diagonal);
        double value = sums_.trainingY[static_cast<std::size_t>(j)];
        for (int m = 0; m < k; ++m) value -= l(k, m) * forward_[static_cast<std::size_t>(m)];
        forward_[static_cast<std::size_t>(k)] = value / l(k, k);
        return true;
    }

    void score(int size) {
        ++fitted_;
        for (int i = size - 1; i >= 0; --i) {
            double value = forward_[static_cast<std::size_t>(i)];
            for (int m = i + 1; m < size; ++m) value -= l(m, i) * beta_[static_cast<std::size_t>(m)];
            beta_[static_cast<std::size_t>(i)] = value / l(i, i);
        }
        // Squared error on the checking rows: e'e - 2 b'g + b'Qb in the scaled units.
        double squaredError = sums_.checkingYY;
        for (int i = 0; i < size; ++i) {
            const int vi = chosen_[static_cast<std::size_t>(i)];
            const double bi = beta_[static_cast<std::size_t>(i)];
            double row = 0;
            for (int m = 0; m < size; ++m) {
                row += sums_.at(sums_.checking, vi, chosen_[static_cast<std::size_t>(m)]) *
                       beta_[static_cast<std::size_t>(m)];
            }
            squaredError += bi * (row - 2 * sums_.checkingY[static_cast<std::size_t>(vi)]);
        }
        const double error = std::max(squaredError, 0.0) / sums_.checkingSquares;
        Found& best = best_[static_cast<std::size_t>(size - 1)];
        if (best.found && !(error < best.error)) return;
        best.found = true;
        best.error = error;
        best.variables.assign(chosen_.begin(), chosen_.begin() + size);
        best.beta.assign(beta_.begin(), beta_.begin() + size);
    }

    const ScaledSums& sums_;
    int largest_;
    std::vector<double> factor_, forward_;
    std::vector<int> chosen_;
    std::vector<double> beta_;
    std::vector<Found> best_;
    std::uint64_t fitted_ = 0;
};

LinearModel unscaled(const ScaledSums& sums, const Search::Found& found) {
    LinearModel model;
    model.intercept = sums.yMean;
    for (std::size_t i = 0; i < found.variables.size(); ++i) {
        const auto j = static_cast<std::size_t>(found.variables[i]);
        const double coefficient = found.beta[i] / sums.scale[j];
        model.variables.push_back(found.variables[i] + 1);
        model.coefficients.push_back(coefficient);
        model.intercept -= coefficient * sums.mean[j];
    }
    return model;
}

double checkingError(const DataTable& data, const LinearModel& model) {
    double squaredError = 0, squaredOutput = 0;
    for (int r = data.trainingCount + 1; r <= data.observationCount; ++r) {
        const double difference = data.y[r] - evaluateLinearModel(model, data.x[r]);
        squaredError += difference * difference;
        squaredOutput += data.y[r] * data.y[r];
    }
    return squaredError / squaredOutput;
}

}  // namespace

double evaluateLinearModel(const LinearModel& model, std::span<const double> row) {
    double sum = model.intercept;
    for (std::size_t i = 0; i < model.variables.size(); ++i) {
        sum += model.coefficients[i] * row[static_cast<std::size_t>(model.variables[i])];
    }
    return sum;
}

std::uint64_t subsetCount(int variableCount, int largestSubset) {
    std::uint64_t count = 0, choose = 1;  // choose = C(variableCount, k)
    for (int k = 1; k <= std::min(largestSubset, variableCount); ++k) {
        choose = choose * static_cast<std::uint64_t>(variableCount - k + 1) / static_cast<std::uint64_t>(k);
        count += choose;
        if (count > subsetSearchMostModels) return count;
    }
    return count;
}

SubsetSearch searchSubsets(const DataTable& data, int largestSubset) {
    largestSubset = std::min(largestSubset, data.variableCount);
    if (largestSubset < 1) throw std::invalid_argument("no X variables to choose from");
    if (subsetCount(data.variableCount, largestSubset) > subsetSearchMostModels) {
        throw std::invalid_argument("more subsets than the search tries");
    }
    if (data.trainingCount < 1 || data.trainingCount >= data.observationCount) {
        throw std::invalid_argument("the search needs training and checking rows");
    }
    const ScaledSums sums = scaledSums(data);
    if (sums.checkingSquares == 0) throw std::invalid_argument("every Y of the checking rows is 0");
    Search search(sums, largestSubset);
    search.run();

    SubsetSearch result;
    result.modelsFitted = search.fitted();
    for (const Search::Found& found : search.best()) {
        if (!found.found) break;
        LinearModel model = unscaled(sums, found);
        model.error = checkingError(data, model);
        result.bestOfSize.push_back(model);
        if (result.best.variables.empty() || model.error < result.best.error) result.best = model;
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
            right = left == 1 ? 2 : 1;
        }
        if (right < left) std::swap(left, right), std::swap(leftCoefficient, rightCoefficient);
        NetworkNode node;
        node.a = i == 0 ? model.intercept : 0.0;
        node.b = leftCoefficient;
        node.c = rightCoefficient;
        node.leftVariable = left;
        node.rightVariable = right;
        level.push_back(pool.create(node));
    }
    for (std::int16_t height = 2; level.size() > 1; ++height) {
        std::vector<const NetworkNode*> above;
        for (std::size_t i = 0; i < level.size(); i += 2) {
            NetworkNode node;
            node.kind = NodeKind::twoNodes;
            node.level = height;
            node.left = level[i];
            node.right = i + 1 < level.size() ? level[i + 1] : level[0];
            node.b = 1;
            node.c = i + 1 < level.size() ? 1.0 : 0.0;
            above.push_back(pool.create(node));
        }
        level = std::move(above);
    }
    return level.front();
}

}  // namespace morvale
