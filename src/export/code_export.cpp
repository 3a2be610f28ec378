/*
 * Writes a network, or the polynomial it multiplies out to, as the text of a C function, a Python
 * function or a spreadsheet formula. networkAsCode walks the nodes in evaluation order and gives
 * each a name that later expressions use, while polynomialAsCode writes a single sum. Both take
 * the spelling of the X variables from Inputs, the signs and order of a sum from sumText and the
 * opening comment from header. The order of the operations is part of the output, because
 * regrouping them changes the rounding.
 */
#include "export/code_export.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "export/input_names.h"
#include "export/name_literals.h"
#include "export/number_text.h"
#include "network/evaluator.h"

namespace morvale {

namespace {

// One product of a sum: the coefficient and the factors that follow it.
struct Term {
    double coefficient;
    std::string factors;  // "" or "*x[0]*x[1]" ...
};

// Terms added left to right, as C, Python and spreadsheets all group a + b + c.
// A negative coefficient becomes a subtraction, which rounds exactly as the
// addition of the negated product does.
std::string sumText(const std::vector<Term>& terms, const std::string& between) {
    std::string text;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const Term& term = terms[i];
        // signbit also sees the sign of -0.0, which a comparison with 0 would miss. The sign is
        // written here as the operator and fabs takes it off the number, so it appears once.
        const bool negative = std::signbit(term.coefficient);
        if (i == 0) {
            if (negative) text += "-";
        } else {
            text += between;
            text += negative ? "- " : "+ ";
        }
        text += coefficientText(std::fabs(term.coefficient)) + term.factors;
    }
    // A polynomial without terms still needs an expression to return.
    return text.empty() ? "0.0" : text;
}

// How the code refers to the X variables.
struct Inputs {
    CodeForm form;
    std::int32_t count;
    // A reference: the caller's names must outlive this object.
    const ColumnNames& names;
    std::vector<std::string> identifiers;  // empty without names, and in C

    Inputs(CodeForm form, std::int32_t count, const ColumnNames& names)
        : form(form),
          count(count),
          names(names),
          identifiers(
              form == CodeForm::c
                  ? std::vector<std::string>{}
                  : inputIdentifiers(names, form == CodeForm::python ? NameRules::python : NameRules::spreadsheet)) {}

    // Variables count from 1 but identifiers and x[] from 0, so variable 3 is identifiers[2] or
    // x[2]; a formula without names writes X3.
    std::string operator()(std::int32_t variable) const {
        if (!identifiers.empty()) return identifiers[static_cast<std::size_t>(variable - 1)];
        if (form == CodeForm::formula) return "X" + std::to_string(variable);
        return "x[" + std::to_string(variable - 1) + "]";
    }

    // A name of the data in the code's comment or docstring.
    std::string shown(const std::string& name) const {
        return form == CodeForm::python ? pythonNameText(name) : cNameText(name);
    }

