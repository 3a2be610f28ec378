/*
 * Puts small tables through arrangeRows, which splits, shuffles, lags or extends a DataSet in
 * place and returns a RowStudy, or throws an ArrangeError that names the option at fault. The
 * study then goes with a fresh table to arrangeAsStudied, which must arrange the same rows alike
 * and tell them from other rows. A row's values give its place in the source, so a moved or lost
 * row shows in plain numbers. Rows and columns of x and y count from 1.
 */
#include "dataset/arrangement.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "network/network_support.h"

namespace morvale::test {
namespace {

// Row r has Y = r and X = (10 r, r * r), so each row names where it came from.
std::unique_ptr<DataSet> rows(int count) {
    std::vector<Observation> observations;
    for (int r = 1; r <= count; ++r) observations.push_back({double(r), 10.0 * r, double(r * r)});
    auto data = makeDataSet(observations, 0);
    data->names = {"y", {"a", "b"}};
    return data;
}

// One choice that must be refused. The option is compared whole, while the message is just
// searched for within the error's text.
struct Refused {
    const char* what;
    RowChoices choices;
    int rowCount;
    bool checkFile;
    const char* option;
    const char* message;
};

TEST(Arrangement, RefusesWhatNoBuildCanUseNamingTheOption) {
    // A training set needs 6 rows, a build 7 in all. Taking every second of 7 rows for checking
    // removes 2, 4 and 6 and leaves 4; 3 lags on 9 rows cost the first 3 and leave 6.
    const Refused cases[] = {
        {"every and a check file", {std::nullopt, 3}, 20, true, "every", "every and check both choose"},
        {"training with every", {8, 3}, 20, false, "training", "every chooses the training rows itself"},
        {"shuffle with every", {std::nullopt, 3, true}, 20, false, "shuffle", "a shuffle would change nothing"},
        {"every below 2", {std::nullopt, 1}, 20, false, "every", "must be 2 or more, not 1"},
        {"every 0", {std::nullopt, 0}, 20, false, "every", "must be 2 or more, not 0"},
        {"every leaving too few", {std::nullopt, 2}, 7, false, "every", "leaves 4 of 7 rows"},
        {"too few rows", {}, 6, false, "", "has 6 observations; a build needs at least 7"},
        {"a training set too large", {19}, 19, false, "training", "Value must be between 6 and 18!"},
        {"lags leaving too few", {std::nullopt, std::nullopt, false, 1, 3}, 9, false, "lags", "leaves 6 rows"},
    };
    for (const Refused& c : cases) {
        const auto data = rows(c.rowCount);
        const auto checking = rows(4);
        try {
            arrangeRows(*data, c.choices, c.checkFile ? checking.get() : nullptr);
            // ADD_FAILURE records the failure and goes on, so the later cases still run.
            ADD_FAILURE() << c.what << ": taken";
        } catch (const ArrangeError& error) {
            EXPECT_EQ(error.option, c.option) << c.what;
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

// Rows of 4543 X variables: the pairs of a layer leave room for 13 rows
// within the memory a build may take, 4544 for only 5.
std::unique_ptr<DataSet> wideRows(int count, int variables) {
    auto data = std::make_unique<DataSet>(count, variables);
    data->observationCount = count;
    data->variableCount = variables;
    for (int r = 1; r <= count; ++r) data->y[r] = r;
    return data;
}

// A null option expects the table to be taken; an empty string expects a refusal that blames no
// single option.
struct SizeCase {
    const char* what;
    RowChoices choices;
    int rowCount, variables, checkingRows;  // no check file without checking rows
    const char* option;                     // empty: taken
};

// The bound holds whichever way the rows are split, before any split copies them.
TEST(Arrangement, TheTableToBuildOnIsBoundedOnEverySplit) {
    // With 4544 variables 7 rows are too many under any split. With 4543, 10 rows and 4 to check
    // make 14, one over the 13 that fit, and the check file is blamed; 10 and 3 just fit.
    const SizeCase cases[] = {
        {"the first N", {}, 7, 4544, 0, ""},
        {"every k-th", {std::nullopt, 2}, 7, 4544, 0, ""},
        {"a shuffle", {std::nullopt, std::nullopt, true}, 7, 4544, 0, ""},
        {"a check file beside data too wide", {}, 7, 4544, 4, ""},
        {"a check file that makes the rows too many", {}, 10, 4543, 4, "check"},
        {"every k-th within the bound", {std::nullopt, 2}, 13, 4543, 0, nullptr},
        {"a check file within the bound", {}, 10, 4543, 3, nullptr},
    };
    for (const SizeCase& c : cases) {
        const auto data = wideRows(c.rowCount, c.variables);
        const auto checking = wideRows(std::max(c.checkingRows, 1), c.variables);
        try {
            arrangeRows(*data, c.choices, c.checkingRows > 0 ? checking.get() : nullptr);
            EXPECT_EQ(c.option, nullptr) << c.what << ": taken";
        } catch (const ArrangeError& error) {
            // ASSERT leaves the test here, since the next comparison needs an option that is not
            // null.
            ASSERT_NE(c.option, nullptr) << c.what << ": " << error.what();
            EXPECT_EQ(error.option, c.option) << c.what;
            EXPECT_NE(std::string(error.what()).find("X variables"), std::string::npos) << c.what;
            EXPECT_NE(std::string(error.what()).find("MiB of memory, more than the 2048 MiB a build may take"),
                      std::string::npos)
                << c.what << ": " << error.what();
            EXPECT_EQ(data->observationCount, c.rowCount) << c.what << ": split before the refusal";
            // A split by every second row would have moved row 2 behind the training rows and put
            // row 3 here.
            EXPECT_EQ(data->y[2], 2) << c.what << ": split before the refusal";
        }
    }
}

TEST(Arrangement, TheStudyArrangesTheBuildsRowsAlikeAndKnowsOtherRows) {
    const RowChoices splits[] = {{12}, {std::nullopt, 3}, {std::nullopt, std::nullopt, true, 5}, {10, {}, false, 1, 2}};
    for (const RowChoices& choices : splits) {
        auto built = rows(20);
        const RowStudy study = arrangeRows(*built, choices);
        // The same 20 rows in file order again: equal x afterwards shows that the study is enough
        // to repeat the arrangement.
        auto again = rows(20);
        EXPECT_EQ(arrangeAsStudied(*again, study), RowSource::build);
        EXPECT_EQ(again->trainingCount, built->trainingCount);
        EXPECT_EQ(again->x, built->x);
        EXPECT_EQ(again->names, built->names);
        auto other = rows(15);
        EXPECT_EQ(arrangeAsStudied(*other, study), RowSource::other);
        EXPECT_EQ(other->trainingCount, std::min(study.trainingCount, other->observationCount));
    }
}

TEST(Arrangement, ACheckFileIsAppendedAndRecognised) {
    auto data = rows(10);
    const auto checking = rows(4);
    const RowStudy study = arrangeRows(*data, {}, checking.get());
    EXPECT_EQ(study.split, SplitKind::checkFile);
    EXPECT_EQ(data->observationCount, 14);
    EXPECT_EQ(data->trainingCount, 10);
    // Row 11 is the check file's first row, whose Y is 1.
    EXPECT_EQ(data->y[11], 1.0);
    auto again = rows(4);
    EXPECT_EQ(arrangeAsStudied(*again, study), RowSource::checkFile);
    EXPECT_EQ(again->trainingCount, 0);
}

TEST(Arrangement, ASeriesIsNamedAfterItsY) {
    auto data = rows(12);
    data->names = {"level", {}};
    // Without variables the X columns that rows() filled are out of play, which leaves a bare
    // series.
    data->variableCount = 0;
    const RowStudy study = arrangeRows(*data, {std::nullopt, std::nullopt, false, 1, 2});
    EXPECT_EQ(data->names, (ColumnNames{"level", {"level[t-1]", "level[t-2]"}}));
    EXPECT_EQ(data->observationCount, 10);
    EXPECT_TRUE(study.lags.has_value());
}

// Each row keeps its number in the file through the lags and the split.
TEST(Arrangement, RowsKeepTheirNumbersInTheFile) {
    auto data = rows(12);
    data->recordNumbers = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14};  // records 4 and 13 were skipped
    data->rowLabels = {"a", "b", "c", "e", "f", "g", "h", "i", "j", "k", "l", "n"};
    arrangeRows(*data, {std::nullopt, 3, false, 1, 1});
    // The lag drops record 1, which has no row before it. Of the 11 rows left, the 3rd, 6th and
    // 9th are records 5, 8 and 11, and they move behind the eight training rows.
    EXPECT_EQ(data->recordNumbers, (std::vector<int>{2, 3, 6, 7, 9, 10, 12, 14, 5, 8, 11}));
    EXPECT_EQ(data->rowLabels.front(), "b");
    // A lag counts rows, not record numbers: record 5 has Y 4 and takes its y[t-1] of 3 from
    // record 3, across the skipped record 4.
    for (int r = 1; r <= data->observationCount; ++r) EXPECT_EQ(data->x[r][1], data->y[r] - 1) << r;  // y[t-1]
}

TEST(Arrangement, FingerprintsTellEveryValue) {
    const auto a = rows(9), b = rows(9);
    EXPECT_EQ(fingerprintOf(*a), fingerprintOf(*b));
    // The smallest step a double can take from 25 must already change the fingerprint.
    b->x[5][2] = std::nextafter(b->x[5][2], 100.0);
    EXPECT_NE(fingerprintOf(*a), fingerprintOf(*b));
    EXPECT_EQ(fingerprintOf(*a).columns, 3);
}

}  // namespace
}  // namespace morvale::test
