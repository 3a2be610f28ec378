#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "menus/commands.h"
#include "network/construction.h"
#include "network/evaluator.h"
#include "network/network_support.h"
#include "platform/numtext.h"
#include "support/fixture_data.h"
#include "support/harness.h"
#include "support/temp_dir.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

// Screen position of an interior position of the progress window (13, 6)-(68, 19).
constexpr int column(int x) { return 13 + x; }
// Cell (2, 11) of the window, where the result line starts, is screen position (15, 17).
constexpr int row(int y) { return 6 + y; }

struct StoppingCase {
    const char* name;
    double percent;
    double minimumError;
    int maxLayers;
    std::vector<double> layerMinima;  // what each layer would score
    int layersBuilt;
    int layersReported;         // the root is the best node of this layer (0: none)
    bool endedByLimit = false;  // the rule would have gone on without its layer limit
};

class StoppingRules : public testing::TestWithParam<StoppingCase> {};

// Plays the build loop with given minima instead of fitted nodes. Each layer gets its own node in
// bestOfLayer, so the address returned by chooseRoot tells which layer won. Layers count from 1,
// which leaves element 0 of bestOfLayer unused and makes layer n read layerMinima[n - 1].
TEST_P(StoppingRules, BuildsAndChoosesTheRootAsTheLoopSays) {
    const StoppingCase& c = GetParam();
    // The rule takes the minimum error before the percentage, the reverse of the order in
    // StoppingCase. Both are doubles, so a swap would compile unnoticed.
    const StoppingRule options{c.minimumError, c.percent, static_cast<std::int16_t>(c.maxLayers)};
    std::vector<NetworkNode> bestOfLayer(c.layerMinima.size() + 1);
    ConstructionState state;
    while (continueBuilding(state, options)) {
        ++state.layerCount;
        // Stops a loop that runs longer than the case foresees before it reads past the end of
        // layerMinima.
        ASSERT_LE(state.layerCount, static_cast<int>(c.layerMinima.size())) << c.name;
        const auto layer = static_cast<std::size_t>(state.layerCount);
        completeLayer(state, {c.layerMinima[layer - 1], &bestOfLayer[layer]});
    }
    EXPECT_EQ(state.layerCount, c.layersBuilt) << c.name;
    // Asked before chooseRoot, because that call lowers state.layerCount when it drops the last
    // layer, and the limit has to be judged by the layers really built.
    EXPECT_EQ(endedByLayerLimit(state, options), c.endedByLimit) << c.name;
    const NetworkNode* root = chooseRoot(state);
    EXPECT_EQ(state.layerCount, c.layersReported) << c.name;
    EXPECT_EQ(root, c.layersReported == 0 ? nullptr : &bestOfLayer[static_cast<std::size_t>(c.layersReported)])
        << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Examples, StoppingRules,
    testing::Values(
        StoppingCase{"worse third layer is dropped", 10, 0, 6, {0.25, 0.2, 0.21}, 3, 2},
        StoppingCase{"small gain ends the loop but keeps the layer", 10, 0, 6, {0.25, 0.2, 0.19}, 3, 3},
        StoppingCase{"one layer allowed", 0, 0, 1, {0.9}, 1, 1, true},
        StoppingCase{"the limit ends a falling error", 10, 0, 2, {0.5, 0.4}, 2, 2, true},
        StoppingCase{"the limit is the last layer the rule wanted", 10, 0, 2, {0.5, 0.49}, 2, 2},
        StoppingCase{"fifty per cent builds nothing", 50, 0, 6, {}, 0, 0},
        StoppingCase{"no layer allowed", 0, 0, 0, {}, 0, 0, true},
        StoppingCase{"minimum error reached", 0, 0.005, 6, {0.1, 0.004, 0.003}, 2, 2},
        StoppingCase{"layer without candidates is dropped", 0, 0, 6, {0.3, 9999.0}, 2, 1},
        StoppingCase{"equal minimum stops and keeps the last layer", 0, 0, 6, {0.3, 0.3}, 2, 2}),
    test::NamedBySentence{});
// clang-format on

TEST(CreateNetwork, RefusesWithoutData) {
    Harness h;
    // Keys are queued before the command runs, since run returns only after the command has
    // finished with its waits.
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    EXPECT_EQ(h.wait(0).text(20, 15, 40), " Data has not been read into memory yet!");
    EXPECT_EQ(h.wait(0).attr(20, 15), 0x4F);
    EXPECT_FALSE(isUsable(h.ws->network));
}