    // With identifiers the function takes one parameter per variable, in the order of the columns;
    // without them it takes a single x that is indexed.
    std::string parameters() const {
        if (identifiers.empty()) return form == CodeForm::c ? "const double x[]" : "x";
        std::string text;
        for (const std::string& identifier : identifiers) text += (text.empty() ? "" : ", ") + identifier;
        return text;
    }
};

std::string nodeName(std::size_t number) { return "node_" + std::to_string(number); }

// The node's polynomial in the order of nodePolynomial: B*n2 + A + C*n3 + (D*n2)*n2 + (E*n3)*n3 + (F*n2)*n3.
std::string nodeText(const NetworkNode& node, const std::string& n2, const std::string& n3) {
    // The factors follow their coefficient without parentheses, so the languages multiply from the
    // left, (D*n2)*n2. Writing the square first could change the last bits.
    return sumText({{node.b, "*" + n2},
                    {node.a, ""},
                    {node.c, "*" + n3},
                    {node.d, "*" + n2 + "*" + n2},
                    {node.e, "*" + n3 + "*" + n3},
                    {node.f, "*" + n2 + "*" + n3}},
                   " ");
}

// A clipped node's value kept within its bounds, in the order of
// OutputRange::keep, so that a NaN stays NaN.
std::string keptText(const NetworkNode& node, const std::string& value, CodeForm form) {
    // A node without bounds gets its bare expression. Otherwise the value is handed over as an
    // argument, so that the long sum is written once although it is compared twice.
    if (!node.range.bounded()) return value;
    const std::string low = coefficientText(node.range.low), high = coefficientText(node.range.high);
    switch (form) {
    case CodeForm::c: return "morvale_keep(" + value + ", " + low + ", " + high + ")";
    case CodeForm::python: return "_keep(" + value + ", " + low + ", " + high + ")";
    case CodeForm::formula: break;
    }
    return "MIN(MAX(" + value + ", " + low + "), " + high + ")";
}

// Both comparisons are false for a NaN, which thus falls through to value; fmin and fmax would
// return a bound instead.
constexpr const char* keepFunctionC =
    "static double morvale_keep(double value, double low, double high)\n{\n"
    "    return value < low ? low : value > high ? high : value;\n}\n\n";
constexpr const char* keepFunctionPython =
    "def _keep(value, low, high):\n"
    "    return low if value < low else high if value > high else value\n\n\n";

std::string inputsText(const Inputs& inputs) {
    const std::string last = std::to_string(inputs.count);
    // Where an identifier differs from the data's name, that name follows in parentheses, as in
    // "X1..X2 as the parameters a, b_1 (b 1)". The identifiers and names.x must run in step, since
    // one index serves both.
    if (!inputs.identifiers.empty()) {
        std::string text = "X1..X" + last + " as the parameters";
        for (std::size_t i = 0; i < inputs.identifiers.size(); ++i) {
            const std::string& name = inputs.names.x[i];
            text += (i == 0 ? " " : ", ") + inputs.identifiers[i] +
                    (inputs.identifiers[i] == name ? "" : " (" + inputs.shown(name) + ")");
        }
        return text;
    }
    return "X1..X" + last + " in x[0]..x[" + std::to_string(inputs.count - 1) + "]";
}

// The names of the elements of x[], a line each.
std::string elementsText(const Inputs& inputs) {
    std::string text;
    // Without names the loop adds nothing, and the C comment goes straight on to its closing
    // sentence.
    for (std::size_t i = 0; i < inputs.names.x.size(); ++i) {
        text += "\n     x[" + std::to_string(i) + "] " + inputs.shown(inputs.names.x[i]);
    }
    return text;
}

// Whether the code sums as the network does (node by node) or as its multiplied-out polynomial.
enum class Summation : std::uint8_t { byNode, expanded };

// The promise of equal bits in C depends on the compiler flag named there: a fused multiply-add
// rounds once where the program rounds twice. A formula gets no header, so that its text begins
// with the equals sign.
std::string header(const std::string& what, const Inputs& inputs, Summation summation) {
    const std::string output = inputs.names.empty() ? "" : " of " + inputs.shown(inputs.names.y);
    const std::string about = "MORVALE " + what + output + "; inputs " + inputsText(inputs) + ".";
    switch (inputs.form) {
    case CodeForm::c:
        // The expanded sums are grouped otherwise, so their roundings differ in the last bits.
        return "/* " + about + elementsText(inputs) +
               (summation == Summation::byNode
                    ? "\n   Compiled with -ffp-contract=off it computes what the program computes, to the bit. */\n\n"
                    : "\n   It computes what the program computes up to rounding: the sums of the polynomial"
                      "\n   round otherwise than the network's. */\n\n");
    case CodeForm::python: return "\"\"\"" + about + "\"\"\"\n\n\n";
    case CodeForm::formula: break;
    }
    return "";
}

std::string monomialText(const Monomial& monomial, const Inputs& inputs) {
    const CodeForm form = inputs.form;
    std::string text;
    // Variable 1 squared times variable 3 gives "*morvale_power(x[0], 2)*x[2]" in C and
    // "*x[0]**2*x[2]" in Python, whose power binds tighter than the product. A constant term has
    // an empty monomial and gets no factors.
    for (const auto& [variable, power] : monomial) {
        const std::string name = inputs(variable);
        if (power == 1) {
            text += "*" + name;
        } else if (form == CodeForm::c) {
            text += "*morvale_power(" + name + ", " + std::to_string(power) + ")";
        } else {
            text += "*" + name + (form == CodeForm::python ? "**" : "^") + std::to_string(power);
        }
    }
    return text;
}

// Repeated multiplication spares the C text an include for pow. The result starts at value and the
// loop runs power - 1 times, so power must be at least 1; for 3 it multiplies twice.
constexpr const char* powerFunction =
    "static double morvale_power(double value, int power)\n{\n"
    "    double result = value;\n"
    "    while (--power > 0) result *= value;\n"
    "    return result;\n}\n\n";

// Has to agree with monomialText on when the helper is called. Without this test a polynomial of
// first powers would carry an unused static function, which compilers may warn about.
bool needsPower(const Polynomial& polynomial) {
    for (const PolynomialTerm& term : polynomial) {
        for (const auto& [variable, power] : term.monomial) {
            if (power > 1) return true;
        }
    }
    return false;
}

}  // namespace

