/*
 * Multiplies a network out by walking its nodes in evaluation order, so that both inputs of a node
 * are expanded before the node itself. With p and q as its input polynomials, a node becomes a +
 * b*p + c*q + d*p*p + e*q*q + f*p*q, and an ordered map keyed by monomial collects like terms as
 * they arrive. Each node's sum must keep to the term limit, while one budget of products is used
 * up by all nodes together. Passing either limit ends the whole expansion with no result.
 */
#include "export/polynomial.h"

#include <map>
#include <unordered_map>

#include "network/evaluator.h"

namespace morvale {

namespace {

int degree(const Monomial& monomial) {
    int total = 0;
    for (const auto& [variable, power] : monomial) total += power;
    return total;
}

// Equal degrees are settled at the first difference: X1^2, then X1*X2, then X2^2. The same order
// serves the map's keys and the finished polynomial.
struct TermOrder {
    bool operator()(const Monomial& a, const Monomial& b) const {
        const int da = degree(a), db = degree(b);
        if (da != db) return da < db;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i].first != b[i].first) return a[i].first < b[i].first;
            if (a[i].second != b[i].second) return a[i].second > b[i].second;
        }
        // Powers are at least 1, so monomials of one degree that agree this far are equal, and the
        // answer is false, as a map needs for equal keys.
        return a.size() < b.size();
    }
};

using Terms = std::map<Monomial, double, TermOrder>;

struct TooManyTerms {};

class Expansion {
public:
    Expansion(std::size_t maxTerms, std::size_t maxProducts) : maxTerms_(maxTerms), productsLeft_(maxProducts) {}

    // value * factor added into sum.
    void addScaled(Terms& sum, const Terms& value, double factor) const {
        if (factor == 0) return;
        for (const auto& [monomial, coefficient] : value) add(sum, monomial, factor * coefficient);
    }

    // factor * p * q added into sum.
    void addProduct(Terms& sum, const Terms& p, const Terms& q, double factor) {
        if (factor == 0) return;
        // A product of polynomials has at least |p| + |q| - 1 terms.
        if (p.size() + q.size() > maxTerms_ + 1) throw TooManyTerms{};
        const std::size_t products = p.size() * q.size();
        if (products > productsLeft_) throw TooManyTerms{};
        // Charged before the work starts, and for the products formed, not for the terms that
        // remain of them.
        productsLeft_ -= products;
        for (const auto& [pm, pc] : p) {
            for (const auto& [qm, qc] : q) add(sum, product(pm, qm), factor * pc * qc);
        }
    }

    static Terms variable(std::int32_t number) { return Terms{{Monomial{{number, 1}}, 1.0}}; }

    void dropZeros(Terms& terms) const {
        std::erase_if(terms, [](const auto& term) { return term.second == 0; });
        // The constant term is put in without add, so the limit is tested here too.
        if (terms.size() > maxTerms_) throw TooManyTerms{};
    }

private:
    void add(Terms& sum, const Monomial& monomial, double value) const {
        auto [place, isNew] = sum.try_emplace(monomial, value);
        if (!isNew) place->second += value;
        // Exact cancellation of whole terms is too rare to wait for.
        if (sum.size() > maxTerms_) throw TooManyTerms{};
    }

    // Merges two lists sorted by variable and adds the powers where both have it: X1*X2^2 times
    // X2*X3 gives X1*X2^3*X3.
    static Monomial product(const Monomial& a, const Monomial& b) {
        Monomial result;
        std::size_t i = 0, j = 0;
        while (i < a.size() || j < b.size()) {
            if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
                result.push_back(a[i++]);
            } else if (i == a.size() || b[j].first < a[i].first) {
                result.push_back(b[j++]);
            } else {
                result.push_back({a[i].first, a[i].second + b[j].second});
                ++i, ++j;
            }
        }
        return result;
    }

    std::size_t maxTerms_;
    std::size_t productsLeft_;
};

}  // namespace

std::optional<Polynomial> expandNetwork(const NetworkNode& root, std::size_t maxTerms, std::size_t maxProducts) {
    Expansion expansion(maxTerms, maxProducts);
    std::unordered_map<const NetworkNode*, Terms> expanded;
    try {
        for (const NetworkNode* node : evaluationOrder(root)) {
            const Terms p = node->kind == NodeKind::twoVariables ? Expansion::variable(node->leftVariable)
                                                                 : expanded.at(node->left);
            const Terms q = node->kind == NodeKind::twoVariables ? Expansion::variable(node->rightVariable)
                                                                 : expanded.at(node->right);
            Terms sum;
            if (node->a != 0) sum.emplace(Monomial{}, node->a);
            expansion.addScaled(sum, p, node->b);
            expansion.addScaled(sum, q, node->c);
            // Squares go through the general product: (X1 + X2)^2 costs four products, and its two
            // X1*X2 terms meet in add.
            expansion.addProduct(sum, p, p, node->d);
            expansion.addProduct(sum, q, q, node->e);
            expansion.addProduct(sum, p, q, node->f);
            expansion.dropZeros(sum);
            expanded.emplace(node, std::move(sum));
        }
    } catch (const TooManyTerms&) {
        return std::nullopt;
    }
    Polynomial result;
    // The map's order is already the promised one. If all terms vanish the polynomial is empty,
    // which is still a result and not the same as none.
    for (const auto& [monomial, coefficient] : expanded.at(&root)) result.push_back({coefficient, monomial});
    return result;
}

}  // namespace morvale