// Counts that reach beyond the tables, or X values as read of another shape
// than x, stop the driver before any row or column is touched.
TEST(BuildNetwork, RefusesCountsBeyondTheTables) {
    // Each entry spoils one property of a freshly loaded table. The lambdas capture nothing, which
    // is what lets them convert to the plain function pointer. The last two widen only one of the
    // two matrices, so that x and saved.x differ in shape while the counts stay as loaded.
    const struct {
        const char* name;
        void (*spoil)(DataSet&);
    } cases[] = {
        {"25 variables", [](DataSet& t) { t.variableCount = 25; }},
        {"negative variables", [](DataSet& t) { t.variableCount = -1; }},
        {"151 observations", [](DataSet& t) { t.observationCount = 151; }},
        {"more training rows than observations", [](DataSet& t) { t.trainingCount = t.observationCount + 1; }},
        {"negative training rows", [](DataSet& t) { t.trainingCount = -1; }},
        {"x wider than the values as read", [](DataSet& t) { t.x.grow(t.x.rowCount(), maxVariables + 6); }},
        {"values as read wider than x", [](DataSet& t) { t.saved.x.grow(t.x.rowCount(), maxVariables + 6); }},
    };
    for (const auto& c : cases) {
        auto data = std::make_unique<DataSet>();
        loadFixtureData(*data, "trees.dat", 20);
        c.spoil(*data);
        CandidatePool pool;
        ConstructionObserver unobserved;
        EXPECT_THROW(buildNetwork({*data, StoppingRule{}}, pool, unobserved), std::invalid_argument) << c.name;
    }
}

// The construction works in tables of its own: one stopped by an exception
// after its first layer leaves the data as it was.
TEST(BuildNetwork, AnObserverThatThrowsLeavesTheDataAsItWas) {
    // Throws from the callback that follows the first completed layer, at a point where candidates
    // have been fitted and columns carried over.
    class Stop final : public ConstructionObserver {
    public:
        void layerCompleted(const ConstructionState&) override { throw std::runtime_error("stopped"); }
    };
    auto data = std::make_unique<DataSet>();
    loadFixtureData(*data, "airqual.dat", 90);
    const DataSet before = *data;
    CandidatePool pool;
    Stop stop;
    EXPECT_THROW(buildNetwork({*data, StoppingRule{}}, pool, stop), std::runtime_error);
    EXPECT_EQ(data->x, before.x);
    EXPECT_EQ(data->y, before.y);
    EXPECT_EQ(data->saved.x, before.saved.x);
    EXPECT_EQ(data->variableCount, before.variableCount);
    EXPECT_EQ(data->observationCount, before.observationCount);
    EXPECT_EQ(data->trainingCount, before.trainingCount);
    EXPECT_GT(pool.carriedColumns.columnCount(), 0);  // the work was under way in the pool
}

