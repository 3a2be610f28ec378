/*
 * Multiplies networks out into polynomials of the input variables and checks the result in two
 * ways. Small networks are compared with the exact formula text, and a built example network with
 * the evaluator, once by summing the terms here and once through compiled C. The last tests cover
 * refusal: expandNetwork returns no polynomial when the terms or the work of multiplying exceed a
 * limit, so its result has to be tested before use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "export/code_export.h"
#include "export/foreign_code.h"
#include "export/polynomial.h"
#include "network/evaluator.h"
#include "network/network_support.h"
#include "support/example_network.h"

namespace morvale::test {
namespace {

// Sums in long double to keep the rounding error of this check small. A term without variables
// contributes its bare coefficient, and an empty polynomial gives 0. The row is indexed by
// variable number, from 1.
double evaluatePolynomial(const Polynomial& polynomial, std::span<const double> row) {
    long double sum = 0;
    for (const PolynomialTerm& term : polynomial) {
        long double product = term.coefficient;
        for (const auto& [variable, power] : term.monomial) {
            product *= std::pow(static_cast<long double>(row[static_cast<std::size_t>(variable)]), power);
        }
        sum += product;
    }
    return static_cast<double>(sum);
}

TEST(Expansion, OneNodeGivesItsOwnTermsInOrder) {
    NodePool pool;
    const auto* root = pool.create(variableNode(1, 3, {1, 2, 3, 4, 5, 6}));
    const auto polynomial = expandNetwork(*root);
    ASSERT_TRUE(polynomial);
    // Terms are sorted by degree, then by variable, not in the order of the coefficients: the
    // product 6*X1*X3 comes before 5*X3^2, although the node stores the square first.
    EXPECT_EQ(polynomialAsCode(*polynomial, 3, CodeForm::formula),
              "=1.0 + 2.0*X1 + 3.0*X3 + 4.0*X1^2 + 6.0*X1*X3 + 5.0*X3^2\n");
}

TEST(Expansion, SharedInputIsCollectedAndZerosDropped) {
    // (x1 + x2) * (x1 - x2) = x1^2 - x2^2: the x1*x2 terms cancel.
    NodePool pool;
    const auto* sum = pool.create(variableNode(1, 2, {0, 1, 1, 0, 0, 0}));
    const auto* difference = pool.create(variableNode(1, 2, {0, 1, -1, 0, 0, 0}));
    // Only the product coefficient is nonzero, so the root is exactly sum times difference.
    const auto* root = pool.create(joinNode(sum, difference, {0, 0, 0, 0, 0, 1}));
    const auto polynomial = expandNetwork(*root);
    ASSERT_TRUE(polynomial);
    EXPECT_EQ(polynomialAsCode(*polynomial, 2, CodeForm::formula), "=1.0*X1^2 - 1.0*X2^2\n");
    EXPECT_EQ(polynomialAsCode(*polynomial, 2, CodeForm::python).substr(0, 3), "\"\"\"");
}

TEST(Expansion, ExampleNetworkAgreesWithTheNetworkAndItsCompiledForm) {
    Harness h;
    buildExampleNetwork(h, "swiss.dat", 32, 8);
    const NetworkNode& root = *h.ws->network.root;
    ASSERT_EQ(root.level, 2);
    const auto polynomial = expandNetwork(root);
    ASSERT_TRUE(polynomial);
    const CompiledC compiled(polynomialAsCode(*polynomial, h.ws->data.variableCount, CodeForm::c));
    ASSERT_EQ(compiled.message, "");
    NodeEvaluator evaluator(root);
    for (int i = 1; i <= h.ws->data.observationCount; ++i) {
        const std::span<const double> row = h.ws->data.x[i];
        const double expected = evaluator.evaluate(row);
        // The expanded form does its arithmetic in another order than the nodes, so the rounding
        // differs. The comparison allows a relative error of one millionth instead of asking for
        // equal bits.
        EXPECT_NEAR(evaluatePolynomial(*polynomial, row), expected, 1e-6 * std::fabs(expected)) << "row " << i;
        EXPECT_NEAR(compiled.predict(&row[1]), expected, 1e-6 * std::fabs(expected)) << "row " << i;
    }
}

TEST(Expansion, RefusedBeyondTheTermLimit) {
    // Each layer doubles the degree in two variables: degree 2^L has up to (2^L+1)(2^L+2)/2 terms.
    NodePool pool;
    const NetworkNode* left = pool.create(variableNode(1, 2, {0.5, 1, 1, 1, 1, 1}));
    const NetworkNode* right = pool.create(variableNode(1, 2, {0.25, 1, -1, 1, 1, -1}));
    std::vector<std::pair<int, std::size_t>> sizes;  // layers, terms
    for (int layer = 2; layer <= 6; ++layer) {
        const NetworkNode* next = pool.create(joinNode(left, right, {1, 1, 1, 1, 1, 1}));
        right = pool.create(joinNode(left, right, {1, -1, 1, 1, -1, 1}));
        left = next;
        const auto polynomial = expandNetwork(*left, 1000);
        // A size of 0 records a refusal.
        sizes.emplace_back(layer, polynomial ? polynomial->size() : 0);
    }
    // Layer 2 has degree 4 and so at most 5*6/2 = 15 terms, of which some cancel to leave 11.
    // Layers 3 to 5 reach their bounds of 45, 153 and 561. Layer 6, of degree 64, could have
    // 65*66/2 = 2145, and the limit of 1000 refuses it.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, std::size_t>>{{2, 11}, {3, 45}, {4, 153}, {5, 561}, {6, 0}}));
    NodePool small;
    const auto* one = small.create(variableNode(1, 2, {1, 2, 3, 4, 5, 6}));
    // The limit is inclusive: a node with six terms passes at 6 and is refused at 5.
    EXPECT_TRUE(expandNetwork(*one, 6));
    EXPECT_FALSE(expandNetwork(*one, 5));
}

// Terms in one variable collapse: degree 4096 has only 4097 terms, yet the
// square of such a polynomial forms 16 million products of terms. A network
// with many such nodes is refused at once, not after minutes of work.
TEST(Expansion, RefusedWhenMultiplyingOutTakesTooMuchWork) {
    NodePool pool;
    const std::array<double, 6> all{1, 1, 1, 1, 1, 1};
    const NetworkNode* p = pool.create(variableNode(1, 2, {1, 1, 0, 1, 0, 0}));  // 1 + x1 + x1^2
    const NetworkNode* q = pool.create(variableNode(1, 3, {2, 1, 0, 1, 0, 0}));  // 2 + x1 + x1^2
    // The degree starts at 2 and doubles in each of the 11 rounds, which gives 4096 for p and q.
    for (int layer = 2; layer <= 12; ++layer) {
        const NetworkNode* next = pool.create(joinNode(p, q, all));
        q = pool.create(joinNode(q, p, all));
        p = next;
    }
    std::vector<const NetworkNode*> level;  // 32 nodes of degree 8192, then sums of them
    // The constant differs from node to node, so no two of the 32 are the same polynomial.
    for (int i = 1; i <= 32; ++i) level.push_back(pool.create(joinNode(p, q, {1.0 * i, 1, 1, 1, 1, 1})));
    // Adds the nodes in pairs, 32 to 16 and so on down to 1. The count must be a power of two, or
    // level[i + 1] would run past the end.
    while (level.size() > 1) {
        std::vector<const NetworkNode*> sums;
        for (std::size_t i = 0; i < level.size(); i += 2)
            sums.push_back(pool.create(joinNode(level[i], level[i + 1], {0, 1, 1, 0, 0, 0})));
        level = sums;
    }
    // The result would have at most 8193 terms, as it is in x1 alone, so this refusal is about the
    // work of getting there.
    EXPECT_FALSE(expandNetwork(*level.front()));
}

}  // namespace
}  // namespace morvale::test
