// Any text as a CSV header whose names reach the exports: each export of a
// network over them is plain ASCII, its comment or docstring closed once, and
// the names in the formula identifiers only.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dataset/column_names.h"
#include "dataset/csv_reader.h"
#include "export/code_export.h"
#include "network/node_pool.h"

using namespace morvale;

namespace {

constexpr char delimiters[] = {',', ';', '\t'};

bool isPlainAscii(std::string_view code) {
    for (const char c : code) {
        if ((c < ' ' || c > '~') && c != '\n') return false;
    }
    return true;
}

// The text opens its comment or docstring at the start and closes it only where the code begins.
bool closedOnce(std::string_view code, std::string_view open, std::string_view close, std::string_view then) {
    const std::size_t end = code.find(close, open.size());
    return code.starts_with(open) && end != std::string_view::npos && code.substr(end + close.size()).starts_with(then);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const CsvFormat format{delimiters[data[0] % 3], true};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ColumnNames names;
    try {
        const CsvHeader header = readCsvHeader(text, format);
        if (header.columnCount < 3) return 0;
        const ColumnChoice choice{1, chooseColumns("all", header.names, header.columnCount, 1)};
        names = namesOf(choice, header.names);
    } catch (const CsvError&) {
        return 0;
    } catch (const ColumnChoiceError&) {
        return 0;
    }
    NetworkNode node;
    node.kind = NodeKind::twoVariables;
    node.leftVariable = 1;
    node.rightVariable = static_cast<std::int32_t>(names.x.size());
    node.level = 1;
    node.a = node.b = node.c = node.d = node.e = node.f = 0.5;
    NodePool pool;
    const NetworkNode& root = *pool.create(node);
    const auto count = static_cast<std::int32_t>(names.x.size());
    const std::string c = networkAsCode(root, count, CodeForm::c, names);
    const std::string python = networkAsCode(root, count, CodeForm::python, names);
    const std::string formula = networkAsCode(root, count, CodeForm::formula, names);
    if (!isPlainAscii(c) || !closedOnce(c, "/* ", "*/", "\n\ndouble morvale_predict(")) std::abort();
    if (!isPlainAscii(python) || !closedOnce(python, "\"\"\"", "\"\"\"", "\n\n\ndef morvale_predict(")) std::abort();
    if (!isPlainAscii(formula) || formula.find_first_of("\"'\\") != std::string::npos) std::abort();
    if (formula.find('\n') != formula.size() - 1) std::abort();
    return 0;
}