std::string networkAsCode(const NetworkNode& root, std::int32_t variableCount, CodeForm form,
                          const ColumnNames& names) {
    const Inputs inputs(form, variableCount, names);
    const std::vector<const NetworkNode*> order = evaluationOrder(root);
    // Keyed by the node's address, so that a node taking another as input writes its name rather
    // than repeating its expression.
    std::unordered_map<const NetworkNode*, std::string> nodeNames;
    std::string body;
    bool clipped = false;
    for (const NetworkNode* node : order) {
        // A first-layer node reads X variables, the others read earlier nodes. at throws when an
        // input has no name yet, so evaluationOrder must list a node's inputs before the node.
        const std::string n2 =
            node->kind == NodeKind::twoVariables ? inputs(node->leftVariable) : nodeNames.at(node->left);
        const std::string n3 =
            node->kind == NodeKind::twoVariables ? inputs(node->rightVariable) : nodeNames.at(node->right);
        // The size before insertion gives the number: the first node is node_1.
        const std::string name = nodeName(nodeNames.size() + 1);
        const std::string value = keptText(*node, nodeText(*node, n2, n3), form);
        // One bounded node is enough to make the helper necessary.
        clipped = clipped || node->range.bounded();
        switch (form) {
        case CodeForm::c: body += "    const double " + name + " = " + value + ";\n"; break;
        case CodeForm::python: body += "    " + name + " = " + value + "\n"; break;
        // LET takes pairs of name and value and then the result, so two nodes give "=LET(node_1,
        // ..., node_2, ..., node_2)". This is why each pair ends in a comma.
        case CodeForm::formula: body += name + ", " + value + ", "; break;
        }
        nodeNames.emplace(node, name);
    }
    const std::string result = nodeNames.at(&root);
    const std::string what =
        "network of " + std::to_string(root.level) + " layer(s), " + std::to_string(order.size()) + " node(s)";
    const std::string top = header(what, inputs, Summation::byNode);
    switch (form) {
    case CodeForm::c:
        // The helper stands before morvale_predict because C needs it declared before the call.
        return top + (clipped ? keepFunctionC : "") + "double morvale_predict(" + inputs.parameters() + ")\n{\n" +
               body + "    return " + result + ";\n}\n";
    case CodeForm::python:
        return top + (clipped ? keepFunctionPython : "") + "def morvale_predict(" + inputs.parameters() + "):\n" +
               body + "    return " + result + "\n";
    case CodeForm::formula: break;
    }
    return "=LET(" + body + result + ")\n";
}

std::string polynomialAsCode(const Polynomial& polynomial, std::int32_t variableCount, CodeForm form,
                             const ColumnNames& names) {
    const Inputs inputs(form, variableCount, names);
    std::vector<Term> terms;
    // The terms keep the order of the polynomial, which is thus also the order in which the
    // exported code adds them.
    for (const PolynomialTerm& term : polynomial)
        terms.push_back({term.coefficient, monomialText(term.monomial, inputs)});
    const std::string what = "network multiplied out, " + std::to_string(polynomial.size()) + " term(s)";
    const std::string top = header(what, inputs, Summation::expanded);
    switch (form) {
    case CodeForm::c:
        return top + (needsPower(polynomial) ? powerFunction : "") + "double morvale_predict(" + inputs.parameters() +
               ")\n{\n    return " + sumText(terms, "\n        ") + ";\n}\n";
    // The parentheses let a Python expression run over several lines, one term on each; C needs
    // none.
    case CodeForm::python:
        return top + "def morvale_predict(" + inputs.parameters() + "):\n    return (" +
               sumText(terms, "\n            ") + ")\n";
    case CodeForm::formula: break;
    }
    // The formula stays on one line, so its terms are parted by a blank; without terms it reads
    // "=0.0".
    return "=" + sumText(terms, " ") + "\n";
}

}  // namespace morvale
