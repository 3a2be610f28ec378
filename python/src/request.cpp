/*
 * Translates between Python keyword arguments and a BuildRequest, driven by the table
 * buildOptions. Each argument is looked up in the table, checked for its Python type here, and
 * passed to the request's setters, whose refusals about the value become ValueError. The way back
 * walks the same table, so an option added there with an existing kind of values appears in the
 * dict and in the option table without a change here.
 */
#include "request.h"

#include <string>
#include <utility>
#include <vector>

namespace morvale::python {

namespace {

// numpy.bool_ is not a subclass of Python's bool, so the results of NumPy comparisons need a check
// of their own.
bool isBool(py::handle value) {
    // Kept for the life of the process: a static py::object would be released after the interpreter is gone.
    static const py::object& numpyBool = *new py::object(py::module_::import("numpy").attr("bool_"));
    return py::isinstance<py::bool_>(value) || py::isinstance(value, numpyBool);
}

[[noreturn]] void wrongType(const OptionSpec& option, py::handle value, const char* expected) {
    throw py::type_error(std::string(option.name) + ": " + py::repr(value).cast<std::string>() + " is not " + expected);
}

// The value's refusal, none when it is taken.
Refusal setFromPython(BuildRequest& request, const OptionSpec& option, py::handle value) {
    // None is handled before the type checks, so options of each kind accept it.
    if (value.is_none()) {
        setNone(request, option);
        return std::nullopt;
    }
    // Truthiness is not enough: 1 or "yes" raises TypeError instead of switching the flag on.
    if (std::holds_alternative<Flag>(option.values)) {
        if (!isBool(value)) wrongType(option, value, "a bool");
        setFlag(request, option, value.cast<bool>());
        return std::nullopt;
    }
    if (std::holds_alternative<WholeRange>(option.values)) {
        // Python's bool is a subclass of int and would pass PyIndex_Check, so True is turned away
        // first. The index protocol lets NumPy integers in and keeps floats out, even 3.0.
        if (isBool(value) || !PyIndex_Check(value.ptr())) wrongType(option, value, "an int");
        // PyNumber_Index returns a new reference, which is stolen here so that it is released
        // once; null means that a Python error is already set.
        const auto whole = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (!whole) throw py::error_already_set();
        // Passed on as decimal text, so an int too large for a C++ type does not overflow in a
        // cast: 10**30 arrives as 31 digits.
        return setWhole(request, option, py::str(whole).cast<std::string>(), Spelling::python);
    }
    if (std::holds_alternative<RealRange>(option.values)) {
        // An int has __float__ and is accepted, so 1 becomes 1.0; a bool has it too and must be
        // excluded by name.
        if (isBool(value) || py::isinstance<py::str>(value) || !py::hasattr(value, "__float__")) {
            wrongType(option, value, "a float");
        }
        const double real = PyFloat_AsDouble(value.ptr());
        // -1.0 is both a valid value and the error signal of PyFloat_AsDouble, so only a pending
        // Python error makes it a failure.
        if (real == -1.0 && PyErr_Occurred()) throw py::error_already_set();
        return setReal(request, option, real, Spelling::python);
    }
    if (!py::isinstance<py::str>(value)) wrongType(option, value, "a str");
    return setName(request, option, value.cast<std::string>());
}

py::object pythonValue(const OptionDefault& value) {
    // One overload for each type the default can hold; std::visit picks by the stored type, so a
    // bool stays a bool and does not turn into an int.
    struct Value {
        py::object operator()(std::monostate) const { return py::none(); }
        py::object operator()(std::uint64_t whole) const { return py::int_(whole); }
        py::object operator()(double real) const { return py::float_(real); }
        py::object operator()(std::string_view name) const { return py::str(std::string(name)); }
        py::object operator()(bool on) const { return py::bool_(on); }
    };
    return std::visit(Value{}, value);
}

// Tests the same alternatives as setFromPython, with str as the remainder in both; a new kind of
// values has to be added to both.
const char* kindOf(const OptionSpec& option) {
    if (std::holds_alternative<Flag>(option.values)) return "bool";
    if (std::holds_alternative<WholeRange>(option.values)) return "int";
    if (std::holds_alternative<RealRange>(option.values)) return "float";
    return "str";
}

}  // namespace

BuildRequest requestOf(const py::kwargs& options) {
    BuildRequest request;
    // The set of defaults first: the values of the others are taken over it.
    std::vector<std::pair<py::handle, py::handle>> ordered;
    for (const auto& [key, value] : options) {
        const bool first = py::str(key).cast<std::string>() == buildOptions.front().name;
        // Only the first option of the table jumps to the front, the others keep their order: with
        // F as that option, a, F, b becomes F, a, b. The handles borrow from options, which
        // outlives the vector.
        ordered.insert(first ? ordered.begin() : ordered.end(), {key, value});
    }
    for (const auto& [key, value] : ordered) {
        const std::string name = py::str(key);
        const OptionSpec* option = findBuildOption(name);
        if (!option) throw py::type_error("no build option is named " + name);
        // The first refusal ends the call, and the partly filled request is dropped with it.
        if (const Refusal refusal = setFromPython(request, *option, value)) {
            throw py::value_error(name + ": " + *refusal);
        }
    }
    return request;
}

py::dict requestDict(const BuildRequest& request) {
    py::dict values;
    for (const OptionSpec& option : buildOptions) {
        values[py::str(std::string(option.name))] = pythonValue(valueOf(request, option));
    }
    return values;
}

py::list optionTable() {
    py::list table;
    for (const OptionSpec& option : buildOptions) {
        py::dict entry;
        entry["name"] = std::string(option.name);
        entry["kind"] = kindOf(option);
        entry["default"] = pythonValue(option.fallback);
        entry["default_text"] = defaultText(option);
        entry["bounds"] = boundsText(option, Spelling::python);
        entry["command_line_bounds"] = boundsText(option, Spelling::commandLine);
        entry["option"] = optionLabel(option, Spelling::commandLine);
        entry["help"] = std::string(option.help);
        table.append(entry);
    }
    return table;
}

}  // namespace morvale::python
