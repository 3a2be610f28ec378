/*
 * Records how a network was built, as a Study, and converts that to and from JSON. studyOf gathers
 * the record from the rows and the build request, studyJson writes it, and studyFromJson reads it
 * back through Reader, which carries the place of a value into the message of a refusal. Refusals
 * are thrown as std::invalid_argument for the caller to catch. What studyJson leaves out,
 * studyFromJson treats as optional or ties to the split method, so a change to one needs its match
 * in the other.
 */
#include "netfile/study.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "network/criteria.h"
#include "platform/quoted_text.h"
#include "request/build_options.h"

namespace morvale {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Shared by splitName and readSplitKind, so the words written are the words accepted.
constexpr std::array<std::pair<SplitKind, const char*>, 4> splitNames{{{SplitKind::first, "first"},
                                                                       {SplitKind::every, "every"},
                                                                       {SplitKind::shuffle, "shuffle"},
                                                                       {SplitKind::checkFile, "check file"}}};

// A kind absent from the table is written as "first".
const char* splitName(SplitKind kind) {
    for (const auto& [split, name] : splitNames) {
        if (split == kind) return name;
    }
    return "first";
}

// to_chars writes no leading zeros, so they are added: 0x1f gives "1f", then fourteen zeros before
// it. readFingerprint insists on the full 16 digits.
std::string hashText(std::uint64_t hash) {
    std::array<char, 16> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), hash, 16);
    // The error needs no test, as 16 hexadecimal digits hold the largest 64-bit value.
    const std::string text(digits.data(), end);
    return std::string(16 - text.size(), '0') + text;
}

ordered_json fingerprintJson(const DataFingerprint& fingerprint) {
    return {{"rows", fingerprint.rows}, {"columns", fingerprint.columns}, {"hash", hashText(fingerprint.hash)}};
}

// A member of the study, read with the place named in a refusal.
class Reader {
public:
    // Keeps a reference to the JSON, which must outlive the Reader. Since the type is checked
    // here, the other methods can look up members without asking again.
    Reader(const json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object.is_object()) fail("must be an object");
    }

    bool has(const char* key) const { return object_.contains(key); }

    // The test comes first because operator[] on a const object requires the key to exist.
    const json& at(const char* key) const {
        if (!has(key)) fail(std::string("\"") + key + "\" is missing");
        return object_[key];
    }

    std::string place(const char* key) const { return where_ + "." + key; }

    // low should be 0 or more, as with the callers here: a value above the int64 maximum turns
    // negative when converted and is then refused as too low.
    std::int64_t whole(const char* key, std::int64_t low, std::int64_t high) const {
        const json& value = at(key);
        if (!value.is_number_integer() || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high) {
            throw std::invalid_argument(place(key) + ": must be a whole number from " + std::to_string(low) + " to " +
                                        std::to_string(high));
        }
        return value.get<std::int64_t>();
    }

    // Seeds use the whole unsigned 64-bit range, which whole cannot return. The parser stores
    // integers from 0 up as unsigned, so a negative or fractional number fails this test.
    std::uint64_t seed(const char* key) const {
        const json& value = at(key);
        if (!value.is_number_unsigned())
            throw std::invalid_argument(place(key) + ": must be a whole number, 0 or more");
        return value.get<std::uint64_t>();
    }

    std::string text(const char* key) const {
        const json& value = at(key);
        if (!value.is_string()) throw std::invalid_argument(place(key) + ": must be a string");
        return value.get<std::string>();
    }

    // A name the commands act on (a criterion fitted on every row refuses an interval), so only a known one.
    template <typename Value, std::size_t count>
    std::string name(const char* key, const std::array<NamedChoice<Value>, count>& choices) const {
        const std::string value = text(key);
        for (const auto& choice : choices) {
            if (choice.name == value) return value;
        }
        throw std::invalid_argument(place(key) + ": " + quotedForMessage(value) + " is not one it takes");
    }

    bool flag(const char* key) const {
        const json& value = at(key);
        if (!value.is_boolean()) throw std::invalid_argument(place(key) + ": must be true or false");
        return value.get<bool>();
    }

    // The place grows with the nesting, so a fault in the split's seed is reported at
    // study.split.seed.
    Reader object(const char* key) const { return {at(key), place(key)}; }

    [[noreturn]] void fail(const std::string& reason) const { throw std::invalid_argument(where_ + ": " + reason); }

private:
    const json& object_;
    std::string where_;
};

