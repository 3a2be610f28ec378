// A JSON network remembers how it was made, and every command that runs it
// on data honours that: the build's own sets, columns by name, a series
// lagged as it was, labels that say what the rows are.
#include <gtest/gtest.h>

#include <vector>

#include "cli/cli_run.h"
#include "support/fixture_data.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

std::string example(const std::string& name) { return std::string(MORVALE_SOURCE_DIR) + "/examples/" + name; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The fit table of a build's or a summary's output: from its "set" line to the inputs listed after it.
std::string fitTable(const std::string& output) {
    // Whatever a command prints before the table is dropped, so outputs that open differently can
    // be compared. The output must contain "set ": without it find gives npos and substr throws
    // std::out_of_range.
    const std::string table = output.substr(output.find("set "));
    const std::size_t inputs = table.find("\n\ninput ");
    // The + 1 keeps the newline that ends the table's last row and drops the blank line after it,
    // so the result equals a table that simply ends the output.
    return inputs == std::string::npos ? table : table.substr(0, inputs + 1);
}

// Erases from the first match to the end of that line, newline included, and returns the text
// unchanged when there is no match. The match may lie anywhere in a line, so start has to include
// the line's indentation or those spaces stay behind.
std::string withoutLine(std::string text, const std::string& start) {
    const auto found = text.find(start);
    if (found != std::string::npos) text.erase(found, text.find('\n', found) - found + 1);
    return text;
}

struct SplitCase {
    const char* what;
    std::vector<std::string> options;
    // The words with which summary must describe the build's split.
    const char* note;
};

class BuildsOwnSets : public testing::TestWithParam<SplitCase> {};

// summary and compare measure the sets the build measured, whichever way it split the rows.
TEST_P(BuildsOwnSets, SummaryAndCompareGiveTheBuildsFit) {
    const SplitCase& c = GetParam();
    TempDir dir;
    const std::string net = dir.file("net.json"), data = example("swiss.dat");
    std::vector<std::string> build{"build", data, "-o", net};
    build.insert(build.end(), c.options.begin(), c.options.end());
    const CliResult built = runCli(build);
    ASSERT_EQ(built.status, 0) << built.err;
    const CliResult summary = runCli({"summary", net, data});
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(fitTable(summary.out), fitTable(built.out)) << c.what;
    EXPECT_TRUE(contains(summary.out, c.note)) << summary.out;
    // The fit table must still equal the build's whole table, so --set checking may not narrow it
    // to the one set.
    const CliResult compare = runCli({"compare", net, data, "--set", "checking"});
    ASSERT_EQ(compare.status, 0) << compare.err;
    EXPECT_EQ(fitTable(compare.out), fitTable(built.out)) << c.what;
}

// One case for each way to split: by place, by a shuffle, by a leading block. In the shuffled case
// the summary can match only if it repeats the build's own shuffle, since the place of a row in
// the file no longer tells its set.
INSTANTIATE_TEST_SUITE_P(
    Splits, BuildsOwnSets,
    testing::Values(SplitCase{"every", {"--every", "3"}, "rows 3, 6, 9, ... check"},
                    SplitCase{"shuffle", {"--shuffle", "--seed", "4"}, "shuffled by seed 4, the first 31 train"},
                    SplitCase{"first", {"--training", "20"}, "the first 20 train"}));

TEST(Study, OtherRowsAndTheBuildsFilesAreSaidToBeSo) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    dir.write("check.dat", "10 1 2\n12 2 1\n13 3 3\n9 1 1\n");
    dir.write("test.dat", "11 2 2\n14 3 1\n");
    std::string data;
    // The remainders are taken before the additions: r = 1 gives "8 1 1" and r = 2 gives "11 2 4".
    for (int r = 1; r <= 12; ++r)
        data += std::to_string(r * 3 % 7 + 5) + " " + std::to_string(r) + " " + std::to_string(r * r % 5) + "\n";
    dir.write("data.dat", data);
    // With a check file of its own the build holds back none of the data rows, hence "all train"
    // for data.dat below.
    ASSERT_EQ(runCli({"build", dir.file("data.dat"), "--check", dir.file("check.dat"), "--test", dir.file("test.dat"),
                      "-o", net, "-q"})
                  .status,
              0);
    const struct {
        const char* file;
        const char* note;
        const char* set;
    } cases[] = {
        {"data.dat", "rows: the build's own, split as in the build (all train;", "training "},
        {"check.dat", "rows: the build's check file, every row checking", "checking "},
        {"test.dat", "rows: the build's test file, kept from the build", "test "},
    };
    for (const auto& c : cases) {
        const CliResult r = runCli({"summary", net, dir.file(c.file)});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.out, c.note)) << r.out;
        // The newline in front lets the name of the set match only at the start of a line, so the
        // same word further along a row does not count.
        EXPECT_TRUE(contains(fitTable(r.out), std::string("\n") + c.set)) << r.out;
    }
    // Begins with the four rows of check.dat and adds four more: a file that merely starts like
    // one of the build's files must not be taken for it. All 8 of its rows then count as training.
    dir.write("other.dat", "10 1 2\n12 2 1\n13 3 3\n9 1 1\n8 2 2\n7 1 3\n6 3 2\n5 2 3\n");
    const CliResult other = runCli({"summary", net, dir.file("other.dat")});
    EXPECT_TRUE(contains(other.out, "rows: not the build's data; the first 8 are taken as training")) << other.out;
}

