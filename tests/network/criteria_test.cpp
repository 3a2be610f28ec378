/*
 * Checks node fitting and scoring from a single pair of inputs up to a whole network. fitAndScore
 * is compared with an external script and with the candidate that addCandidate makes, and
 * buildNetwork is run on generated series whose right answer is known. The fold assignment is a
 * plain vector made once by foldsOf and handed to both the code under test and the script, so both
 * leave out the same rows. Rows, inputs and coefficients count from 1, while fold numbers count
 * from 0.
 */
#include "network/criteria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "dataset/lags.h"
#include "network/candidate_fits.h"
#include "network/construction.h"
#include "network/layers.h"
#include "network/network_support.h"
#include "support/fixture_data.h"

namespace morvale::test {
namespace {

// Indexed by the numeric value of the enumerators, so the order here must follow theirs. The
// strings are also the words passed to the script on its command line.
constexpr const char* formNames[] = {"quadratic", "linear", "bilinear"};
constexpr const char* criterionNames[] = {"checking", "symmetric", "press", "kfold"};

// Runs the script in a shell and parses the first line it prints. A result of -1 means the pipe
// could not be opened or nothing was printed, while a line that does not start with a number makes
// std::stod throw.
double referenceScore(const std::string& data, int training, int p, int q, NodeForm form, Criterion criterion,
                      const std::vector<int>& foldOf) {
    std::string command = std::string(MORVALE_PYTHON) + " " + MORVALE_SOURCE_DIR +
                          "/tests/network/criteria_reference.py " + data + " " + std::to_string(training) + " " +
                          std::to_string(p) + " " + std::to_string(q) + " " + formNames[static_cast<int>(form)] + " " +
                          criterionNames[static_cast<int>(criterion)];
    // Element 0 of foldOf belongs to no row, so the script gets one fold number per row, beginning
    // with row 1.
    for (std::size_t r = 1; r < foldOf.size(); ++r) command += " " + std::to_string(foldOf[r]);
    // With pclose as the deleter the pipe is closed on each way out, including an exception from
    // std::stod. A null pipe is not passed to the deleter.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[64] = "";
    if (!pipe || !fgets(buffer, sizeof buffer, pipe.get())) return -1;
    return std::stod(buffer);
}

// Every form under every criterion, against numpy on the air quality data:
// equal to the last of the seven decimals the listing prints.
TEST(Criteria, ScoresAgreeWithAnIndependentReference) {
    DataSet data;
    loadFixtureData(data, "airqual.dat", 20);
    const LayerTables tables = layerTables(data, data.x, data.x, data.variableCount);
    // The 5 folds and seed 42 are repeated in the selection below and must stay in step with it.
    const std::vector<int> foldOf = foldsOf(data.observationCount, 5, 42);
    for (const NodeForm form : {NodeForm::quadratic, NodeForm::linear, NodeForm::bilinear}) {
        for (const Criterion criterion :
             {Criterion::checking, Criterion::symmetric, Criterion::press, Criterion::kfold}) {
            for (const auto& [p, q] : {std::pair{1, 2}, std::pair{2, 3}}) {
                SCOPED_TRACE(std::string(formNames[static_cast<int>(form)]) + " " +
                             criterionNames[static_cast<int>(criterion)] + " " + std::to_string(p) + "," +
                             std::to_string(q));
                const Selection selection{form, criterion, 5, 42};
                const double score = fitAndScore(selection, tables, p, q, foldOf).score;
                const double expected =
                    referenceScore(fixturePath("airqual.dat"), data.trainingCount, p, q, form, criterion, foldOf);
                // 5e-8 is half a unit in the seventh decimal.
                EXPECT_NEAR(score, expected, 5e-8);
            }
        }
    }
}

// Quadratic nodes on the checking rows are the menus' candidates.
TEST(Criteria, CheckingOnQuadraticNodesIsTheMenusCandidate) {
    DataSet data;
    loadFixtureData(data, "airqual.dat", 20);
    CandidatePool pool;
    const CandidateMade made = addCandidate(data, pool, 1, 3, true, 1);
    // The empty selection takes the defaults, and the empty fold vector will do because no rows
    // are divided into folds here.
    const ScoredFit scored = fitAndScore({}, layerTables(data, data.x, data.x, data.variableCount), 1, 3, {});
    const NetworkNode& node = *pool.candidateNodes[made.number];
    // Coefficients 1 to 6 correspond to the node's a to f, so index 1 is compared with a and index
    // 6 with f.
    EXPECT_DOUBLE_EQ(scored.coefficients[1], node.a);
    EXPECT_DOUBLE_EQ(scored.coefficients[6], node.f);
    EXPECT_NEAR(scored.score, made.error, made.error * 1e-12);
}

// Coefficients 1 to 6 belong to 1, u, v, u*u, v*v and u*v. The linear form drops 4 to 6, the
// bilinear form drops only the squares 4 and 5. Dropped terms must be exactly zero, and the
// nonzero checks keep an all-zero fit from passing.
TEST(Criteria, FormsKeepOnlyTheirTerms) {
    DataSet data;
    loadFixtureData(data, "airqual.dat", 20);
    const LayerTables tables = layerTables(data, data.x, data.x, data.variableCount);
    const BasisVector linear = fitAndScore({NodeForm::linear}, tables, 1, 2, {}).coefficients;
    const BasisVector bilinear = fitAndScore({NodeForm::bilinear}, tables, 1, 2, {}).coefficients;
    EXPECT_EQ(linear[4], 0);
    EXPECT_EQ(linear[5], 0);
    EXPECT_EQ(linear[6], 0);
    EXPECT_NE(linear[2], 0);
    EXPECT_EQ(bilinear[4], 0);
    EXPECT_EQ(bilinear[5], 0);
    EXPECT_NE(bilinear[6], 0);
}

// Spreading 23 rows over 5 folds evenly gives sizes 5, 5, 5, 4 and 4, which differ by at most one.
// Index 0 is skipped when counting because it is not a row.
TEST(Criteria, FoldsAreEvenDeterministicAndSeeded) {
    const std::vector<int> folds = foldsOf(23, 5, 7);
    std::vector<int> sizes(5);
    for (std::size_t r = 1; r < folds.size(); ++r) ++sizes[static_cast<std::size_t>(folds[r])];
    EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()) - *std::min_element(sizes.begin(), sizes.end()), 1);
    EXPECT_EQ(folds, foldsOf(23, 5, 7));
    EXPECT_NE(folds, foldsOf(23, 5, 8));
    // More folds than rows would leave a fold empty, and a single fold would leave no rows to fit
    // on. Both are refused.
    EXPECT_THROW(foldsOf(3, 4, 1), std::invalid_argument);
    EXPECT_THROW(foldsOf(10, 1, 1), std::invalid_argument);
}

