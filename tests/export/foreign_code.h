// Exported code run by the tools it is written for: a C compiler, python3.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace morvale::test {

using PredictFunction = double (*)(const double*);

// Compiles C source into a shared object (C99, pedantic, warnings as errors,
// -ffp-contract=off) and loads it; empty message when it worked.
struct CompiledC {
    explicit CompiledC(const std::string& source);
    ~CompiledC();
    CompiledC(const CompiledC&) = delete;
    CompiledC& operator=(const CompiledC&) = delete;
    TempDir dir;
    void* library = nullptr;
    PredictFunction predict = nullptr;
    std::string message;
};

// The external symbols an object file of the C source defines, sorted; a
// message in their place when it does not compile.
std::vector<std::string> definedCSymbols(const std::string& source);

bool havePython();

// The names the Python source defines when imported, dunders aside, sorted,
// then what the import printed; a message when it fails.
std::vector<std::string> definedPythonNames(const std::string& source);

// Runs morvale_predict of the Python source on every row; the results as
// the hexadecimal bytes of each double, little-endian.
std::vector<std::string> runPython(const std::string& source, const std::vector<std::vector<double>>& rows);

// The bytes of value as runPython writes them.
std::string doubleBytes(double value);

}  // namespace morvale::test