// Columns by name: a network without names is not run on a headed CSV by position.
TEST(Study, ANetworkWithoutNamesNeedsYWithCsv) {
    TempDir dir;
    const std::string nwk = dir.file("trees.nwk");
    // Y is chosen by name here, but the .nwk file does not keep the names, so the summary below
    // cannot find Y in the header by itself.
    ASSERT_EQ(runCli({"build", example("trees.csv"), "--y", "Volume", "-o", nwk, "-q"}).status, 0);
    const CliResult byPosition = runCli({"summary", nwk, example("trees.csv")});
    EXPECT_EQ(byPosition.status, 2);
    EXPECT_TRUE(contains(byPosition.err, "say it with --y")) << byPosition.err;
    const CliResult named = runCli({"summary", nwk, example("trees.csv"), "--y", "Volume"});
    ASSERT_EQ(named.status, 0) << named.err;
    // Run without -q, because the fit table it prints is what the named summary is compared with.
    const CliResult json = runCli({"build", example("trees.csv"), "--y", "Volume", "-o", dir.file("t.json")});
    EXPECT_EQ(fitTable(named.out), fitTable(json.out));
}

TEST(Study, AForecastNeedsANetworkOfLags) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    ASSERT_EQ(runCli({"build", example("trees.csv"), "--y", "Volume", "-o", net, "-q"}).status, 0);
    const CliResult r = runCli({"predict", net, example("trees.csv"), "--horizon", "3"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "was built without --lags")) << r.err;
    // The refusal has to come before any row is written, so that whoever reads standard output
    // never gets part of a forecast.
    EXPECT_EQ(r.out, "");
}

// A series of one named column: its past values are named after it, and every command runs on the series.
TEST(Study, ALagNetworkRunsOnItsOwnSeries) {
    TempDir dir;
    std::string series = "level\n";
    // A pattern that repeats every 11 steps plus a slow rise: t / 3 is an integer division and
    // adds 1 every third step. The first values are 17, 13 and 21 (10 + 10 + 1).
    for (int t = 1; t <= 40; ++t) series += std::to_string(10 + (t * 7) % 11 + t / 3) + "\n";
    dir.write("level.csv", series);
    const std::string net = dir.file("net.json"), data = dir.file("level.csv");
    const CliResult built = runCli({"build", data, "--lags", "2", "--node", "linear", "-o", net});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_TRUE(contains(dir.read("net.json"), "\"variableNames\": [\"level[t-1]\", \"level[t-2]\"]"));
    const CliResult summary = runCli({"summary", net, data});
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(fitTable(summary.out), fitTable(built.out));
    // The first element spells out its type so that the plain braces after it become vectors too;
    // with plain braces alone the loop could not deduce a type.
    for (const std::vector<std::string>& command : {std::vector<std::string>{"compare", net, data},
                                                    {"chart", net, data, "-o", dir.file("chart.png")},
                                                    {"predict", net, data, "--horizon", "2"}}) {
        const CliResult r = runCli(command);
        EXPECT_EQ(r.status, 0) << command[0] << ": " << r.err;
    }
    const CliResult predicted = runCli({"predict", net, data, "--format", "csv"});
    ASSERT_EQ(predicted.status, 0) << predicted.err;
    EXPECT_TRUE(predicted.out.starts_with("observation,computed level")) << predicted.out;
    EXPECT_TRUE(contains(predicted.out, "\n3,")) << predicted.out;  // the first row of past values is time 3
}