// An AR(2) series y[t] = 0.6 y[t-1] - 0.3 y[t-2] + noise: one linear node
// on the two past values is the model, and its coefficients are recovered.
TEST(Criteria, LinearNodesRecoverAnAutoregression) {
    // The seed fixes the engine's numbers, but the standard leaves the algorithm of
    // normal_distribution to the library, so the series can differ between platforms. The
    // tolerances below have to allow for that.
    std::mt19937_64 random(11);
    std::normal_distribution<double> noise(0.0, 0.1);
    DataTable series(600, 0);
    series.observationCount = 600;
    double y1 = 0, y2 = 0;
    for (int t = 1; t <= 600; ++t) {
        // The added 1 is the constant term, which root->a must recover. The series starts from 0
        // and settles around 1 / (1 - 0.6 + 0.3), about 1.43.
        series.y[t] = 0.6 * y1 - 0.3 * y2 + 1 + noise(random);
        // y2 must take the old y1 before y1 is overwritten, and the comma operator guarantees that
        // order.
        y2 = y1, y1 = series.y[t];
    }
    DataTable data = laggedTable(series, {2, {}});
    data.trainingCount = 400;
    for (const Criterion criterion : {Criterion::checking, Criterion::press, Criterion::kfold}) {
        SCOPED_TRACE(criterionNames[static_cast<int>(criterion)]);
        // Each criterion gets its own pool, so candidates made under one cannot turn up in the
        // next.
        CandidatePool pool;
        pool.selection = {NodeForm::linear, criterion, 5, 1};
        ConstructionObserver unobserved;
        const ConstructionResult built = buildNetwork({data, StoppingRule{}}, pool, unobserved);
        const NetworkNode* root = built.network.root;
        ASSERT_NE(root, nullptr);
        // A single first-layer node already is the model, so a higher root would mean a needless
        // second layer had been kept.
        EXPECT_EQ(root->level, 1);
        EXPECT_NEAR(root->b, 0.6, 0.05);
        EXPECT_NEAR(root->c, -0.3, 0.05);
        EXPECT_NEAR(root->a, 1, 0.1);
        EXPECT_EQ(root->d, 0);
    }
}

// Y unrelated to the inputs: no node scores below 1, so only carryAll builds a second layer.
TEST(Criteria, CarryAllCarriesNodesThatExplainNothing) {
    // Y alternates between 5 and -5, while the three inputs cycle with periods 7, 5 and 3.
    std::vector<Observation> rows;
    for (int i = 1; i <= 30; ++i) rows.push_back({i % 2 ? 5.0 : -5.0, double(i % 7), double(i % 5), double(i % 3)});
    for (const bool carryAll : {false, true}) {
        auto data = makeDataSet(rows, 20);
        CandidatePool pool;
        pool.carryAll = carryAll;
        StoppingRule rule;
        // With so negative a threshold a layer that scores worse is not stopped for lack of
        // improvement, which leaves maxLayers as the limit.
        rule.percentImprovement = -1e9;
        rule.maxLayers = 2;
        // Records inputCount as it stands after each completed layer, the number of nodes handed
        // on as inputs to the next one.
        class Inputs final : public ConstructionObserver {
        public:
            void layerCompleted(const ConstructionState& state) override { counts.push_back(state.inputCount); }
            std::vector<int> counts;
        } inputs;
        buildNetwork({*data, rule}, pool, inputs);
        // Three variables form the pairs 1-2, 1-3 and 2-3, so carrying all of them gives 3 after
        // the first layer. Otherwise none passes and the count is 0.
        EXPECT_EQ(inputs.counts.front(), carryAll ? 3 : 0);
    }
}

}  // namespace
}  // namespace morvale::test