// Beyond the menus' tables: 400 observations of 30 variables, 435
// candidates a layer, built as fitting the pairs one by one builds it.
TEST(BuildNetwork, DataOfAnySizeBuildsAsTheReferenceDoes) {
    std::mt19937 random(44);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    // Element 0 of each row holds the y value and elements 1 to 30 the variables, which matches
    // the tables' counting from 1.
    std::vector<Observation> rows(400, Observation(31));
    for (Observation& row : rows) {
        for (std::size_t v = 1; v < row.size(); ++v) row[v] = value(random);
        // Only variables 3, 17 and 30 carry the signal, and the noise stays within 0.2 either way.
        row[0] = 1 + row[3] * row[17] - row[30] * row[30] + value(random) / 10;
    }
    StoppingRule options;
    options.maxLayers = 3;
    // Builds the same rows by one of two routes and returns the node count with the outputs for
    // all 400 rows, those beyond the 280 training rows included. The reference fits one pair at a
    // time without workers; the other route shares a pool of 3. Table, pool and settings are new
    // on each call, so no build can lean on an earlier one.
    auto build = [&](bool reference, int blockRows) {
        auto data = std::make_unique<DataSet>(0, 0);
        data->x.grow(400, 30);
        data->y.resize(401);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            data->y[r + 1] = rows[r][0];
            for (std::size_t v = 1; v <= 30; ++v) data->x[r + 1][v] = rows[r][v];
        }
        data->observationCount = 400;
        data->variableCount = 30;
        data->trainingCount = 280;
        // Comes after the table is grown and filled, so that the saved values have the shape of x;
        // the driver refuses a table where the two differ.
        storeSavedCopies(*data);
        CandidatePool pool;
        pool.fitSettings.onePairAtATime = reference;
        pool.fitSettings.blockRows = blockRows;
        if (!reference) pool.fitSettings.workers = std::make_shared<WorkerPool>(3);
        ConstructionObserver unobserved;
        const ConstructionResult built = buildNetwork({data->table(), options}, pool, unobserved);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda that
        // returns a pair cannot do.
        EXPECT_EQ(built.layerCount, 3);
        std::vector<double> outputs;
        NodeEvaluator evaluator(*built.network.root);
        for (int r = 1; r <= 400; ++r) outputs.push_back(evaluator.evaluate(data->x[r]));
        return std::pair(evaluator.nodeCount(), outputs);
    };
    // In one block, and in blocks of 64 rows that end inside the training and the checking rows.
    for (const int blockRows : {defaultBlockRows, 64}) {
        SCOPED_TRACE(blockRows);
        const auto fast = build(false, blockRows), reference = build(true, blockRows);
        EXPECT_EQ(fast.first, reference.first);
        for (std::size_t r = 0; r < fast.second.size(); ++r) {
            // Compares bit patterns, so a difference in the last place fails, as does 0.0 against
            // -0.0, which == would let pass. The fatal form ends at the first differing row
            // instead of reporting up to 400.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(fast.second[r]), std::bit_cast<std::uint64_t>(reference.second[r]))
                << r;
        }
    }
}

// Sees every candidate, and how many the pool holds after each layer.
class CandidateRecorder final : public ConstructionObserver {
public:
    explicit CandidateRecorder(const CandidatePool& pool) : pool_(pool) {}
    void candidateMade(const ConstructionState& state, int p, int q, const CandidateMade& made) override {
        candidates.emplace_back(state.layerCount, p, q, made.number, std::bit_cast<std::uint64_t>(made.error));
    }
    void layerCompleted(const ConstructionState&) override { held.push_back(pool_.candidateCount); }
    std::vector<std::tuple<int, int, int, int, std::uint64_t>> candidates;
    std::vector<int> held;

private:
    const CandidatePool& pool_;
};

// A layer wider than the tables keep whole (370 inputs, 68,265 pairs) holds
// only the candidates it may carry, and builds what the reference builds,
// every candidate seen on the way.
TEST(BuildNetwork, AWideLayerKeepsOnlyItsBestAndBuildsAsTheReferenceDoes) {
    constexpr int variables = 370, observations = 40;
    ASSERT_GT(pairCount(variables), everyCandidateKept);
    std::mt19937 random(45);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    auto data = std::make_unique<DataSet>(0, 0);
    data->x.grow(observations, variables);
    data->y.resize(observations + 1);
    for (int r = 1; r <= observations; ++r) {
        for (int v = 1; v <= variables; ++v) data->x[r][v] = value(random);
        data->y[r] = 1 + data->x[r][3] * data->x[r][170] - data->x[r][300] + value(random) / 10;
    }
    data->observationCount = observations;
    data->variableCount = variables;
    data->trainingCount = 28;
    storeSavedCopies(*data);
    StoppingRule options;
    options.maxLayers = 2;
    for (const int keep : {0, 5}) {
        SCOPED_TRACE(keep);
        auto build = [&](bool reference) {
            CandidatePool pool;
            pool.keepAtMost = keep;
            pool.fitSettings.onePairAtATime = reference;
            if (!reference) pool.fitSettings.workers = std::make_shared<WorkerPool>(3);
            CandidateRecorder recorder(pool);
            const ConstructionResult built = buildNetwork({data->table(), options}, pool, recorder);
            std::vector<std::uint64_t> outputs;
            NodeEvaluator evaluator(*built.network.root);
            for (int r = 1; r <= observations; ++r) {
                outputs.push_back(std::bit_cast<std::uint64_t>(evaluator.evaluate(data->x[r])));
            }
            return std::tuple(std::move(outputs), std::move(recorder.candidates), std::move(recorder.held));
        };
        const auto [fastOutputs, fastCandidates, fastHeld] = build(false);
        const auto [outputs, candidates, held] = build(true);
        EXPECT_EQ(fastOutputs, outputs);
        EXPECT_GT(candidates.size(), pairCount(variables));  // and some of the second layer's
        EXPECT_TRUE(fastCandidates == candidates);
        ASSERT_EQ(fastHeld.size(), 2u);
        EXPECT_GT(fastHeld[0], 0);
        EXPECT_LE(fastHeld[0], keep > 0 ? keep : variables);
        EXPECT_EQ(held[0], static_cast<int>(pairCount(variables)));
    }
}

