// An input that another program shortens while it is read ends the command
// with a message naming it, whatever the reader made of the bytes cut off.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/csv_reader.h"
#include "dataset/reader.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

constexpr int records = 200000;
constexpr std::uintmax_t keptLength = 5000;

std::string table(char between) {
    std::string text = between == ',' ? "y,a,b\n" : "";
    for (int i = 0; i < records; ++i) text += std::to_string(i) + between + "2.5" + between + "-3\n";
    return text;
}

// The file shortened from inside the read, once its start has been read:
// no timing decides where the cut falls.
void readShortened(const std::string& path, const std::function<void(std::string_view)>& parse) {
    std::istringstream none;
    const InputText input(path, none);
    input.read([&](std::string_view text) {
        std::filesystem::resize_file(path, keptLength);
        parse(text);
    });
}

TEST(ChangingInput, AFileShortenedDuringTheReadIsRefusedNamingIt) {
    TempDir dir;
    const std::string csv = dir.file("big.csv");
    const std::string dat = dir.file("big.dat");
    dir.write("big.csv", table(','));
    dir.write("big.dat", table(' '));
    const auto readCsv = [](std::string_view text) {
        const CsvHeader header = readCsvHeader(text, CsvFormat{});
        CsvRequest request;
        request.columns = {1, {2, 3}};
        DataSet data(0, 0);
        readCsvObservations(text, CsvFormat{}, header, request, data, 4);
    };
    const auto readDat = [](std::string_view text) {
        DataSet data(0, 0);
        readObservations(text, DataSelection{}, noReadLimits, data, 4);
    };
    for (const auto& [path, parse] : {std::pair{csv, std::function<void(std::string_view)>(readCsv)}, {dat, readDat}}) {
        SCOPED_TRACE(path);
        try {
            readShortened(path, parse);
            ADD_FAILURE() << "no error";
        } catch (const CommandError& error) {
            EXPECT_EQ(error.subject, path);
            EXPECT_NE(error.reason.find("shortened by another program"), std::string::npos) << error.reason;
            EXPECT_EQ(error.status, 1);
        }
    }
}

}  // namespace
}  // namespace morvale::test