TEST(Study, LagsRefuseASeriesWithGaps) {
    TempDir dir;
    // The third record has no y. Dropping it would put 2 right before 4, and the value one step
    // before 4 would be taken as 2 although a time lies between them.
    dir.write("gaps.csv", "y,x\n1,2\n2,3\n,4\n4,5\n5,6\n6,7\n7,8\n8,9\n9,1\n10,2\n11,3\n");
    const CliResult r =
        runCli({"build", dir.file("gaps.csv"), "--lags", "1", "--drop-incomplete", "-o", dir.file("net.json")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "1 record was dropped as incomplete, which would join")) << r.err;
}

TEST(Study, RowsFittedOnEveryRowAreInSample) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    // Each of these choices fits on every row, so the summary has no checking rows to measure and
    // must say that its figures are in-sample.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--criterion", "press"}, {"--criterion", "kfold"}, {"--algorithm", "subsets"}}) {
        std::vector<std::string> build{"build", example("trees.csv"), "--y", "Volume", "-o", net, "-q"};
        build.insert(build.end(), options.begin(), options.end());
        ASSERT_EQ(runCli(build).status, 0);
        const CliResult r = runCli({"summary", net, example("trees.csv")});
        EXPECT_TRUE(contains(r.out, "fitted on all rows, in-sample")) << options[1] << ": " << r.out;
        // Compares two truths: the held-out error must be printed for kfold and must be absent for
        // the other two. No --folds is given, so 5 is also the number of folds taken by default.
        EXPECT_EQ(contains(r.out, "held out: the 5-fold cross-validated relative error is 0."), options[1] == "kfold")
            << r.out;
    }
}

TEST(Study, OneXVariableIsRefusedAtOnce) {
    TempDir dir;
    dir.write("one.dat", "1 2\n2 3\n3 5\n4 4\n5 7\n6 6\n7 9\n8 8\n");
    const CliResult r = runCli({"build", dir.file("one.dat"), "-o", dir.file("net.json")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "has 1 X variable: a node takes two inputs")) << r.err;
    // The build must stop at the count of X variables, not go through a search and then report
    // that it found nothing.
    EXPECT_FALSE(contains(r.out, "no usable candidate")) << r.out;
}

TEST(Study, ACheckFileThatIsTheDataIsRefused) {
    TempDir dir;
    // Checking on the very rows that train would turn the checking error into an in-sample one, so
    // the build refuses the file instead of measuring it.
    const CliResult r =
        runCli({"build", example("trees.dat"), "--check", example("trees.dat"), "-o", dir.file("net.json")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "is the data file itself")) << r.err;
}

// Values whose fourth power overflows are said to, not blamed on the checking rows' Y.
TEST(Study, OverflowingValuesAreNamed) {
    TempDir dir;
    std::string data = "y,a,b\n";
    for (int r = 1; r <= 12; ++r) {
        // Row 1 is "1,1e160,2e160". Such values fit in a double, whose limit is about 1.8e308, so
        // they can be read, but already the square of 1e160 is beyond it.
        data += std::to_string(r) + "," + std::to_string(r) + "e160," + std::to_string(r * r % 7 + 1) + "e160\n";
    }
    dir.write("huge.csv", data);
    const CliResult r = runCli({"build", dir.file("huge.csv"), "--y", "y", "-o", dir.file("net.json")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "overflows in the sums of a fit")) << r.err;
}

// A network saved before networks kept their study still reads and predicts the same.
TEST(Study, ANetworkWithoutAStudyPredictsAsBefore) {
    TempDir dir;
    ASSERT_EQ(runCli({"build", example("trees.csv"), "--y", "Volume", "-o", dir.file("new.json"), "-q"}).status, 0);
    // Makes the older form from the new file by cutting the study out. This works because the
    // study stands on a single line of the JSON.
    dir.write("old.json", withoutLine(dir.read("new.json"), "  \"study\""));
    const CliResult fresh = runCli({"predict", dir.file("new.json"), example("trees.csv")});
    const CliResult old = runCli({"predict", dir.file("old.json"), example("trees.csv")});
    ASSERT_EQ(old.status, 0) << old.err;
    EXPECT_EQ(old.out, fresh.out);
    // Without a study there is nothing to tell about whose rows these are, so the summary opens
    // with the fit table at once.
    const CliResult summary = runCli({"summary", dir.file("old.json"), example("trees.csv")});
    EXPECT_TRUE(summary.out.starts_with("set ")) << summary.out;
}

