/*
 * Reduces the rows to sums of products, from which any subset can be fitted and scored without
 * another pass over the data. partsOf assigns each row to a part, subsetSums gathers one Moments
 * for each part in common standard units, and the fits and scores are then combined from those.
 * The units must be settled first, because moments taken in different units could not be added.
 * Rows and X variables count from 1 in the data, while z and the sums count variables from 0.
 */
#include "network/subset_sums.h"

#include <algorithm>
#include <cmath>

namespace morvale {

void StandardUnits::standardize(std::span<const double> row, std::vector<double>& z) const {
    // A scale of 0 would divide by zero; the 0.0 given instead leaves the column without spread,
    // and the search then passes over it.
    for (std::size_t j = 0; j < mean.size(); ++j) z[j] = scale[j] > 0 ? (row[j + 1] - mean[j]) / scale[j] : 0.0;
}

namespace {

// Sums of a a' over a group of rows, a = (1, z_1..z_v, y - yMean).
class Moments {
public:
    // The two extra places are the leading 1 and the trailing y, so z_j sits at index j + 1.
    explicit Moments(int variables)
        : size_(static_cast<std::size_t>(variables) + 2), sums_(size_ * size_, 0.0), a_(size_) {}

    void add(const std::vector<double>& z, double y) {
        // The constant 1 makes sums_[0] the number of rows and the rest of the first row the plain
        // sums, from which mean and about work.
        a_[0] = 1;
        std::copy(z.begin(), z.end(), a_.begin() + 1);
        a_[size_ - 1] = y;
        for (std::size_t i = 0; i < size_; ++i) {
            for (std::size_t j = 0; j < size_; ++j) sums_[i * size_ + j] += a_[i] * a_[j];
        }
    }

    Moments& operator+=(const Moments& other) {
        for (std::size_t k = 0; k < sums_.size(); ++k) sums_[k] += other.sums_[k];
        return *this;
    }

    double rows() const { return sums_[0]; }
    // Needs at least one row in the group, since the divisor is the row count.
    double mean(std::size_t i) const { return sums_[i] / sums_[0]; }

    // The sums of (a_i - c_i)(a_j - c_j), c[0] = 0.
    std::vector<double> about(const std::vector<double>& c) const {
        std::vector<double> centred(sums_.size());
        for (std::size_t i = 0; i < size_; ++i) {
            for (std::size_t j = 0; j < size_; ++j) {
                // The product multiplied out, so centring needs no second pass over the rows. For
                // the values 1 and 3 about 2 it gives 10 - 2 * 4 - 2 * 4 + 4 * 2 = 2, which is
                // (-1)^2 + 1^2.
                centred[i * size_ + j] = at(i, j) - c[i] * at(0, j) - c[j] * at(0, i) + c[i] * c[j] * at(0, 0);
            }
        }
        return centred;
    }

    std::size_t size() const { return size_; }

private:
    double at(std::size_t i, std::size_t j) const { return sums_[i * size_ + j]; }

