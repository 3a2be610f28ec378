// CSV and TSV data on the command line: the same networks as from the
// program's own files, the columns' names in every output, the errors.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_run.h"
#include "support/fixture_data.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

std::string example(const std::string& name) { return std::string(MORVALE_SOURCE_DIR) + "/examples/" + name; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The JSON network without its names, which a file of the program's format
// has not, and its study, which says which columns the names are.
std::string withoutNames(std::string json) {
    // Lines are cut out from the key up to and including the line break, which relies on the value
    // standing on the same line as its key. A key that is not found is skipped, so the function
    // also works on networks that never had names.
    for (const char* key : {"  \"outputName\"", "  \"variableNames\"", "  \"study\""}) {
        const auto start = json.find(key);
        if (start != std::string::npos) json.erase(start, json.find('\n', start) - start + 1);
    }
    return json;
}

TEST(CsvInput, BuildsTheSameNetworkAsTheProgramsFormat) {
    TempDir dir;
    // Y first in the .dat files, named anywhere in the CSV ones.
    for (const auto& [set, y] : {std::pair{"trees", "Volume"}, {"stackls", "stack.loss"}, {"airqual", "Ozone"}}) {
        const CliResult dat = runCli({"build", example(std::string(set) + ".dat"), "-o", dir.file("dat.json"), "-q"});
        const CliResult csv =
            runCli({"build", example(std::string(set) + ".csv"), "--y", y, "-o", dir.file("csv.json"), "-q"});
        // Without both networks the comparisons below would have nothing to read, so a failed
        // build ends the test here.
        ASSERT_EQ(dat.status, 0) << dat.err;
        ASSERT_EQ(csv.status, 0) << csv.err;
        EXPECT_EQ(withoutNames(dir.read("csv.json")), withoutNames(dir.read("dat.json"))) << set;
        // The untouched files have to differ, which shows that the CSV network really carries
        // something withoutNames removes.
        EXPECT_NE(dir.read("csv.json"), dir.read("dat.json"));
        // A file is mapped, standard input read: the same network.
        const CliResult piped =
            runCli({"build", "-", "--delimiter", "comma", "--y", y, "-o", dir.file("in.json"), "-q"},
                   readFile(example(std::string(set) + ".csv")));
        // Standard input has no file extension to tell the format by, so the piped build states
        // its delimiter.
        ASSERT_EQ(piped.status, 0) << piped.err;
        // Both sides come from the same CSV text, so they are compared whole, with the names left
        // in.
        EXPECT_EQ(dir.read("in.json"), dir.read("csv.json")) << set;
    }
}

TEST(CsvInput, RowsAndColumnsChooseAsTheReadOptionsDo) {
    TempDir dir;
    // The same selection is written twice, once by positions and once by column names. Rows 11:40
    // have to be the same 30 observations on both sides, so the CSV header must not count as a
    // row; if it did, the selection would shift by one and the networks would differ.
    const CliResult dat = runCli(
        {"build", example("airqual.dat"), "--rows", "11:40", "--columns", "2:4", "-o", dir.file("dat.json"), "-q"});
    const CliResult csv = runCli({"build", example("airqual.csv"), "--y", "Ozone", "--rows", "11:40", "--x",
                                  "Solar.R:Temp", "-o", dir.file("csv.json"), "-q"});
    ASSERT_EQ(dat.status, 0) << dat.err;
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(withoutNames(dir.read("csv.json")), withoutNames(dir.read("dat.json")));
}

TEST(CsvInput, NetworkFileLosesTheNamesAndIsTheSameBytes) {
    TempDir dir;
    ASSERT_EQ(runCli({"build", example("trees.dat"), "-o", dir.file("dat.nwk"), "-q"}).status, 0);
    const CliResult csv = runCli({"build", example("trees.csv"), "--y", "Volume", "-o", dir.file("csv.nwk"), "-q"});
    EXPECT_EQ(csv.status, 0);
    // The loss of the names is reported even under -q, and the command still succeeds.
    EXPECT_TRUE(contains(csv.err, "keeps no column names")) << csv.err;
    // This format stores no names, so the bytes are compared directly, without withoutNames.
    EXPECT_EQ(dir.read("csv.nwk"), dir.read("dat.nwk"));
}

TEST(CsvInput, NamesReachEveryOutput) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    const CliResult build =
        runCli({"build", example("stackls.csv"), "--y", "stack.loss", "-o", net, "--listing", dir.file("build.lst")});
    ASSERT_EQ(build.status, 0) << build.err;
    // Only the inputs the finished network uses are listed here. Air.Flow was offered but not
    // chosen, and it still appears in the listing and in variableNames, which cover the whole
    // numbering.
    EXPECT_TRUE(contains(build.out, "\nOutput stack.loss from Water.Temp, Acid.Conc.\n")) << build.out;
    EXPECT_TRUE(dir.read("build.lst").starts_with("Y = stack.loss\nX1 = Air.Flow\nX2 = Water.Temp\nX3 = Acid.Conc.\n"));
    EXPECT_TRUE(contains(dir.read("net.json"),
                         "\"outputName\": \"stack.loss\",\n  \"variableNames\": [\"Air.Flow\", "
                         "\"Water.Temp\", \"Acid.Conc.\"],"));

    const std::string data = example("stackls.csv");
    // Each entry pairs a command with a piece of text its output must contain. Where a name cannot
    // serve as an identifier it is altered: in Python Acid.Conc. becomes Acid_Conc_, each dot
    // turning into an underscore. The C header keeps the names in a comment beside indexes from 0,
    // so X1 of the listing is x[0] there.
    const std::vector<std::pair<std::vector<std::string>, std::string>> outputs = {
        {{"compare", net, data}, "Output stack.loss from Water.Temp, Acid.Conc.\n"},
        {{"compare", net, data, "--format", "csv"},
         "observation,stack.loss,computed stack.loss,error,percent_error\r\n"},
        {{"predict", net, data, "--format", "csv"}, "observation,computed stack.loss\r\n"},
        {{"functions", net}, "Y = stack.loss\nX1 = Air.Flow\n"},
        {{"export", net, "--to", "python"}, "def morvale_predict(Air_Flow, Water_Temp, Acid_Conc_):\n"},
        {{"export", net, "--to", "python", "--expand"}, "def morvale_predict(Air_Flow, Water_Temp, Acid_Conc_):\n"},
        {{"export", net, "--to", "c"}, "\n     x[0] Air.Flow\n     x[1] Water.Temp\n     x[2] Acid.Conc.\n"},
        {{"export", net, "--to", "formula"}, "*Water.Temp"},
        {{"export", net, "--to", "json"}, "\"variableNames\": [\"Air.Flow\", \"Water.Temp\", \"Acid.Conc.\"]"},
        {{"export", net, "--to", "json", "--expand"}, "\"outputName\": \"stack.loss\""},
    };
    for (const auto& [arguments, shown] : outputs) {
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, 0) << arguments[0] << ": " << r.err;
        EXPECT_TRUE(contains(r.out, shown)) << arguments[0] << " " << arguments.back() << ":\n" << r.out;
    }
    // The search of subsets names the variables of its models, in text and in JSON.
    const std::vector<std::string> subsets{"build", data, "--y", "stack.loss", "-o", net, "--algorithm", "subsets"};
    // This build writes to the same network file, and its best pair is Air.Flow and Water.Temp. It
    // has to come after the loop above, whose expected texts rest on the network using Water.Temp
    // and Acid.Conc.
    EXPECT_TRUE(contains(runCli(subsets).out, "Best of 2 variables: Air.Flow Water.Temp, checking error "));
    std::vector<std::string> inJson = subsets;
    // The second run differs only in the summary format, so both reports describe the same search.
    inJson.insert(inJson.end(), {"--summary-format", "json"});
    EXPECT_TRUE(contains(runCli(inJson).out, "\"variables\": [\n          \"Air.Flow\",\n          \"Water.Temp\"\n"));
}