// predict reads only the columns the network uses: here Water.Temp and Acid.Conc., not Air.Flow.
TEST(Study, PredictNeedsOnlyTheColumnsTheNetworkUses) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    // One layer leaves a network that uses two inputs, so one of the three X columns is not
    // needed.
    ASSERT_EQ(
        runCli({"build", example("stackls.csv"), "--y", "stack.loss", "--max-layers", "1", "-o", net, "-q"}).status, 0);
    // The premise of the test: the X columns count from 1, so 2 and 3 are Water.Temp and
    // Acid.Conc. If the build came to choose another pair, the files written below would lack a
    // column it needs, so the test stops here.
    ASSERT_TRUE(contains(dir.read("net.json"), "\"variables\": [2, 3]"));
    // The two columns stand in the opposite order to the original file, so the predictions agree
    // only if columns are found by name. Neither this file nor the next has the Y column.
    std::string used = "Acid.Conc.,Water.Temp\n";
    // Keeps the Air.Flow column but leaves it empty in every row: a gap in a column the network
    // does not use must not stop the prediction.
    std::string gaps = "Air.Flow,Water.Temp,Acid.Conc.\n";
    const CliResult full = runCli({"predict", net, example("stackls.csv")});
    ASSERT_EQ(full.status, 0) << full.err;
    const std::string csv = readFile(example("stackls.csv"));
    std::size_t line = csv.find('\n') + 1;
    // Counts on the last record ending in a newline too, so that end is a real position and line
    // comes to csv.size().
    while (line < csv.size()) {
        const std::size_t end = csv.find('\n', line);
        const std::string record = csv.substr(line, end - line);
        // In a record such as "80,27,89,42" the commas stand at 2, 5 and 8, so water is "27" and
        // acid "89"; used gets "89,27" and gaps gets ",27,89".
        const std::size_t first = record.find(','), second = record.find(',', first + 1),
                          third = record.find(',', second + 1);
        const std::string water = record.substr(first + 1, second - first - 1),
                          acid = record.substr(second + 1, third - second - 1);
        used += acid + "," + water + "\n";
        gaps += "," + water + "," + acid + "\n";
        line = end + 1;
    }
    dir.write("used.csv", used);
    dir.write("gaps.csv", gaps);
    for (const char* file : {"used.csv", "gaps.csv"}) {
        const CliResult r = runCli({"predict", net, dir.file(file)});
        ASSERT_EQ(r.status, 0) << file << ": " << r.err;
        EXPECT_EQ(r.out, full.out) << file;
    }
}

// Standard input has no name to say CSV: its first line does.
TEST(Study, CsvOnStandardInputIsRecognised) {
    TempDir dir;
    // The word is only for the build from a named file; the piped build is not told the delimiter
    // and has to find it from the header line.
    for (const auto& [delimiter, text] :
         {std::pair{"comma", readFile(example("trees.csv"))},
          {"tab",
           "Girth\tHeight\tVolume\n8.3\t70\t10.3\n8.6\t65\t10.3\n8.8\t63\t10.2\n10.5\t72\t16.4\n"
           "10.7\t81\t18.8\n10.8\t83\t19.7\n11\t66\t15.6\n11\t75\t18.2\n"}}) {
        const CliResult piped = runCli({"build", "-", "--y", "Volume", "-o", dir.file("in.json"), "-q"}, text);
        ASSERT_EQ(piped.status, 0) << delimiter << ": " << piped.err;
        dir.write("file.csv", text);
        const CliResult named = runCli({"build", dir.file("file.csv"), "--delimiter", delimiter, "--y", "Volume", "-o",
                                        dir.file("file.json"), "-q"});
        ASSERT_EQ(named.status, 0) << named.err;
        // The files must be equal to the last byte, the study included, so the network may not
        // record the name of its input.
        EXPECT_EQ(dir.read("in.json"), dir.read("file.json")) << delimiter;
    }
}

