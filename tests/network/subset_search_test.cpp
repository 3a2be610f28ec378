/*
 * Checks the search for the best linear model of each size against a Python script, an exactly
 * linear table and inputs it has to refuse, and checks that a linear model turned into a network
 * gives the same outputs. The script runs as a child process and prints one line per model size,
 * which is read in step with the search's own list. Both sides must therefore agree on the
 * criterion, the training rows, the largest size and the folds.
 */
#include "network/subset_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "network/network_support.h"
#include "support/fixture_data.h"

namespace morvale::test {
namespace {

// Indexed by the numeric value of Criterion, so the order has to follow that enum. The names are
// also the script's argument for the criterion.
constexpr const char* criterionNames[] = {"checking", "symmetric", "press", "kfold"};

std::string referenceSearch(const std::string& data, int training, int largest, Criterion criterion,
                            const std::vector<int>& foldOf) {
    std::string command = std::string(MORVALE_PYTHON) + " " + MORVALE_SOURCE_DIR +
                          "/tests/network/subset_reference.py " + data + " " + std::to_string(training) + " " +
                          std::to_string(largest) + " " + criterionNames[static_cast<int>(criterion)];
    // Fold numbers start at slot 1, like the rows. An empty list adds no arguments.
    for (std::size_t r = 1; r < foldOf.size(); ++r) command += " " + std::to_string(foldOf[r]);
    // The pointer closes the pipe on return. If popen gives null, the loop below is skipped and
    // the empty output fails the caller's first getline.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    // A line longer than the buffer arrives in pieces, which are simply joined again.
    char buffer[1024];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
}

// The number of folds and the seed reach the script only for kfold, in the form of the finished
// fold numbers.
struct ReferenceCase {
    const char* example;
    int training;
    Criterion criterion;
    int folds = 5;
    std::uint64_t seed = 1;
};

// The best subset of each size, its error (to 7 significant digits, finer
// than the 7 decimals build prints) and its coefficients, against numpy's
// least squares on every subset. longley's columns are nearly collinear,
// which tests the conditioning; with 11 of its 16 rows training, its 5
// checking rows fit at most 4 variables, so symmetric finds no larger model.
TEST(SubsetSearch, BestOfEachSizeAgreesWithAnIndependentReference) {
    for (const ReferenceCase& c :
         {ReferenceCase{"longley.dat", 11, Criterion::checking}, ReferenceCase{"swiss.dat", 31, Criterion::checking},
          ReferenceCase{"mtcars.dat", 21, Criterion::checking}, ReferenceCase{"longley.dat", 11, Criterion::symmetric},
          ReferenceCase{"mtcars.dat", 16, Criterion::symmetric}, ReferenceCase{"longley.dat", 11, Criterion::press},
          ReferenceCase{"swiss.dat", 31, Criterion::press}, ReferenceCase{"swiss.dat", 31, Criterion::kfold, 5, 3},
          ReferenceCase{"mtcars.dat", 21, Criterion::kfold, 4, 7},
          ReferenceCase{"longley.dat", 11, Criterion::kfold, 3, 2}}) {
        SCOPED_TRACE(std::string(c.example) + " " + criterionNames[static_cast<int>(c.criterion)]);
        DataSet data;
        const std::string fixture = std::string("../../examples/") + c.example;
        loadFixtureData(data, fixture, c.training);
        const Selection selection{NodeForm::quadratic, c.criterion, c.folds, c.seed};
        const SubsetSearch search = searchSubsets(data, 8, selection);
        // The script gets the fold of each row rather than the seed, so it need not repeat how
        // foldsOf draws them.
        const std::vector<int> foldOf =
            c.criterion == Criterion::kfold ? foldsOf(data.observationCount, c.folds, c.seed) : std::vector<int>{};
        std::istringstream reference(referenceSearch(fixturePath(fixture), c.training, 8, c.criterion, foldOf));
        for (const LinearModel& model : search.bestOfSize) {
            std::string line;
            // Stops the test if the reference has fewer sizes than the search; the parsing below
            // needs a line.
            ASSERT_TRUE(std::getline(reference, line));
            // A line holds variables, error and coefficients, parted by bars. In "1 3 | 0.25 | 3 2
            // -1" the bars are found at 3 and 10, so the error starts at 6 and the coefficients at
            // 13.
            const std::size_t bar = line.find(" | "), secondBar = line.rfind(" | ");
            std::string variables;
            for (int v : model.variables) variables += (variables.empty() ? "" : " ") + std::to_string(v);
            EXPECT_EQ(line.substr(0, bar), variables);
            // The text passed on runs to the end of the line, but stod stops at the space after
            // the number.
            const double error = std::stod(line.substr(bar + 3));
            EXPECT_NEAR(model.error, error, error * 1e-7);
            std::istringstream coefficients(line.substr(secondBar + 3));
            // The intercept comes first, then one coefficient per variable in the order of the
            // variable list.
            double expected = 0;
            coefficients >> expected;
            EXPECT_NEAR(model.intercept, expected, std::abs(expected) * 1e-7);
            for (const double coefficient : model.coefficients) {
                coefficients >> expected;
                EXPECT_NEAR(coefficient, expected, std::abs(expected) * 1e-7);
            }
        }
        // A line left over means that the reference has a model of a size the search did not
        // report.
        std::string extra;
        EXPECT_FALSE(std::getline(reference, extra)) << "a size the search found no model of: " << extra;
    }
}

TEST(SubsetSearch, RecoversAnExactLinearModelAndSkipsConstantColumns) {
    // Y = 3 + 2 X1 - X3 exactly; X2 is constant, X4 noise.
    std::vector<Observation> rows;
    for (int i = 1; i <= 20; ++i) {
        // The remainders give columns that look irregular but are the same in every run: row 1 has
        // X3 = 7 and X4 = 3, so Y = 3 + 2 - 7 = -2.
        const double x1 = i, x3 = (i * 7) % 11, x4 = (i * 13) % 5;
        rows.push_back({3 + 2 * x1 - x3, x1, 5, x3, x4});
    }
    // Rows 15 to 20 are left for checking.
    const auto data = makeDataSet(rows, 14);
    const SubsetSearch search = searchSubsets(*data, 4);
    EXPECT_EQ(search.best.variables, (std::vector<int>{1, 3}));
    EXPECT_NEAR(search.best.intercept, 3, 1e-9);
    EXPECT_NEAR(search.best.coefficients[0], 2, 1e-9);
    EXPECT_NEAR(search.best.coefficients[1], -1, 1e-9);
    // An exact model leaves only rounding error.
    EXPECT_LT(search.best.error, 1e-20);
    EXPECT_EQ(search.bestOfSize.size(), 3u);  // X2 is in no model
    EXPECT_EQ(search.modelsFitted, 7u);       // the subsets of X1, X3, X4
}

TEST(SubsetSearch, RefusesWhatItCannotSearch) {
    // All three rows are training rows, so a criterion that needs checking rows has nothing to
    // score.
    const auto data = makeDataSet({{1, 1, 2}, {2, 2, 1}, {3, 3, 3}}, 3);
    EXPECT_THROW(searchSubsets(*data, 2), std::invalid_argument);  // no checking rows
    EXPECT_THROW(searchSubsets(*data, 2, {NodeForm::quadratic, Criterion::symmetric}), std::invalid_argument);
    // Four folds cannot be filled from three rows.
    EXPECT_THROW(searchSubsets(*data, 2, {NodeForm::quadratic, Criterion::kfold, 4, 1}), std::invalid_argument);
    // Leave-one-out scores all rows; the model of both variables leaves none out.
    EXPECT_EQ(searchSubsets(*data, 2, {NodeForm::quadratic, Criterion::press}).bestOfSize.size(), 1u);
    // The empty subset is not counted: 24 variables give 2^24 - 1 = 16777215 models, exactly the
    // limit, and one more variable about doubles that.
    EXPECT_EQ(subsetCount(24, 24), subsetSearchMostModels);
    EXPECT_GT(subsetCount(25, 25), subsetSearchMostModels);
    // Sizes up to 2 of 100 variables: 100 singles and 100 * 99 / 2 = 4950 pairs.
    EXPECT_EQ(subsetCount(100, 2), 100u + 4950u);
}

// The network of a model computes its outputs, for any number of terms.
TEST(SubsetSearch, ALinearModelAsANetwork) {
    // Slot 0 is not used, since variables are numbered from 1.
    const double row[] = {0, 1.5, -2, 4, 0.25, 3};  // X1..X5
    for (std::size_t terms = 1; terms <= 5; ++terms) {
        SCOPED_TRACE(terms);
        LinearModel model;
        model.intercept = 7;
        for (std::size_t i = 0; i < terms; ++i) {
            model.variables.push_back(static_cast<int>(i) + 1);
            // The coefficients are 0.5, 1.5 and so on. With two terms the output is 7 + 0.5 * 1.5
            // + 1.5 * -2 = 4.75.
            model.coefficients.push_back(0.5 + static_cast<double>(i));
        }
        NodePool pool;
        const NetworkNode* root = linearNetwork(model, 5, pool);
        EXPECT_NEAR(recursiveEvaluate(*root, row), evaluateLinearModel(model, row), 1e-12);
        // A leaf takes two variables and each further level doubles that, so 2 terms fit in one
        // level, 4 in two, and the fifth needs a third.
        EXPECT_EQ(root->level, terms <= 2 ? 1 : terms <= 4 ? 2 : 3);
    }
    NodePool pool;
    // A model without variables is refused, as there is nothing to build a leaf from.
    EXPECT_THROW(linearNetwork({}, 5, pool), std::invalid_argument);
}

}  // namespace
}  // namespace morvale::test