// The modelling options read their files as the data is read, and a series' past values are named.
TEST(CsvInput, LagsNameThePastValuesAndTestRowsAreReadByName) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    // One lag turns the three columns into three inputs holding the previous row's values. Y's own
    // past comes first, and the current Girth and Height are not among the inputs.
    const CliResult r = runCli(
        {"build", example("trees.csv"), "--y", "Volume", "--lags", "1", "--test", example("trees.csv"), "-o", net});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(dir.read(net), "\"variableNames\": [\"Volume[t-1]\", \"Girth[t-1]\", \"Height[t-1]\"]"))
        << dir.read(net);
    // The test rows are the training file again, so only the presence of the test line is checked,
    // not its figures.
    EXPECT_TRUE(contains(r.out, "\ntest ")) << r.out;
}

TEST(CsvInput, EachColumnCanHaveItsOwnLags) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    // --lags sets the value for columns without their own --lag. Volume=2 gives two past values,
    // Girth=3 gives three, and X2=0 removes Height, the second input, entirely. That makes the
    // five names expected below.
    const CliResult r = runCli({"build", example("trees.csv"), "--y", "Volume", "--lags", "1", "--lag", "Volume=2",
                                "--lag", "X2=0", "--lag", "Girth=3", "-o", net, "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(dir.read(net),
                         "\"variableNames\": [\"Volume[t-1]\", \"Volume[t-2]\", \"Girth[t-1]\", \"Girth[t-2]\", "
                         "\"Girth[t-3]\"]"))
        << dir.read(net);
    const std::string none = "morvale: --lag: \"Weight\" is none of the columns: \"y\", \"Girth\", \"Height\"\n";
    // A column may be written by name, as y or as X with its number, and duplicates are found by
    // column rather than by spelling: y and Volume are the same one, and the message quotes the
    // second.
    const struct {
        std::vector<std::string> lag;
        std::string err;
    } refused[] = {
        {{"--lag", "Weight=1"}, none},
        {{"--lag", "Girth"}, "morvale: --lag: \"Girth\" is not COLUMN=K with K from 0 to 1000\n"},
        {{"--lag", "Girth=-1"}, "morvale: --lag: \"Girth=-1\" is not COLUMN=K with K from 0 to 1000\n"},
        {{"--lag", "y=1", "--lag", "Volume=2"}, "morvale: --lag: \"Volume\" is given twice\n"},
        {{"--lag", "y=0"}, "morvale: --lag: no past values to use\n"},
    };
    for (const auto& c : refused) {
        // There is no --lags here, so "y=0" leaves no column with a past value and is refused.
        std::vector<std::string> arguments{"build", example("trees.csv"), "--y", "Volume", "-o", net};
        arguments.insert(arguments.end(), c.lag.begin(), c.lag.end());
        const CliResult refusal = runCli(arguments);
        EXPECT_EQ(refusal.status, 2) << c.lag.back();
        // Only the start is compared, because further text may follow the message.
        EXPECT_TRUE(refusal.err.starts_with(c.err)) << refusal.err;
    }
}