TEST(CreateNetwork, BuildsReportsAndLeavesTheData) {
    Harness h;
    loadFixtureData(*h.ws, "stackls.dat", 14);
    const DataSet before = h.ws->data;
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    const ScreenShot& done = h.wait(0);
    EXPECT_EQ(done.text(column(2), row(11), 43), "A Neural Network has been constructed with ");
    EXPECT_EQ(done.attr(column(2), row(11)), 0x0E);
    EXPECT_EQ(done.text(column(4), row(2), 10), "Iteration:");
    EXPECT_EQ(done.attr(column(4), row(2)), 0x02);
    EXPECT_EQ(done.text(column(39), row(4), 4), "   0");  // nodes remaining after the last pair
    EXPECT_EQ(done.attr(column(39), row(4)), 0x1F);
    EXPECT_TRUE(isUsable(h.ws->network));
    ASSERT_NE(h.ws->network.root, nullptr);
    EXPECT_EQ(h.ws->data.x, before.x);
    EXPECT_EQ(h.ws->data.variableCount, before.variableCount);
    EXPECT_EQ(h.ws->data.trainingCount, before.trainingCount);
    // The result text starts at column 2 and is 43 characters long, so the layer count stands at
    // column 45. One character is read, which is enough for counts up to 9. The root's level must
    // equal that count, because the root comes from the last layer reported.
    const std::string reported = done.text(column(45), row(11), 1);
    EXPECT_EQ(std::to_string(h.ws->network.root->level), reported);
}

