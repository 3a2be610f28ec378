// The reading of a data file in the program's format, line by line, under a
// selection: the reader holds what it has found so far, so that a text may
// be read whole or in pieces whose findings are joined in order.
#pragma once

#include <utility>
#include <vector>

#include "dataset/data_set.h"
#include "dataset/data_text.h"
#include "dataset/reader.h"

namespace morvale {

class LineReader {
public:
    // textLength: of the whole text where known (else -1), to size the table.
    LineReader(DataText& text, const DataSelection& selection, const ReadLimits& limits, DataSet& data,
               long textLength);

    // The file from its start: its leading empty lines, then readLines.
    DataReadResult readFile();
    // Lines from the cursor, which is at a line's start, until the reading
    // is complete, the text ends or a fault stops it.
    void readLines();
    // The result of the lines read so far, those taken over included.
    DataReadResult result() const;

    // Whether the reading ended before the end of its text: a fault, the
    // table's bound or a Ctrl-Z.
    bool stopped() { return stopped_ || !text_.exhausted(); }
    int rowsStored() const { return rowsStored_; }
    // Takes on what a reader of the text right after this one's found, its
    // lines numbered on from this one's; the rows stay in its data set.
    void takeOver(LineReader& later);

private:
    struct Line;
    bool readLine();  // false: the reading stops here
    bool readValues(Line& line);
    bool takePlainRuns(Line& line);
    void store(Line& line, double value);
    void judge(Line& line, bool nextEndsLine);
    void noteIllegalNumber(const Line& line);
    int fileLinesEnded() const { return text_.fileLine() - 1 + fileLinesTakenOver_; }

    DataText& text_;
    const DataSelection selection_;
    const ReadLimits limits_;
    DataSet& data_;
    const long textLength_;
    const bool allRows_;
    const bool allColumns_;
    const int wantedRows_;
    const int wantedX_;
    const int xLimit_;  // the table's bound, whatever the selection asks for

    DataReadResult result_;
    int lineNumber_ = 0;
    int rowsStored_ = 0;
    int lastLineX_ = 0;  // X values of the last line read
    bool readingComplete_ = false;
    bool errorColumnSet_ = false;
    bool stopped_ = false;
    int fileLinesTakenOver_ = 0;
    // Each observation's X count and the file line it starts on, to note short and long lines.
    std::vector<std::pair<int, int>> lineWidths_;
};

}  // namespace morvale