TEST(CsvInput, PredictMatchesColumnsByNameAndRefusesAFileLackingOne) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    ASSERT_EQ(runCli({"build", example("trees.csv"), "--y", "Volume", "-o", net, "-q"}).status, 0);
    const CliResult byOrder = runCli({"predict", net, example("trees.csv")});
    // The columns in another order, and no Y: only the inputs' names count.
    dir.write("turned.tsv", "Height\tGirth\n70\t8.3\n65\t8.6\n");
    // The file holds the inputs of the first two trees with Height before Girth. Matching by
    // position would take 70 for a girth.
    const CliResult turned = runCli({"predict", net, dir.file("turned.tsv")});
    EXPECT_EQ(turned.status, 0) << turned.err;
    // Two rows were given against the whole example file, so the shorter output must equal the
    // beginning of the longer one.
    EXPECT_TRUE(byOrder.out.starts_with(turned.out)) << turned.out;

    dir.write("short.csv", "Girth,Volume\n8.3,10.3\n");
    const CliResult lacking = runCli({"predict", net, dir.file("short.csv"), "-o", dir.file("out.txt")});
    EXPECT_EQ(lacking.status, 1);
    // The message names the input that was not found and lists the columns that are there, which
    // lets a misspelt header be spotted.
    EXPECT_EQ(lacking.err, "morvale: " + dir.file("short.csv") +
                               ": an input of the network: no column is named \"Height\"; "
                               "the columns are \"Girth\", \"Volume\"\n");
    // The columns are matched before the output is opened, so a refused prediction leaves no empty
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