TEST(CreateNetwork, TheAvailableMemoryFitsItsField) {
    Harness h;
    loadFixtureData(*h.ws, "stackls.dat", 14);
    // 21,992,521,728 bytes are about 20973.7 units of 1,048,576 bytes. The fraction is cut off,
    // not rounded, which gives 20973M.
    h.pc.host.freeMemory = [] { return 21'992'521'728LL; };
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    EXPECT_EQ(h.wait(0).text(column(21), row(2), 26), "Available Memory:  20973M ");
}

// The values after each candidate are written only when they will be seen:
// a presentation after every candidate shows each candidate's values.
TEST(CreateNetwork, EveryPresentationShowsTheLastCandidate) {
    // The four fields as text, exactly as the window shows them, so padding and decimals are
    // compared too. The defaulted comparison is what EXPECT_EQ needs for the two vectors.
    struct Shown {
        std::string number, remaining, error, runningMinimum;
        bool operator==(const Shown&) const = default;
    };
    class Expected final : public ConstructionObserver {
    public:
        // Works out what the window should show after each candidate. The number remaining is the
        // count of input pairs less the candidates made: three inputs give 3 * 2 / 2 = 3 pairs, so
        // candidate 1 leaves 2. The widths 4 and 15 equal the lengths read from the screen below.
        void candidateMade(const ConstructionState& state, int, int, const CandidateMade& made) override {
            shown.push_back({intToText(made.number, 4),
                             intToText(state.inputCount * (state.inputCount - 1) / 2 - made.number, 4),
                             realToText(made.error, 15, 7), realToText(state.runningMinimum, 15, 7)});
        }
        void layerCompleted(const ConstructionState&) override {}
        std::vector<Shown> shown;
    };
    Harness h;
    loadFixtureData(*h.ws, "stackls.dat", 15);  // two layers
    Expected expected;
    {
        // The expected values come from a build on a copy with its own pool, under the workspace's
        // stopping rule, so the command afterwards starts from the same data and settings.
        DataSet data = h.ws->data;
        CandidatePool pool;
        buildNetwork({data, h.ws->stopping}, pool, expected);
    }
    std::vector<Shown> presented;
    // Makes a presentation due at every check, so that none is skipped and each candidate can be
    // caught on the screen.
    h.pc.host.presentationDue = [](const Pc&) { return true; };
    h.pc.host.presentSoon = [&](Pc& pc) {
        const ScreenShot screen{pc.console};
        presented.push_back({screen.text(column(15), row(4), 4), screen.text(column(39), row(4), 4),
                             screen.text(column(39), row(6), 15), screen.text(column(39), row(8), 15)});
    };
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    // Two layers of three pairs each. The fixed count also keeps the comparison from passing on
    // two empty lists.
    ASSERT_EQ(expected.shown.size(), 6u);
    EXPECT_EQ(presented, expected.shown);
}

// Runs the command twice on one workspace. The first run leaves a network with a root, so the null
// root at the end shows that the second run replaced it and did not merely leave an empty one. It
// is the 50 per cent demanded, not the layer limit, that keeps the second run from building a
// layer.
TEST(CreateNetwork, NoLayerAllowedReplacesTheNetworkByOneWithoutRoot) {
    Harness h;
    loadFixtureData(*h.ws, "trees.dat", 20);
    h.press(keys::enter).press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    ASSERT_NE(h.ws->network.root, nullptr);
    h.ws->stopping.percentImprovement = 50.0;
    ASSERT_TRUE(h.run(runCreateNetwork));
    h.waitShowing("A Neural Network has been constructed with 0 layers.", 1);
    EXPECT_FALSE(isUsable(h.ws->network));
    EXPECT_EQ(h.ws->network.root, nullptr);
}

// One variable forms 1 * 0 / 2 = 0 pairs, so no layer has a candidate and the minimum shown stays
// at 9999.0. The second layer only equals the first, which ends the loop and keeps the layer,
// hence a count of 2 although there is no node to be the root.
TEST(CreateNetwork, OneVariableGivesTwoEmptyLayersAndNoRoot) {
    Harness h;
    loadFixtureData(*h.ws, "trees.dat", 20);
    h.ws->data.variableCount = 1;
    storeSavedCopies(h.ws->data);
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    EXPECT_TRUE(h.wait(0).contains("A Neural Network has been constructed with 2 layers."));
    EXPECT_EQ(h.wait(0).text(column(39), row(9), 15), "   9999.0000000");
    EXPECT_FALSE(isUsable(h.ws->network));
    EXPECT_EQ(h.ws->network.root, nullptr);
}

// The result line stays as it is; the row below it, and the listing, say
// that nothing usable was built. A built network says nothing of the kind.
TEST(CreateNetwork, NoUsableNodeIsSaidBelowTheResultLine) {
    const std::string unusable = "No usable node found: the network cannot be used.";
    // One variable gives no pair and so no root; two give a single pair and a usable node. The
    // second pass checks that the message is absent where it does not belong.
    for (const int variables : {1, 2}) {
        TempDir dir;
        Harness h;
        loadFixtureData(*h.ws, "trees.dat", 20);
        h.ws->data.variableCount = static_cast<std::int16_t>(variables);
        storeSavedCopies(h.ws->data);
        h.ws->report.outputFile.reset(std::fopen(dir.file("out.lst").c_str(), "wb"));
        h.press(keys::enter);
        ASSERT_TRUE(h.run(runCreateNetwork));
        const bool rootless = variables == 1;
        EXPECT_EQ(h.ws->network.root == nullptr, rootless);
        const ScreenShot& s = h.wait(0);
        EXPECT_EQ(s.text(column(2), row(12), static_cast<int>(unusable.size())) == unusable, rootless);
        // Closes the file, which writes out what is still buffered, before the listing is read
        // back.
        h.ws->report.outputFile.reset();
        const std::string listing = dir.read("out.lst");
        const std::string ending = " layers.\n\r\r\n" + (rootless ? unusable + "\r\n" : "");
        // Without this a listing shorter than the ending would make the subtraction below wrap
        // round, and substr would throw.
        ASSERT_GE(listing.size(), ending.size());
        EXPECT_EQ(listing.substr(listing.size() - ending.size()), ending);
        if (!rootless) continue;
        EXPECT_EQ(s.attr(column(2), row(12)), 0x0E);
        h.press(keys::enter);
        ASSERT_TRUE(h.run(runShowInformation));
        EXPECT_TRUE(h.waits().back().contains("A Neural Network has not been constructed."));
    }
}

TEST(CreateNetwork, ListingFileMatchesTheGoldenCopy) {
    TempDir dir;
    Harness h;
    loadFixtureData(*h.ws, "stackls.dat", 15);  // the second layer has candidates, and is dropped
    h.ws->report.outputFile.reset(std::fopen(dir.file("out.lst").c_str(), "wb"));
    h.ws->report.echoToPrinter = true;
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runCreateNetwork));
    h.ws->report.outputFile.reset();
    const std::string golden = readFile(fixturePath("golden/stackls-create.lst"));
    EXPECT_EQ(dir.read("out.lst"), golden);
    // The printer has the same lines, but only one line after the start line.
    const std::string start = "               Constructing the Neural Network . . .\r\n";
    // Skips the two further characters that the listing has after its start line; from there on
    // both outputs must agree byte for byte.
    EXPECT_EQ(h.printed, start + golden.substr(start.size() + 2));
}