    std::size_t size_;
    std::vector<double> sums_, a_;
};

// centre[1..v]: the fit's means of z, centre[v + 1] its mean of y - yMean.
std::vector<double> centreOf(const FitSums& fit) {
    std::vector<double> centre{0};
    centre.insert(centre.end(), fit.centre.begin(), fit.centre.end());
    centre.push_back(fit.yCentre);
    return centre;
}

// The block of z by z and the column of z by y of sums about a centre.
void split(const std::vector<double>& centred, std::size_t size, std::vector<double>& gram,
           std::vector<double>& withY) {
    // Drops the places of the 1 and of y. With v = 2 and size 4, gram[1] comes from centred[6] and
    // withY[0] from centred[7].
    const std::size_t v = size - 2;
    gram.assign(v * v, 0);
    withY.assign(v, 0);
    for (std::size_t i = 0; i < v; ++i) {
        for (std::size_t j = 0; j < v; ++j) gram[i * v + j] = centred[(i + 1) * size + j + 1];
        withY[i] = centred[(i + 1) * size + size - 1];
    }
}

FitSums fitSums(const Moments& rows) {
    FitSums fit;
    const std::size_t size = rows.size();
    fit.variables = static_cast<int>(size - 2);
    fit.rows = rows.rows();
    for (std::size_t i = 1; i + 1 < size; ++i) fit.centre.push_back(rows.mean(i));
    fit.yCentre = rows.mean(size - 1);
    // centreOf reads centre and yCentre, so both must be filled before this call.
    split(rows.about(centreOf(fit)), size, fit.gram, fit.withY);
    return fit;
}

ScoreSums scoreSums(const Moments& rows, const FitSums& fit) {
    ScoreSums score;
    const std::size_t size = rows.size();
    score.variables = fit.variables;
    // The scored rows are centred on the means of the fit, not on their own, because the fit's
    // intercept is what predicts them.
    const std::vector<double> centred = rows.about(centreOf(fit));
    split(centred, size, score.gram, score.withY);
    score.yy = centred.back();
    return score;
}

// The units of the rows first..last.
StandardUnits standardUnits(const DataTable& data, int first, int last) {
    StandardUnits units;
    const auto v = static_cast<std::size_t>(data.variableCount);
    units.mean.assign(v, 0);
    units.scale.assign(v, 0);
    const double rows = last - first + 1;
    for (int r = first; r <= last; ++r) {
        units.yMean += data.y[r];
        for (std::size_t j = 0; j < v; ++j) units.mean[j] += data.x[r][j + 1];
    }
    units.yMean /= rows;
    for (double& mean : units.mean) mean /= rows;
    // A second pass, because the deviations need the finished means.
    for (int r = first; r <= last; ++r) {
        for (std::size_t j = 0; j < v; ++j) {
            const double d = data.x[r][j + 1] - units.mean[j];
            units.scale[j] += d * d;
        }
    }
    // The root of the sum is taken without dividing by the rows, so a column that varies has a sum
    // of squares of 1 on these rows. The values 1, 2, 3 have scale sqrt(2) and become about
    // -0.707, 0 and 0.707.
    for (double& scale : units.scale) scale = std::sqrt(scale);
    return units;
}

// The parts, and the rows that make the standard units: the training rows
// where the model is fitted on them, else all rows.
struct Parts {
    std::vector<int> partOf;
    int count = 1;
    std::vector<int> scored;
    bool modelOnTraining = false;
};

Parts partsOf(const DataTable& data, const Selection& selection) {
    const int t = data.trainingCount, n = data.observationCount;
    Parts parts;
    switch (selection.criterion) {
    case Criterion::checking:
    case Criterion::symmetric:
        parts.partOf.assign(static_cast<std::size_t>(n) + 1, 1);
        for (int r = 1; r <= t; ++r) parts.partOf[static_cast<std::size_t>(r)] = 0;
        parts.count = 2;
        // Scoring part 1 means fitting on part 0, the training rows. The symmetric criterion adds
        // the reverse, a fit on the checking rows scored on the training rows.
        parts.scored = selection.criterion == Criterion::checking ? std::vector<int>{1} : std::vector<int>{1, 0};
        parts.modelOnTraining = true;
        break;
    case Criterion::kfold:
        parts.partOf = foldsOf(n, selection.folds, selection.seed);
        parts.count = selection.folds;
        for (int f = 0; f < selection.folds; ++f) parts.scored.push_back(f);
        break;
    // Press keeps all rows in one part and scores none, and the empty list of scored parts is how
    // later code recognises it.
    case Criterion::press: parts.partOf.assign(static_cast<std::size_t>(n) + 1, 0); break;
    }
    return parts;
}

}  // namespace

SubsetSums subsetSums(const DataTable& data, const Selection& selection) {
    const Parts parts = partsOf(data, selection);
    SubsetSums sums;
    sums.partOf = parts.partOf;
    sums.scoredParts = parts.scored;
    sums.units = standardUnits(data, 1, parts.modelOnTraining ? data.trainingCount : data.observationCount);

    std::vector<Moments> moments(static_cast<std::size_t>(parts.count), Moments(data.variableCount));
    // Without scored parts every part starts as true, so under press the divisor takes in Y of all
    // rows.
    std::vector<bool> scored(static_cast<std::size_t>(parts.count), parts.scored.empty());
    for (int p : parts.scored) scored[static_cast<std::size_t>(p)] = true;
    std::vector<double> z(static_cast<std::size_t>(data.variableCount));
    for (int r = 1; r <= data.observationCount; ++r) {
        const auto part = static_cast<std::size_t>(parts.partOf[static_cast<std::size_t>(r)]);
        sums.units.standardize(data.x[r], z);
        moments[part].add(z, data.y[r] - sums.units.yMean);
        // Uses Y as it stands in the data, not centred, because errors are relative to the sum of
        // Y^2.
        if (scored[part]) sums.squaredOutput += data.y[r] * data.y[r];
    }

    // Each complement is summed from its parts rather than taken from the
    // total, which would cancel where a part is most of the rows.
    const auto allBut = [&](int excluded) {
        Moments rows(data.variableCount);
        for (int p = 0; p < parts.count; ++p) {
            if (p != excluded) rows += moments[static_cast<std::size_t>(p)];
        }
        return rows;
    };
    // fits and scores grow together, so index s means the same part in both. With three folds, the
    // fit for part 0 adds the moments of parts 1 and 2.
    for (int p : parts.scored) {
        sums.fits.push_back(fitSums(allBut(p)));
        sums.scores.push_back(scoreSums(moments[static_cast<std::size_t>(p)], sums.fits.back()));
    }
    // No part is numbered -1, so allBut(-1) adds up all of them.
    sums.model = parts.modelOnTraining ? fitSums(moments[0]) : fitSums(allBut(-1));
    if (parts.scored.empty()) sums.fits.push_back(sums.model);
    return sums;
}

}  // namespace morvale
