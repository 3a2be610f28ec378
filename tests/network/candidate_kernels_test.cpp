// The fast paths of a layer agree bit for bit with fitting its pairs one by
// one: on every candidate of every example data set, and on hostile columns.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dataset/reader.h"
#include "network/candidate_fits.h"
#include "network/candidate_kernels.h"
#include "network/construction.h"
#include "network/evaluator.h"
#include "network/layers.h"
#include "network_support.h"

namespace morvale {
namespace {

using test::bits;

// The default settings with the kernel path fixed, so a test decides which code runs.
FitSettings on(KernelPath path) {
    FitSettings settings;
    settings.path = path;
    return settings;
}

// The portable path is present on any machine. The AVX2 one is added only where the processor has
// the instructions, because running it elsewhere would stop the program.
std::vector<KernelPath> availablePaths() {
    std::vector<KernelPath> paths{KernelPath::portable};
    if (avx2Available()) paths.push_back(KernelPath::avx2);
    return paths;
}

const char* nameOf(KernelPath path) { return path == KernelPath::avx2 ? "avx2" : "portable"; }

// Each path's fit of every pair of the layer against addCandidate, then the
// layer is made and carried so the next one runs on node outputs.
void expectLayersMatchTheReference(const DataSet& data, int layers) {
    // Holds the candidates fitted one by one and, from the second layer on, the node outputs that
    // serve as inputs.
    CandidatePool pool;
    std::int16_t inputCount = data.variableCount;
    // Stops early when fewer than two inputs were carried, as there is then no pair to fit.
    for (std::int16_t layer = 1; layer <= layers && inputCount >= 2; ++layer) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        const bool firstLayer = layer == 1;
        // Numbering starts again with each layer, so candidate i of the pool is also entry i of
        // the list below.
        pool.candidateCount = 0;
        // Entry 0 is a filler, because candidates are numbered from 1.
        std::vector<std::array<double, 7>> expected{{}};
        for (int p = 1; p < inputCount; ++p) {
            // Pairs run (1, 2), (1, 3) and so on, then (2, 3). The fast paths number their fits in
            // this same order, so an index is enough to match them.
            for (int q = p + 1; q <= inputCount; ++q) {
                const CandidateMade made = addCandidate(data, pool, p, q, firstLayer, layer);
                const NetworkNode& node = *pool.candidateNodes[made.number];
                expected.push_back({node.a, node.b, node.c, node.d, node.e, node.f, made.error});
            }
        }
        for (KernelPath path : availablePaths()) {
            SCOPED_TRACE(nameOf(path));
            std::vector<CandidateFit> fits;
            // Every path reads the same tables, which are still those of this layer because
            // nothing has been carried yet.
            fitLayerCandidates(layerTables(data, pool, inputCount, firstLayer), fits, on(path));
            for (std::size_t i = 1; i < expected.size(); ++i) {
                const CandidateFit& fit = fits[i];
                const double actual[] = {fit.a, fit.b, fit.c, fit.d, fit.e, fit.f, fit.error};
                for (std::size_t k = 0; k < 7; ++k) {
                    // Bits are compared because overflow can leave a NaN, which would not equal
                    // itself, and because 0.0 and -0.0 must not pass for each other.
                    ASSERT_EQ(bits(actual[k]), bits(expected[i][k]))
                        << "candidate " << i << ", value " << k << ": " << actual[k] << " vs " << expected[i][k];
                }
            }
        }
        // Done only after all the paths are compared: the next call replaces the inputs they were
        // fitted on.
        makeLayerCandidates(data, pool, inputCount, firstLayer, layer, nullptr);
        inputCount = buildNextLayerInputs(data, pool);
    }
}

// Reads with the default selection and limits. The training count is left to the caller, which
// tries several.
std::unique_ptr<DataSet> readExample(const std::string& name) {
    auto data = std::make_unique<DataSet>();
    std::ifstream file(std::string(MORVALE_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    const DataReadResult result = readObservations(file, DataSelection{}, ReadLimits{}, *data);
    EXPECT_EQ(result.status, ReadStatus::ok) << name;
    // The counts actually read become the sizes of the data set, and the loops over rows and
    // variables depend on them.
    data->observationCount = result.rowsRead;
    data->variableCount = result.variablesRead;
    return data;
}

// The processor's own answer, as the compiler's check gives it.
TEST(CandidateKernels, TheAvx2KernelRunsWhereTheProcessorCan) {
#if MORVALE_AVX2_KERNEL
    // The macro says that the kernel was built; whether it may run is still the processor's
    // answer, so the two checks must agree.
    EXPECT_EQ(avx2Available(), __builtin_cpu_supports("avx2") != 0);
#else
    EXPECT_FALSE(avx2Available());
#endif
}

TEST(CandidateKernels, AgreeWithTheReferenceOnTheExamples) {
    for (const char* name : {"airqual.dat", "longley.dat", "mtcars.dat", "stackls.dat", "swiss.dat", "trees.dat"}) {
        SCOPED_TRACE(name);
        auto data = readExample(name);
        // The usual split, and training sets of the smallest and largest size.
        for (int training : {data->observationCount * 2 / 3, 6, data->observationCount - 1}) {
            SCOPED_TRACE("training " + std::to_string(training));
            data->trainingCount = static_cast<std::int16_t>(training);
            // The fit reads x while the first layer's outputs are scored on the saved copy, so the
            // copy must be in place before the layers run.
            storeSavedCopies(*data);
            expectLayersMatchTheReference(*data, 3);
        }
    }
}

// Here too rows and variables are numbered from 1.
struct HostileCase {
    const char* name;
    std::function<double(int r, int v)> x;
    std::function<double(int r)> y;
};

using test::wave;

TEST(CandidateKernels, AgreeWithTheReferenceOnHostileColumns) {
    // 1e-310 lies below 2.2e-308, the smallest normal double, so arithmetic on it loses digits.
    // 1.7e308 is just within range, and its square is infinite. Signed zeros show whether a path
    // changes the sign of a zero, which an ordinary comparison would miss.
    const HostileCase cases[] = {
        {"constant columns", [](int r, int v) { return v <= 3 ? 3.0 : wave(r, v); }, [](int r) { return 1.0 + r % 4; }},
        {"all columns equal", [](int r, int) { return wave(r, 1); }, [](int r) { return 2 + wave(r, 1); }},
        {"everything constant", [](int, int) { return 1.0; }, [](int) { return 5.0; }},
        {"zeros and negative zeros", [](int r, int v) { return (r + v) % 3 ? 0.0 : -0.0; },
         [](int r) { return r % 2; }},
        {"huge", [](int r, int v) { return 1e30 * wave(r, v); }, [](int r) { return 1e30 * (2 + wave(r, 2)); }},
        {"tiny", [](int r, int v) { return 1e-30 * wave(r, v); }, [](int r) { return 1e-30 * (2 + wave(r, 2)); }},
        {"denormal", [](int r, int v) { return 1e-310 * wave(r, v); }, [](int r) { return 2 + wave(r, 2); }},
        {"squares overflow", [](int r, int v) { return v == 2 ? 1e160 * wave(r, v) : wave(r, v); },
         [](int r) { return 1 + wave(r, 3); }},
        {"fourth powers overflow", [](int r, int v) { return 1e80 * wave(r, v); }, [](int r) { return wave(r, 4); }},
        {"values overflow", [](int r, int v) { return r == 3 && v == 5 ? 1.7e308 : wave(r, v); },
         [](int r) { return wave(r, 1); }},
        {"huge and tiny side by side", [](int r, int v) { return v % 2 ? 1e30 * wave(r, v) : 1e-30 * wave(r, v); },
         [](int r) { return 3 + wave(r, 5); }},
        {"checking y all zero", [](int r, int v) { return wave(r, v); },
         [](int r) { return r <= 13 ? wave(r, 7) : 0.0; }},
    };
    // 9 columns: batches of four lanes and a tail of one.
    for (const HostileCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<test::Observation> rows;
        for (int r = 1; r <= 20; ++r) {
            test::Observation row{test.y(r)};
            for (int v = 1; v <= 9; ++v) row.push_back(test.x(r, v));
            rows.push_back(row);
        }
        // The first 13 rows train, which is why the case with y all zero in checking sets it to 0
        // from row 14 on.
        auto data = test::makeDataSet(rows, 13);
        expectLayersMatchTheReference(*data, 3);
    }
}

// The outputs carried into the next layer, on values of every kind: each
// lane gives the bits of the node's polynomial, unused lanes change nothing.
TEST(CandidateKernels, CarriedOutputsAreTheNodesPolynomials) {
    std::mt19937 random(6);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    // Position 0 is a filler, since variables count from 1. The fixed values bring in a negative
    // zero, a denormal and one large enough to overflow when squared; 20 random ones follow.
    std::vector<double> row{0.0, 1.5, -0.0, 1e-310, 1e200, -7.25, 1e-30, 3.0, 2.0};
    for (int v = 0; v < 20; ++v) row.push_back(value(random));
    // Seven nodes need two groups of four lanes and leave the last lane of the second unused.
    std::vector<NetworkNode> nodes(7);
    std::vector<CarriedGroup> groups(2);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        NetworkNode& node = nodes[k];
        // Node 3 reads 1e200 as its left input and also has the coefficient 1e300, so the kernel
        // has to overflow in the same way as the scalar polynomial.
        node.a = value(random), node.b = k == 3 ? 1e300 : value(random), node.c = value(random);
        node.d = value(random), node.e = value(random), node.f = value(random) * 1e-3;
        node.leftVariable = static_cast<int>(1 + k);
        // Counts back from the end of the row, so the right inputs are random values.
        node.rightVariable = static_cast<int>(row.size() - 1 - k);
        CarriedGroup& group = groups[k / 4];
        const double coefficients[6] = {node.a, node.b, node.c, node.d, node.e, node.f};
        // Coefficients are stored by coefficient and then by lane, so that one load takes the same
        // coefficient of four nodes. Node 5 goes to group 1, lane 1.
        for (std::size_t i = 0; i < 6; ++i) group.coefficients[i][k % 4] = coefficients[i];
        group.left[k % 4] = static_cast<std::size_t>(node.leftVariable);
        group.right[k % 4] = static_cast<std::size_t>(node.rightVariable);
    }
    for (KernelPath path : availablePaths()) {
        SCOPED_TRACE(nameOf(path));
        // Filled with -1 so that a lane the kernel failed to write would show.
        std::vector<double> out(8, -1.0);
        candidateKernel(path).carriedOutputs(groups.data(), groups.size(), row.data(), out.data());
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const double expected = nodePolynomial(nodes[k], row[static_cast<std::size_t>(nodes[k].leftVariable)],
                                                   row[static_cast<std::size_t>(nodes[k].rightVariable)]);
            EXPECT_EQ(bits(out[k]), bits(expected)) << k;
        }
        // The unused lane was never given a node and has to come out as positive zero.
        EXPECT_EQ(bits(out[7]), bits(0.0));
    }
}

// Fills a data set up to both limits, with a fixed seed so that its rows are the same in each test
// that asks for them.
std::vector<test::Observation> largestDataSetRows() {
    std::mt19937 random(14);
    std::uniform_real_distribution<double> value(-2.0, 3.0);
    std::vector<test::Observation> rows;
    for (int r = 1; r <= maxObservations; ++r) {
        // The 0 holds the place of y, which can be computed only after the inputs of the row are
        // drawn.
        test::Observation row{0};
        for (int v = 1; v <= maxVariables; ++v) row.push_back(value(random));
        row[0] = 1 + row[1] * row[5] - row[9] * row[9] + 0.1 * value(random);
        rows.push_back(row);
    }
    return rows;
}

// The largest data set the menus take: every tail width of a batch.
TEST(CandidateKernels, AgreeWithTheReferenceOnTheLargestDataSet) {
    // 100 rows train and the remaining ones check.
    auto data = test::makeDataSet(largestDataSetRows(), 100);
    expectLayersMatchTheReference(*data, 3);
}

// Threads share a layer's pairs; every candidate comes out as on one thread,
// and a whole construction builds the same network.
TEST(CandidateKernels, ThreadsGiveTheResultsOfOne) {
    auto data = test::makeDataSet(largestDataSetRows(), 100);
    CandidatePool alone;
    ConstructionObserver unobserved;
    StoppingRule options;
    options.maxLayers = 4;
    // Makes the layer limit the only reason to stop, so the threads work on several layers.
    options.percentImprovement = -1e9;
    const Network one = buildNetwork({*data, options}, alone, unobserved).network;
    // Five threads do not divide the work evenly into powers of two, and 16 may exceed the
    // processors present.
    for (int threads : {2, 5, 16}) {
        SCOPED_TRACE(threads);
        CandidatePool shared;
        shared.fitSettings.workers = std::make_shared<WorkerPool>(threads);
        const Network many = buildNetwork({*data, options}, shared, unobserved).network;
        // Both the root and the node count are settled before outputs are compared.
        ASSERT_NE(many.root, nullptr);
        NodeEvaluator oneEvaluator(*one.root), manyEvaluator(*many.root);
        ASSERT_EQ(oneEvaluator.nodeCount(), manyEvaluator.nodeCount());
        for (int r = 1; r <= data->observationCount; ++r) {
            // Compares what the networks compute, over training and checking rows alike.
            EXPECT_EQ(bits(manyEvaluator.evaluate(data->x[r])), bits(oneEvaluator.evaluate(data->x[r]))) << r;
        }
        std::vector<CandidateFit> oneFits, manyFits;
        // The first layer reads the data's own variables, so the state the pool was left in by the
        // construction does not matter here.
        const LayerTables tables = layerTables(*data, alone, data->variableCount, true);
        fitLayerCandidates(tables, oneFits);
        fitLayerCandidates(tables, manyFits, shared.fitSettings);
        for (std::size_t i = 1; i < oneFits.size(); ++i) {
            // The error depends on all the coefficients and on the order of the sums, so a
            // difference in either is likely to appear here.
            ASSERT_EQ(bits(manyFits[i].error), bits(oneFits[i].error)) << i;
            ASSERT_EQ(bits(manyFits[i].e), bits(oneFits[i].e)) << i;
        }
    }
}

struct TableCase {
    // Rows above training are used for checking only.
    int rows, columns, training;
    // Doubles from one row to the next. 37 for 30 columns leaves unused space, so a kernel that
    // took the column count for the row width would read the wrong cells.
    std::size_t stride;
    std::size_t sampleEvery;  // candidates compared with the scalar code
    // Rows added up together before their sum joins the total; the grouping decides how the result
    // is rounded.
    int blockRows = defaultBlockRows;
};

// Tables beyond the menus' limits, with room to spare in each row: 600 rows
// (more than one kernel block of rows) and 30 columns (435 candidates), and a
// table of 5.9 MB, whose rows are taken in several passes; and both summed in
// blocks of rows, one block ending inside a pass and one at the end of the
// training rows. The fits agree with the scalar sums and solve on the same
// tables and with the error summed in row order by blocks, on one thread and
// on several.
TEST(CandidateKernels, AgreeWithTheReferenceOnTablesOfAnySize) {
    // Both smaller block sizes end exactly at the training rows: 420 is 60 * 7 and 9000 is 2 *
    // 4500.
    for (const TableCase& test : {TableCase{600, 30, 420, 37, 1}, TableCase{12000, 60, 9000, 61, 17},
                                  TableCase{600, 30, 420, 37, 3, 7}, TableCase{12000, 60, 9000, 61, 41, 4500}}) {
        SCOPED_TRACE(std::to_string(test.rows) + " rows in blocks of " + std::to_string(test.blockRows));
        // Seeded by the column count, so two cases of the same size get the same table and differ
        // only in their blocks and in how many pairs are sampled.
        std::mt19937 random(static_cast<unsigned>(test.columns));
        std::uniform_real_distribution<double> value(-2.0, 3.0);
        // One row more than asked for, because row 0 and column 0 stay unused.
        std::vector<double> table((static_cast<std::size_t>(test.rows) + 1) * test.stride);
        std::vector<double> y(static_cast<std::size_t>(test.rows) + 1);
        auto at = [&](int r, int c) -> double& {
            return table[static_cast<std::size_t>(r) * test.stride + static_cast<std::size_t>(c)];
        };
        for (int r = 1; r <= test.rows; ++r) {
            for (int c = 1; c <= test.columns; ++c) at(r, c) = value(random);
            // Uses columns 3 and 7 of the row, so it has to follow the loop that fills them.
            y[static_cast<std::size_t>(r)] = 1 + at(r, 3) * at(r, 7) + 0.1 * value(random);
        }
        // The table is given twice, once as the values to fit and once as the values to score;
        // here they are the same.
        const LayerTables tables{table.data(),  table.data(), test.stride,  y.data(),
                                 test.training, test.rows,    test.columns, test.blockRows};
        for (KernelPath path : availablePaths()) {
            SCOPED_TRACE(nameOf(path));
            std::vector<CandidateFit> fits, threadedFits;
            fitLayerCandidates(tables, fits, on(path));
            FitSettings threaded = on(path);
            threaded.workers = std::make_shared<WorkerPool>(5);
            fitLayerCandidates(tables, threadedFits, threaded);
            // Counts pairs in the order of the fits and is raised before any pair is skipped, so
            // it stays in step.
            std::size_t number = 0;
            for (int p = 1; p < test.columns; ++p) {
                for (int q = p + 1; q <= test.columns; ++q) {
                    const CandidateFit& fit = fits[++number];
                    // Stands before the sampling below, so the threaded fits are compared for all
                    // pairs.
                    ASSERT_EQ(bits(threadedFits[number].error), bits(fit.error)) << p << "," << q;
                    ASSERT_EQ(bits(threadedFits[number].f), bits(fit.f)) << p << "," << q;
                    // Solving by scalar code is slow on the large tables, so only some pairs go
                    // on. The very last pair always does: 60 columns give 1770 pairs, and every
                    // 17th makes 104, with number 1770 added to them.
                    if (number % test.sampleEvery != 0 && p != test.columns - 1) continue;
                    // The slow way: sums built entry by entry and then solved. The solution is
                    // indexed from 1, so k[1] to k[6] are a to f.
                    const BasisVector k =
                        solveNormalEquations(buildNormalMatrix(tables, p, q), buildRightHandSide(tables, p, q));
                    NetworkNode node = test::variableNode(p, q, {k[1], k[2], k[3], k[4], k[5], k[6]});
                    const auto difference = [&](int r) {
                        return y[static_cast<std::size_t>(r)] - nodePolynomial(node, at(r, p), at(r, q));
                    };
                    // Covers the checking rows only and uses the same blocks as the kernel, since
                    // adding the rows in one run could round differently.
                    const double squaredError = sumByBlocks(test.training + 1, test.rows, test.blockRows,
                                                            [&](int r) { return difference(r) * difference(r); });
                    const double squaredOutput = sumByBlocks(test.training + 1, test.rows, test.blockRows, [&](int r) {
                        return y[static_cast<std::size_t>(r)] * y[static_cast<std::size_t>(r)];
                    });
                    const double actual[] = {fit.a, fit.b, fit.c, fit.d, fit.e, fit.f, fit.error};
                    // The error is the sum of squared differences set against the sum of squares
                    // of y over the same rows.
                    const double expected[] = {
                        k[1], k[2], k[3], k[4], k[5], k[6], relativeError(squaredError, squaredOutput)};
                    for (std::size_t i = 0; i < 7; ++i) {
                        ASSERT_EQ(bits(actual[i]), bits(expected[i])) << p << "," << q << ": " << i;
                    }
                }
            }
        }
    }
}

// Where x and the saved copy differ, the fit takes x and the first layer's
// outputs take the saved copy, on every path. One value as read
// makes some outputs overflow on a training row only.
TEST(CandidateKernels, FitXAndScoreTheDataAsRead) {
    std::vector<test::Observation> rows;
    for (int r = 1; r <= 14; ++r)
        rows.push_back({wave(r, 0), wave(r, 1), wave(r, 2), wave(r, 3), wave(r, 4), wave(r, 5)});
    auto data = test::makeDataSet(rows, 9);
    for (int r = 1; r <= 6; ++r) {
        // Changes x on six of the nine training rows after the data set was made, so the saved
        // copy keeps the old values there.
        for (int v = 1; v <= 5; ++v) data->x[r][v] = 10.0 * r - v;
    }
    // Row 8 is a training row and x is not touched, so the value has no part in the fit, yet the
    // outputs computed from the saved copy overflow.
    data->saved.x[8][3] = 1e200;
    CandidatePool reference;
    for (int p = 1; p < 5; ++p) {
        // Numbers the pairs as above: (1, 2) is candidate 1 and (1, 3) is candidate 2.
        for (int q = p + 1; q <= 5; ++q) addCandidate(*data, reference, p, q, true, 1);
    }
    for (KernelPath path : availablePaths()) {
        std::vector<CandidateFit> fits;
        // True asks for the tables of a first layer, where the saved copy is scored; later layers
        // take carried outputs.
        fitLayerCandidates(layerTables(*data, reference, 5, true), fits, on(path));
        for (int i = 1; i <= reference.candidateCount; ++i) {
            EXPECT_EQ(bits(fits[static_cast<std::size_t>(i)].error), bits(reference.candidateRecords[i]->error))
                << nameOf(path) << " " << i;
            EXPECT_EQ(bits(fits[static_cast<std::size_t>(i)].f), bits(reference.candidateNodes[i]->f));
        }
    }
    // An overflow on a training row is enough to make the candidate unusable, although its error
    // is summed over checking rows. This also proves that the loop above compared at least one
    // such case.
    EXPECT_EQ(reference.candidateRecords[2]->error, unusableError);  // the pair (1, 3)
}

}  // namespace
}  // namespace morvale