// A full disk under the listing and the printer file loses neither the data
// nor the network: each is reported once, switched off, and the build goes on.
TEST(CreateNetwork, ListingsThatFailAreSwitchedOffAndTheBuildGoesOn) {
    Harness h;
    loadFixtureData(*h.ws, "stackls.dat", 15);
    h.ws->report.outputFileName = "/dev/full";
    // On Linux this device opens normally and fails on writing with "no space left", so the error
    // arises during the build and not at the opening.
    h.ws->report.outputFile.reset(std::fopen("/dev/full", "wb"));
    h.ws->report.echoToPrinter = true;
    h.pc.printer.output = [](std::string_view) { return false; };
    // One key for each of the two error messages and one for the closing prompt, which matches the
    // three waits checked below.
    h.press({keys::enter, keys::enter, keys::enter});
    ASSERT_TRUE(h.run(runCreateNetwork));
    ASSERT_EQ(h.waits().size(), 3u);
    EXPECT_TRUE(h.wait(0).contains("Cannot write the printer file!"));
    EXPECT_TRUE(h.wait(1).contains("Cannot write the output file!"));
    EXPECT_TRUE(h.wait(2).contains("A Neural Network has been constructed with 1 layers."));
    EXPECT_FALSE(h.ws->report.echoToPrinter);
    EXPECT_FALSE(h.ws->report.echoToFile());
    EXPECT_TRUE(isUsable(h.ws->network));
    EXPECT_NE(h.ws->network.root, nullptr);
    EXPECT_TRUE(h.ws->dataLoaded);
}

// The key typed ahead is already waiting when printing starts and brings up the question. The
// queued keys then answer it and the closing prompt. Only a yes switches the printer off; N and a
// function key, stored as '\0', both let the printing go on to the layer's summary.
TEST(CreateNetwork, AKeyDuringPrintingAsksWhetherToStop) {
    struct Answer {
        Key key;
        char answerKey;
    };
    // A two-character key is one answer, and not a yes.
    for (const Answer& answer : {Answer{keys::ch('y'), 'Y'}, Answer{keys::ch('n'), 'N'}, Answer{keys::f(1), '\0'}}) {
        Harness h;
        loadFixtureData(*h.ws, "trees.dat", 20);
        h.ws->report.echoToPrinter = true;
        h.typeAhead(keys::f(2));
        h.press(answer.key).press(keys::enter);
        ASSERT_TRUE(h.run(runCreateNetwork));
        // The key that raised the question must be used up as well, or it would answer the
        // question itself.
        EXPECT_EQ(h.keysLeft(), 0u);
        const ScreenShot& question = h.wait(0);
        EXPECT_EQ(question.text(43, 7, 25), " Abort printing? (y/n) : ");
        EXPECT_EQ(question.attr(43, 7), 0x02);
        EXPECT_EQ(question.attr(42, 6), 0x02);
        EXPECT_EQ(h.ws->answerKey, answer.answerKey);
        const bool yes = answer.answerKey == 'Y';
        EXPECT_EQ(h.ws->report.echoToPrinter, !yes);
        EXPECT_EQ(h.printed.find("Iteration = 1"), std::string::npos);  // the only candidate
        EXPECT_EQ(h.printed.find("For Layer #1") != std::string::npos, !yes);
    }
}

TEST(CreateNetwork, KeysAreNotReadWhileNothingIsPrinted) {
    Harness h;
    loadFixtureData(*h.ws, "trees.dat", 20);
    h.typeAhead(keys::ch('x'));
    // With neither printer nor file in use, the build leaves the key alone. It is still there at
    // the closing prompt, which is therefore answered at once, and no wait is recorded.
    ASSERT_TRUE(h.run(runCreateNetwork));  // the waiting key answers "Press any key"
    EXPECT_TRUE(h.waits().empty());
    EXPECT_TRUE(h.pc.keys.empty());
    EXPECT_TRUE(h.printed.empty());
}

}  // namespace
}  // namespace morvale::test