// The largest int32, so that values checked against it can be cast to 32-bit fields without loss.
constexpr std::int64_t mostCount = std::numeric_limits<std::int32_t>::max();

DataFingerprint readFingerprint(const Reader& reader) {
    DataFingerprint fingerprint;
    fingerprint.rows = reader.whole("rows", 0, mostCount);
    fingerprint.columns = static_cast<std::int32_t>(reader.whole("columns", 0, mostCount));
    const std::string hash = reader.text("hash");
    const auto [end, error] = std::from_chars(hash.data(), hash.data() + hash.size(), fingerprint.hash, 16);
    // from_chars accepts fewer digits and stops at the first character it cannot use, so the
    // length and the end are tested too: "1f" and sixteen characters ending in "g" are both
    // refused.
    if (hash.size() != 16 || error != std::errc{} || end != hash.data() + hash.size()) {
        reader.fail("\"hash\" must be 16 hexadecimal digits");
    }
    return fingerprint;
}

std::vector<std::string> readNames(const Reader& reader, const char* key) {
    const json& list = reader.at(key);
    if (!list.is_array()) reader.fail(std::string("\"") + key + "\" must be a list of names");
    std::vector<std::string> names;
    for (const json& name : list) {
        if (!name.is_string() || name.get<std::string>().empty()) {
            reader.fail(std::string("\"") + key + "\" must be a list of names");
        }
        names.push_back(name.get<std::string>());
    }
    return names;
}

// inputCount comes from the data's column count, and the list needs one entry for each input
// column, including those with 0 past values.
Lags readLags(const Reader& reader, int inputCount) {
    Lags lags;
    lags.y = static_cast<int>(reader.whole("output", 0, mostCount));
    const json& inputs = reader.at("inputs");
    if (!inputs.is_array() || inputs.size() != static_cast<std::size_t>(inputCount)) {
        reader.fail("\"inputs\" must be a list of one number of past values for each input column");
    }
    for (const json& count : inputs) {
        // A negative number is not stored as unsigned, so the first test refuses it before the
        // conversion.
        if (!count.is_number_unsigned() || count.get<std::uint64_t>() > static_cast<std::uint64_t>(mostCount)) {
            reader.fail("\"inputs\" must hold whole numbers from 0 to " + std::to_string(mostCount));
        }
        lags.input.push_back(count.get<int>());
    }
    return lags;
}

SplitKind readSplitKind(const Reader& reader) {
    const std::string method = reader.text("method");
    for (const auto& [split, name] : splitNames) {
        if (method == name) return split;
    }
    // fail does not return, which is why no value follows it.
    reader.fail("\"method\" must be first, every, shuffle or check file");
}

// Copies the text, so the study owns its names and does not depend on the request. The option must
// be one whose value is a name, or std::get throws.
std::string nameIn(const BuildRequest& request, const OptionSpec& option) {
    return std::string(std::get<std::string_view>(valueOf(request, option)));
}

}  // namespace

// The values are matched to the members of Study by position. Node, criterion and algorithm are
// neighbouring strings, so swapping two of them would still compile.
Study studyOf(const RowStudy& rows, const BuildRequest& request) {
    return {rows,
            nameIn(request, buildOption("node")),
            nameIn(request, buildOption("criterion")),
            nameIn(request, buildOption("algorithm")),
            request.folds,
            request.seed,
            request.blockRows,
            nameIn(request, buildOption("blend"))};
}

bool Study::fittedOnAllRows() const { return algorithm == "subsets" || criterion == "press" || criterion == "kfold"; }

// Meant for a study where fittedOnAllRows holds; for another it would name a criterion that is not
// the cause. The algorithm goes first: subsets with press gives "--algorithm subsets".
std::string Study::fittedOnAllRowsBy() const {
    return algorithm == "subsets" ? "--algorithm subsets" : "--criterion " + criterion;
}

