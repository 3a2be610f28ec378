#include "network/subset_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "network/network_support.h"
#include "support/fixture_data.h"

namespace morvale::test {
namespace {

std::string referenceSearch(const std::string& data, int training, int largest) {
    const std::string command = std::string(MORVALE_PYTHON) + " " + MORVALE_SOURCE_DIR +
                                "/tests/network/subset_reference.py " + data + " " + std::to_string(training) + " " +
                                std::to_string(largest);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
}

// The best subset of each size and its error, against numpy's least squares
// on every subset; longley's columns are nearly collinear, which tests the
// conditioning.
TEST(SubsetSearch, BestOfEachSizeAgreesWithAnIndependentReference) {
    for (const auto& [example, training] : {std::pair{"longley.dat", 11}, std::pair{"swiss.dat", 31},
                                            std::pair{"mtcars.dat", 21}}) {
        SCOPED_TRACE(example);
        DataSet data;
        const std::string fixture = std::string("../../examples/") + example;
        loadFixtureData(data, fixture, training);
        const std::string path = fixturePath(fixture);
        const SubsetSearch search = searchSubsets(data, 8);
        std::istringstream reference(referenceSearch(path, training, 8));
        for (const LinearModel& model : search.bestOfSize) {
            std::string line;
            ASSERT_TRUE(std::getline(reference, line));
            std::string variables;
            for (int v : model.variables) variables += (variables.empty() ? "" : " ") + std::to_string(v);
            const double expected = std::stod(line.substr(line.rfind(' ') + 1));
            EXPECT_EQ(line.substr(0, line.rfind(' ')), variables);
            EXPECT_NEAR(model.error, expected, expected * 1e-7);
        }
        std::string extra;
        EXPECT_FALSE(std::getline(reference, extra)) << "a size the search found no model of: " << extra;
    }
}

TEST(SubsetSearch, RecoversAnExactLinearModelAndSkipsConstantColumns) {
    // Y = 3 + 2 X1 - X3 exactly; X2 is constant, X4 noise.
    std::vector<Observation> rows;
    for (int i = 1; i <= 20; ++i) {
        const double x1 = i, x3 = (i * 7) % 11, x4 = (i * 13) % 5;
        rows.push_back({3 + 2 * x1 - x3, x1, 5, x3, x4});
    }
    const auto data = makeDataSet(rows, 14);
    const SubsetSearch search = searchSubsets(*data, 4);
    EXPECT_EQ(search.best.variables, (std::vector<int>{1, 3}));
    EXPECT_NEAR(search.best.intercept, 3, 1e-9);
    EXPECT_NEAR(search.best.coefficients[0], 2, 1e-9);
    EXPECT_NEAR(search.best.coefficients[1], -1, 1e-9);
    EXPECT_LT(search.best.error, 1e-20);
    EXPECT_EQ(search.bestOfSize.size(), 3u);  // X2 is in no model
    EXPECT_EQ(search.modelsFitted, 7u);      // the subsets of X1, X3, X4
}

TEST(SubsetSearch, RefusesWhatItCannotSearch) {
    const auto data = makeDataSet({{1, 1, 2}, {2, 2, 1}, {3, 3, 3}}, 3);
    EXPECT_THROW(searchSubsets(*data, 2), std::invalid_argument);  // no checking rows
    EXPECT_EQ(subsetCount(24, 24), subsetSearchMostModels);
    EXPECT_GT(subsetCount(25, 25), subsetSearchMostModels);
    EXPECT_EQ(subsetCount(100, 2), 100u + 4950u);
}

// The network of a model computes its outputs, for any number of terms.
TEST(SubsetSearch, ALinearModelAsANetwork) {
    const double row[] = {0, 1.5, -2, 4, 0.25, 3};  // X1..X5
    for (std::size_t terms = 1; terms <= 5; ++terms) {
        SCOPED_TRACE(terms);
        LinearModel model;
        model.intercept = 7;
        for (std::size_t i = 0; i < terms; ++i) {
            model.variables.push_back(static_cast<int>(i) + 1);
            model.coefficients.push_back(0.5 + static_cast<double>(i));
        }
        NodePool pool;
        const NetworkNode* root = linearNetwork(model, 5, pool);
        EXPECT_NEAR(recursiveEvaluate(*root, row), evaluateLinearModel(model, row), 1e-12);
        EXPECT_EQ(root->level, terms <= 2 ? 1 : terms <= 4 ? 2 : 3);
    }
    NodePool pool;
    EXPECT_THROW(linearNetwork({}, 5, pool), std::invalid_argument);
}

}  // namespace
}  // namespace morvale::test
