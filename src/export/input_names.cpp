/*
 * Turns column names into identifiers for Python or a spreadsheet: characters outside the
 * permitted set become underscores, and an underscore goes before a bad start or after a reserved
 * word. inputIdentifiers applies this column by column and numbers repeats, so an identifier can
 * depend on the columns before it. The NameRules value handed down picks the character set, the
 * reserved words and whether case counts. inputsUsedText stands apart and builds a descriptive
 * line from the names themselves.
 */
#include "export/input_names.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "network/evaluator.h"
#include "platform/numtext.h"

namespace morvale {

namespace {

constexpr std::array<std::string_view, 35> pythonKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

bool isNameCharacter(char c, NameRules rules) {
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return alphanumeric || (rules == NameRules::spreadsheet && c == '.');
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the run of characters from start that keep to the rule.
std::size_t runOf(std::string_view text, std::size_t start, bool (*keeps)(char)) {
    std::size_t end = start;
    while (end < text.size() && keeps(text[end])) ++end;
    return end - start;
}

// A name a spreadsheet would take for a cell, in any case: A1 to XFD1048576
// (one to three letters, then digits), R, C, R1C1 (R, digits or none, C,
// digits or none), TRUE, FALSE.
bool looksLikeCell(const std::string& name) {
    std::string upper = name;
    std::ranges::transform(upper, upper.begin(), upperCase);
    if (upper == "TRUE" || upper == "FALSE" || upper == "R" || upper == "C") return true;
    const std::size_t letters = runOf(upper, 0, isLetter);
    // AB12 is two letters and then digits to its end, so it counts as a cell; in AB1X the digits
    // stop short of the end, so it does not.
    if (letters >= 1 && letters <= 3 && letters < upper.size() &&
        runOf(upper, letters, isDigit) == upper.size() - letters)
        return true;
    if (!upper.starts_with('R')) return false;
    // For R1C1, c is 2, the place of the C, and the one digit after it reaches the end. RC gives c
    // = 1 and an empty run, which matches too.
    const std::size_t c = 1 + runOf(upper, 1, isDigit);
    return c < upper.size() && upper[c] == 'C' && runOf(upper, c + 1, isDigit) == upper.size() - c - 1;
}

// A spreadsheet's names are one name in any case.
std::string comparedForm(std::string name, NameRules rules) {
    if (rules != NameRules::spreadsheet) return name;
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

bool isReserved(const std::string& name, NameRules rules) {
    // Nodes are node_1, node_2 ...; the function is morvale_predict.
    const std::string compared = comparedForm(name, rules);
    if (compared.starts_with("node_") || compared == "morvale_predict") return true;
    if (rules == NameRules::spreadsheet) return looksLikeCell(name);
    return std::find(pythonKeywords.begin(), pythonKeywords.end(), name) != pythonKeywords.end();
}

std::string identifierFor(const std::string& name, NameRules rules) {
    std::string identifier;
    // Works on bytes, so a two-byte UTF-8 letter becomes two underscores.
    for (const char c : name) identifier += isNameCharacter(c, rules) ? c : '_';
    // "2nd leaf" arrives here as 2nd_leaf and becomes _2nd_leaf; an empty name becomes a lone
    // underscore.
    if (identifier.empty() || (identifier.front() >= '0' && identifier.front() <= '9') || identifier.front() == '.') {
        identifier.insert(0, "_");
    }
    // Tested on the repaired spelling, since replacing characters can itself produce a reserved
    // name, as "node 1" turning into node_1.
    if (isReserved(identifier, rules)) identifier += '_';
    return identifier;
}

}  // namespace

std::string inputsUsedText(const NetworkNode& root, const ColumnNames& names) {
    const std::vector<int> used = usedVariables(root);
    std::string text = "Output " + names.y + " from";
    for (std::size_t i = 0; i < used.size(); ++i) text += (i == 0 ? " " : ", ") + variableName(names, used[i]);
    return text;
}

std::vector<std::string> inputIdentifiers(const ColumnNames& names, NameRules rules) {
    std::vector<std::string> identifiers;
    std::unordered_set<std::string> taken;
    for (const std::string& name : names.x) {
        const std::string base = identifierFor(name, rules);
        std::string identifier = base;
        // Columns "a b" and "a-b" both give a_b, and the second becomes a_b_2. Each candidate is
        // looked up again, because an earlier column may already hold that name.
        for (int n = 2; taken.contains(comparedForm(identifier, rules)); ++n)
            identifier = base + "_" + std::to_string(n);
        taken.insert(comparedForm(identifier, rules));
        identifiers.push_back(identifier);
    }
    return identifiers;
}

}  // namespace morvale
