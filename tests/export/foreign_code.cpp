/*
 * Runs generated C and Python outside the test program and brings the results back. Each helper
 * writes the source to a temporary directory, builds a shell command around it, and reads the
 * output from a file there. C is either loaded into this process, to be called through a function
 * pointer, or only compiled to list its symbols. Python is imported by a small driver script,
 * which lists the module's names or evaluates rows from standard input. Failures come back as text
 * in the result, not as exceptions.
 */
#include "export/foreign_code.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "export/number_text.h"

namespace morvale::test {

namespace {

// Callers rely only on zero meaning that the whole command succeeded.
int runShell(const std::string& command) { return std::system(command.c_str()); }

// A final line end adds no empty line, and empty text gives an empty list.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// The steps depend on one another, so the first failure sets message and returns with predict
// still null. Callers check message before they call predict.
CompiledC::CompiledC(const std::string& source) {
    dir.write("network.c", source);
    const std::string library_path = dir.file("network.so");
    // Without -ffp-contract=off the compiler could fuse a multiplication and an addition into one
    // step with a single rounding, and the last bit could differ from the evaluator's.
    const std::string command = std::string(MORVALE_C_COMPILER) +
                                " -std=c99 -pedantic -Wall -Wextra -Werror -O2 -ffp-contract=off -shared -fPIC -o " +
                                library_path + " " + dir.file("network.c") + " 2>" + dir.file("errors.txt");
    if (runShell(command) != 0) {
        message = "the compiler refused the code: " + dir.read("errors.txt");
        return;
    }
    // RTLD_NOW makes an unresolved symbol fail here and not at the first call. RTLD_LOCAL keeps
    // the morvale_predict of this library out of the symbol lookup of libraries loaded later.
    library = dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        message = dlerror();
        return;
    }
    predict = reinterpret_cast<PredictFunction>(dlsym(library, "morvale_predict"));
    if (predict == nullptr) message = "no morvale_predict in the compiled code";
}

// Runs before the member dir is destroyed, so the library is unloaded first. A copy of predict
// kept beyond this point would dangle.
CompiledC::~CompiledC() {
    if (library != nullptr) dlclose(library);
}

std::vector<std::string> definedCSymbols(const std::string& source) {
    TempDir dir;
    dir.write("network.c", source);
    const std::string object = dir.file("network.o");
    // Both commands write to out.txt. If compiling fails, nm does not run and the compiler's
    // messages stay there; otherwise nm overwrites the file with the symbols.
    const std::string command = std::string(MORVALE_C_COMPILER) + " -std=c99 -pedantic -Wall -Wextra -Werror -c -o " +
                                object + " " + dir.file("network.c") + " 2>" + dir.file("out.txt") +
                                " && nm -g --defined-only --format=just-symbols " + object + " >" +
                                dir.file("out.txt") + " 2>&1";
    const int status = runShell(command);
    std::vector<std::string> symbols = linesOf(dir.read("out.txt"));
    if (status != 0) symbols.push_back("the compiler refused the code");
    return symbols;
}

// An empty path, or one that ends in NOTFOUND, counts as no interpreter.
bool havePython() {
    return std::string(MORVALE_PYTHON).size() > 0 && !std::string(MORVALE_PYTHON).ends_with("NOTFOUND");
}

std::vector<std::string> definedPythonNames(const std::string& source) {
    TempDir dir;
    dir.write("network.py", source);
    dir.write("names.py",
              "import importlib.util, sys\n"
              "spec = importlib.util.spec_from_file_location('network', sys.argv[1])\n"
              "network = importlib.util.module_from_spec(spec)\n"
              "spec.loader.exec_module(network)\n"
              "print('\\n'.join(sorted(n for n in vars(network) if not n.startswith('__'))))\n");
    // With -W error a warning, such as one about an invalid escape in a string, fails the import.
    // Text printed during the import lands in the same file, so a caller expecting exactly one
    // name notices it.
    const std::string command = std::string(MORVALE_PYTHON) + " -W error " + dir.file("names.py") + " " +
                                dir.file("network.py") + " >" + dir.file("out.txt") + " 2>&1";
    const int status = runShell(command);
    std::vector<std::string> names = linesOf(dir.read("out.txt"));
    if (status != 0) names.push_back("python3 failed");
    return names;
}

std::vector<std::string> runPython(const std::string& source, const std::vector<std::vector<double>>& rows) {
    TempDir dir;
    dir.write("network.py", source);
    dir.write("run.py",
              "import importlib.util, struct, sys\n"
              "spec = importlib.util.spec_from_file_location('network', sys.argv[1])\n"
              "network = importlib.util.module_from_spec(spec)\n"
              "spec.loader.exec_module(network)\n"
              "for line in sys.stdin:\n"
              "    x = [float(v) for v in line.split()]\n"
              "    print(struct.pack('<d', network.morvale_predict(x)).hex())\n");
    std::string input;
    for (const auto& row : rows) {
        // The driver parses this text with float(), so it must carry enough digits to restore the
        // same double; otherwise the two sides would compute from different inputs.
        for (double value : row) input += coefficientText(value) + " ";
        input += "\n";
    }
    dir.write("rows.txt", input);
    const std::string command = std::string(MORVALE_PYTHON) + " " + dir.file("run.py") + " " + dir.file("network.py") +
                                " <" + dir.file("rows.txt") + " >" + dir.file("out.txt") + " 2>&1";
    const int status = runShell(command);
    std::vector<std::string> results = linesOf(dir.read("out.txt"));
    // Added after whatever was printed, so the list normally has one entry more than complete rows
    // and a check of its size fails.
    if (status != 0) results.push_back("python3 failed");
    return results;
}

// Shifting takes the lowest byte first whatever the byte order of the machine, and writes the high
// half of each byte first. For 1.0, whose bits are 3ff0000000000000, the text is 000000000000f03f.
std::string doubleBytes(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 8; ++i, bits >>= 8) {
        text += digits[(bits >> 4) & 15];
        text += digits[bits & 15];
    }
    return text;
}

}  // namespace morvale::test