// R writes its row names as a first column without a name.
TEST(Study, AnUnnamedFirstColumnIsTheRowsLabels) {
    TempDir dir;
    std::string labelled = "\"\",\"Girth\",\"Height\",\"Volume\"\n";
    const std::string csv = readFile(example("trees.csv"));
    int row = 0;
    // Each record is taken with its newline and gets a label in front: 8.3,70,10.3 becomes "tree
    // 1",8.3,70,10.3.
    for (std::size_t line = csv.find('\n') + 1; line < csv.size(); line = csv.find('\n', line) + 1) {
        labelled += "\"tree " + std::to_string(++row) + "\"," + csv.substr(line, csv.find('\n', line) - line + 1);
    }
    dir.write("labelled.csv", labelled);
    const CliResult r = runCli({"build", dir.file("labelled.csv"), "--y", "Volume", "-o", dir.file("l.json"), "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "column 1 has no name: taken as the rows' labels")) << r.err;
    ASSERT_EQ(runCli({"build", example("trees.csv"), "--y", "Volume", "-o", dir.file("t.json"), "-q"}).status, 0);
    // Only the study may differ between the two. Equal files otherwise mean that the label column
    // became no variable and did not shift the numbers of the others.
    EXPECT_EQ(withoutLine(dir.read("l.json"), "  \"study\""), withoutLine(dir.read("t.json"), "  \"study\""));
}

// Predictions pasted back onto the file line up: rows keep their record numbers and carry --id.
TEST(Study, PredictKeepsTheRowsInPlace) {
    TempDir dir;
    // r2 has no b, so --drop-incomplete leaves it out both when building and when predicting.
    dir.write("gap.csv",
              "name,a,b,y\nr1,1,2,3\nr2,2,,5\nr3,3,1,4\nr4,4,5,9\nr5,5,3,8\nr6,6,2,8\nr7,7,7,14\n"
              "r8,8,1,9\nr9,9,4,13\nr10,1,9,10\n");
    const std::string net = dir.file("net.json"), data = dir.file("gap.csv");
    // --x keeps the text column name out of the X variables; it serves only as the --id below.
    ASSERT_EQ(runCli({"build", data, "--y", "y", "--x", "a,b", "--drop-incomplete", "-o", net, "-q"}).status, 0);
    const CliResult r = runCli({"predict", net, data, "--drop-incomplete", "--id", "name", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "observation,name,computed y\r\n1,r1,")) << r.out;
    // r3 keeps the number 3 and does not move up into the place of the dropped r2.
    EXPECT_TRUE(contains(r.out, "\n3,r3,")) << r.out;
    EXPECT_FALSE(contains(r.out, ",r2,")) << r.out;
    // A file in the program's own format has no --id to offer, even when the column is given by
    // number.
    const CliResult onProgramFormat = runCli({"predict", net, example("trees.dat"), "--id", "1"});
    EXPECT_EQ(onProgramFormat.status, 2);
}

TEST(Study, CompareNumbersTheBuildsRowsByTheirPlaceInTheFile) {
    TempDir dir;
    const std::string net = dir.file("net.json"), data = example("swiss.dat");
    ASSERT_EQ(runCli({"build", data, "--every", "3", "-o", net, "-q"}).status, 0);
    const CliResult r = runCli({"compare", net, data, "--set", "checking", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Every third row checks, so the first one listed is row 3. The fifteenth is row 45, which
    // would be 15 if rows were counted within the set.
    EXPECT_TRUE(contains(r.out, "percent_error\r\n3,92.5,")) << r.out;
    EXPECT_TRUE(contains(r.out, "\n45,")) << r.out;
}

TEST(Study, ChoicesWithoutEffectAreWarnedOf) {
    TempDir dir;
    // Each option is tried alone and then with one that gives it a use: --seed needs --shuffle or
    // kfold, --folds needs kfold.
    const struct {
        std::vector<std::string> options;
        const char* warning;
    } cases[] = {
        {{"--seed", "3"}, "morvale: warning: --seed has no effect without --shuffle or --criterion kfold\n"},
        {{"--folds", "4"}, "morvale: warning: --folds has no effect without --criterion kfold\n"},
        {{"--seed", "3", "--shuffle"}, ""},
        {{"--folds", "4", "--seed", "2", "--criterion", "kfold"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> build{"build", example("trees.dat"), "-o", dir.file("net.json"), "-q"};
        build.insert(build.end(), c.options.begin(), c.options.end());
        const CliResult r = runCli(build);
        // A choice without effect is no error: the build still runs and ends with status 0.
        EXPECT_EQ(r.status, 0) << r.err;
        // Standard error is compared whole, so the warning must appear in spite of -q and nothing
        // else may stand beside it.
        EXPECT_EQ(r.err, c.warning) << c.options[0];
    }
}

}  // namespace
}  // namespace morvale::test