ordered_json studyJson(const Study& study) {
    const RowStudy& rows = study.rows;
    ordered_json document = ordered_json::object();
    // ordered_json keeps its members in a vector, so adding one to document can move the others
    // and leave this reference dangling. output must be complete before the next member is added,
    // and the same goes for split below.
    ordered_json& output = document["output"] = ordered_json::object();
    if (!rows.columns.y.empty()) output["name"] = rows.columns.y;
    if (rows.yColumn > 0) output["column"] = rows.yColumn;
    if (!rows.columns.x.empty()) document["inputs"] = rows.columns.x;
    if (rows.lags) {
        ordered_json inputs = ordered_json::array();
        // Column 0 is the output, so the inputs run from 1. Data of 4 columns gives 3 entries, the
        // number readLags asks for.
        for (int j = 1; j < rows.data.columns; ++j) inputs.push_back(rows.lags->of(j));
        document["lags"] = {{"output", rows.lags->y}, {"inputs", inputs}};
    }
    document["dropIncomplete"] = rows.dropIncomplete;
    ordered_json& split = document["split"] = {{"method", splitName(rows.split)}};
    // every and seed are written just for the method that uses them, and studyFromJson requires
    // them under the same condition.
    if (rows.split == SplitKind::every) split["every"] = rows.every;
    if (rows.split == SplitKind::shuffle) split["seed"] = rows.shuffleSeed;
    split["training"] = rows.trainingCount;
    split["checking"] = rows.checkingCount;
    split["test"] = rows.testCount;
    document["node"] = study.node;
    document["criterion"] = study.criterion;
    document["folds"] = study.folds;
    document["seed"] = study.seed;
    document["blockRows"] = study.blockRows;
    document["algorithm"] = study.algorithm;
    // Only where there is one, so that the networks of every other build read as they always did.
    if (study.blend != "none") document["blend"] = study.blend;
    if (study.selectionError) document["selectionError"] = *study.selectionError;
    document["data"] = fingerprintJson(rows.data);
    if (!rows.checkData.empty()) document["checkData"] = fingerprintJson(rows.checkData);
    if (!rows.testData.empty()) document["testData"] = fingerprintJson(rows.testData);
    return document;
}

Study studyFromJson(const json& value) {
    // Members it does not ask for are passed over, unlike unknown members at the top of the
    // document.
    const Reader reader(value, "study");
    Study study;
    RowStudy& rows = study.rows;
    // Read first, because the column count sets how many names and lags must follow.
    rows.data = readFingerprint(reader.object("data"));
    if (rows.data.columns < 1) reader.fail("\"data\" must have one column or more");
    if (reader.has("checkData")) rows.checkData = readFingerprint(reader.object("checkData"));
    if (reader.has("testData")) rows.testData = readFingerprint(reader.object("testData"));
    const Reader output = reader.object("output");
    if (output.has("name")) rows.columns.y = output.text("name");
    if (output.has("column")) rows.yColumn = static_cast<int>(output.whole("column", 1, mostCount));
    // One column is the output: data of 4 columns has 3 inputs. The check for at least one column
    // keeps this from going below zero.
    const int inputCount = rows.data.columns - 1;
    if (reader.has("inputs")) {
        rows.columns.x = readNames(reader, "inputs");
        if (rows.columns.x.size() != static_cast<std::size_t>(inputCount)) {
            reader.fail("\"inputs\" must name each of the data's " + std::to_string(inputCount) + " input columns");
        }
    }
    // lags stays unset when the member is absent, which studyJson writes for rows without lags.
    if (reader.has("lags")) rows.lags = readLags(reader.object("lags"), inputCount);
    rows.dropIncomplete = reader.flag("dropIncomplete");
    const Reader split = reader.object("split");
    rows.split = readSplitKind(split);
    // At least 2. For the other methods every keeps its initial value, even if the document has
    // the member.
    if (rows.split == SplitKind::every) rows.every = static_cast<int>(split.whole("every", 2, mostCount));
    if (rows.split == SplitKind::shuffle) rows.shuffleSeed = split.seed("seed");
    rows.trainingCount = static_cast<int>(split.whole("training", 0, mostCount));
    rows.checkingCount = static_cast<int>(split.whole("checking", 0, mostCount));
    rows.testCount = static_cast<int>(split.whole("test", 0, mostCount));
    study.node = reader.name("node", nodeFormNames);
    study.criterion = reader.name("criterion", criterionNames);
    study.algorithm = reader.name("algorithm", algorithmNames);
    study.folds = static_cast<int>(reader.whole("folds", 2, mostCount));
    study.seed = reader.seed("seed");
    study.blockRows = static_cast<int>(reader.whole("blockRows", 1, mostCount));
    // Absent when the blend was "none", as studyJson omits it then; the member keeps its initial
    // value.
    if (reader.has("blend")) study.blend = reader.name("blend", blendNames);
    if (reader.has("selectionError")) {
        const json& error = reader.at("selectionError");
        if (!error.is_number() || !std::isfinite(error.get<double>()))
            reader.fail("\"selectionError\" must be a number");
        study.selectionError = error.get<double>();
    }
    return study;
}

}  // namespace morvale
