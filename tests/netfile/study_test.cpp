// The study of a JSON network: written after the names, read back as it was,
// refused with its place when it is not a study.
#include "netfile/study.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "netfile/network_json.h"

namespace morvale::test {
namespace {

// The counts fit together: 31 data rows less the longest lag of 2 leave 29, which is 20 + 9, and 6
// test rows less 2 leave 4. With a shuffle split, every and checkData stay unset;
// ReadBackAsWritten fills those in byEvery.
Study everyMember() {
    Study study;
    RowStudy& rows = study.rows;
    rows.columns = {"level", {"rain", "sun"}};
    rows.yColumn = 3;
    rows.dropIncomplete = true;
    rows.lags = Lags{2, {1, 0}};
    rows.split = SplitKind::shuffle;
    // 2^64 - 1, the largest 64-bit value. A number that passed through a double on the way would
    // come back changed.
    rows.shuffleSeed = 18446744073709551615ULL;
    rows.trainingCount = 20;
    rows.checkingCount = 9;
    rows.testCount = 4;
    // The leading zero has to survive, because the text form of a hash is 16 digits.
    rows.data = {31, 3, 0x0123456789abcdefULL};
    rows.testData = {6, 3, 42};
    study.criterion = "kfold";
    study.folds = 4;
    study.seed = 7;
    study.blockRows = 100;
    study.selectionError = 0.0123;
    return study;
}

void expectSame(const Study& read, const Study& written) {
    const RowStudy &a = read.rows, &b = written.rows;
    EXPECT_EQ(a.columns, b.columns);
    EXPECT_EQ(a.yColumn, b.yColumn);
    EXPECT_EQ(a.dropIncomplete, b.dropIncomplete);
    // Must stop here on a mismatch, since the lines below dereference both sides. ASSERT leaves
    // only this function; the calling test goes on.
    ASSERT_EQ(a.lags.has_value(), b.lags.has_value());
    if (a.lags) {
        EXPECT_EQ(a.lags->y, b.lags->y);
        EXPECT_EQ(a.lags->input, b.lags->input);
    }
    EXPECT_EQ(a.split, b.split);
    EXPECT_EQ(a.shuffleSeed, b.shuffleSeed);
    EXPECT_EQ(a.every, b.every);
    EXPECT_EQ(std::tie(a.trainingCount, a.checkingCount, a.testCount),
              std::tie(b.trainingCount, b.checkingCount, b.testCount));
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.checkData, b.checkData);
    EXPECT_EQ(a.testData, b.testData);
    EXPECT_EQ(
        std::tie(read.node, read.criterion, read.algorithm, read.folds, read.seed, read.blockRows),
        std::tie(written.node, written.criterion, written.algorithm, written.folds, written.seed, written.blockRows));
}

TEST(Study, ReadBackAsWritten) {
    Study every = everyMember();
    // Only data is set, so optional parts such as the lags must come back absent.
    Study fewest;
    fewest.rows.data = {7, 1, 0};
    Study byEvery;
    byEvery.rows.split = SplitKind::every;
    byEvery.rows.every = 3;
    byEvery.rows.data = {9, 3, 1};
    byEvery.rows.checkData = {4, 3, 2};
    for (const Study* study : {&every, &fewest, &byEvery}) {
        // Going through dump and parse tests the text itself, not just the JSON value in memory.
        expectSame(studyFromJson(nlohmann::json::parse(studyJson(*study).dump())), *study);
    }
}

TEST(Study, RefusedWithThePlace) {
    // The untouched study that the cases copy, so a refusal can come only from the one value
    // replaced.
    const nlohmann::json good = nlohmann::json::parse(studyJson(everyMember()).dump());
    const struct {
        const char* pointer;
        // A braced value becomes a JSON array: {"rain"} is a list of one name, where the data has
        // 2 input columns.
        nlohmann::json value;
        const char* reason;
    } cases[] = {
        {"/split/method", "random", "study.split: \"method\" must be first, every, shuffle or check file"},
        {"/data/hash", "12", "study.data: \"hash\" must be 16 hexadecimal digits"},
        {"/folds", 1, "study.folds: must be a whole number from 2"},
        {"/inputs", {"rain"}, "study: \"inputs\" must name each of the data's 2 input columns"},
        {"/lags/inputs", {1}, "study.lags: \"inputs\" must be a list of one number"},
        {"/dropIncomplete", "yes", "study.dropIncomplete: must be true or false"},
    };
    for (const auto& c : cases) {
        nlohmann::json changed = good;
        changed[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try {
            studyFromJson(changed);
            // Reached only when nothing was thrown; an exception of another type escapes the catch
            // and fails the test as well.
            ADD_FAILURE() << c.pointer << ": taken";
        } catch (const std::invalid_argument& error) {
            // Only the beginning of the message is compared, so what follows the reason may vary.
            EXPECT_TRUE(std::string(error.what()).starts_with(c.reason)) << c.pointer << ": " << error.what();
        }
    }
}

TEST(Study, AJsonNetworkKeepsItAndOneWithoutStillReads) {
    NodePool pool;
    NetworkNode node;
    node.level = 1;
    node.kind = NodeKind::twoVariables;
    node.leftVariable = 1;
    node.rightVariable = 2;
    const NetworkNode* root = pool.create(node);
    const Study study = everyMember();
    std::ostringstream with, without;
    // The sizes agree with the study: 2 inputs, and 29 rows of which 20 are for training.
    writeNetworkJson(with, *root, {2, 29, 20}, study.rows.columns, &study);
    writeNetworkJson(without, *root, {2, 29, 20});
    const NetworkReading kept = parseNetworkJson(with.str());
    // The network may be looked at only after ok(), and the study only after has_value().
    ASSERT_TRUE(kept.ok()) << kept.reason;
    ASSERT_TRUE(kept.network.study.has_value());
    expectSame(*kept.network.study, study);
    const NetworkReading old = parseNetworkJson(without.str());
    ASSERT_TRUE(old.ok()) << old.reason;
    EXPECT_FALSE(old.network.study.has_value());
    std::string broken = with.str();
    // "kfold" with its quotes is 7 characters, so the text stays valid JSON and only the type of
    // the value is wrong. Here the refusal arrives in reason, not as an exception.
    broken.replace(broken.find("\"kfold\""), 7, "5");
    EXPECT_EQ(parseNetworkJson(broken).reason, "study.criterion: must be a string");
    // A criterion the commands would not know as fitted on every row, and a lag that does not fit an int.
    std::string unknown = with.str();
    unknown.replace(unknown.find("\"kfold\""), 7, "\"Press\"");
    EXPECT_EQ(parseNetworkJson(unknown).reason, "study.criterion: \"Press\" is not one it takes");
}

}  // namespace
}  // namespace morvale::test