TEST(CsvInput, BadCellsStopTheCommandAndWriteNothing) {
    TempDir dir;
    dir.write("gap.csv", "Volume,Girth,Height\r\n10.3,8.3,70\r\n10.2,,65\r\n");
    const CliResult r = runCli({"build", dir.file("gap.csv"), "--y", "Volume", "-o", dir.file("net.json")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvale: " + dir.file("gap.csv") + ": line 3, column \"Girth\": the cell is empty\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("net.json")));
}

TEST(CsvInput, DropIncompleteSaysHowManyRecordsWereSkipped) {
    TempDir dir;
    std::string text = "y;a;b\n";
    // Twelve complete records come first, for instance "16;4;1" for i = 4.
    for (int i = 1; i <= 12; ++i)
        text += std::to_string(i * i) + ";" + std::to_string(i) + ";" + std::to_string(i % 3) + "\n";
    // One added record has a word in place of a number and the other an empty cell, so both
    // reasons for skipping occur.
    text += "NA;1;2\n4;;5\n";
    dir.write("gaps.txt", text);
    const CliResult r = runCli({"build", dir.file("gaps.txt"), "--delimiter", "semicolon", "--drop-incomplete", "-o",
                                dir.file("net.json"), "-q"});
    // The count is printed despite -q, and comparing the whole of standard error shows that
    // nothing else is reported.
    EXPECT_EQ(r.err,
              "morvale: " + dir.file("gaps.txt") + ": 2 records with a chosen cell empty or not a number skipped\n");
    // The fourteen records minus the two skipped ones leave twelve, so skipped records do not
    // enter the stored count.
    EXPECT_TRUE(contains(dir.read("net.json"), "\"observationCount\": 12,"));
}

TEST(CsvInput, OptionsRefusedWithTheReason) {
    TempDir dir;
    const std::string net = dir.file("net.json");
    // Status 1 goes with choices that fail against the file's contents, 2 with options that do not
    // suit its kind. In the second case Girth is column 1, so a name and a position pick the same
    // column. With --no-header the heading line is read as data, and its first cell fails as a
    // number.
    const std::vector<std::tuple<std::vector<std::string>, int, std::string>> cases = {
        {{"build", example("trees.csv"), "--y", "Ht", "-o", net},
         1,
         "no column is named \"Ht\"; the columns are \"Girth\", \"Height\", \"Volume\""},
        {{"build", example("trees.csv"), "--y", "3", "--x", "Girth,1", "-o", net}, 1, "column 1 is chosen twice"},
        {{"build", example("trees.dat"), "--y", "Volume", "-o", net}, 2, "--y: \"Volume\" is no position"},
        {{"build", example("trees.dat"), "--x", "2:3", "-o", net}, 2, "--x: is for CSV and TSV files"},
        {{"build", example("trees.csv"), "--no-header", "-o", net}, 1, "line 1, column 1: \"Girth\" is not a number"},
    };
    for (const auto& [arguments, status, message] : cases) {
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, status) << r.err;
        EXPECT_TRUE(contains(r.err, message)) << r.err;
    }
    // The cases share one output path, so a single check after the loop covers them all.
    EXPECT_FALSE(std::filesystem::exists(net));
}

}  // namespace
}  // namespace morvale::test
