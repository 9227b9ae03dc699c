#pragma once

#include "testreader.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

// Text after a Ctrl-Z byte, which the reader takes for the end of the file.
struct DroppedText {
    int line = 0;            // the line the Ctrl-Z stands in
    bool restOfLine = false; // text follows it on its own line
    int linesAfter = 0;      // lines after that one
};

struct LostCharacter {
    int line = 0;
    QString word; // the word that holds the "?"
};

struct Losses {
    QList<int> unassignedLines; // lines holding bytes the encoding has no character for
    QList<LostCharacter> questionMarks;
    std::optional<DroppedText> dropped; // only when something other than blanks is dropped
};

// Reads a test file's bytes once more, line by line as the reader splits them,
// for what reading loses without a word: bytes the file's encoding lacks
// (shown as U+FFFD), a "?" between two letters in an 8-bit file (what saving
// in Windows-1251 makes of a character the code page lacks), and text after a
// Ctrl-Z. It holds one line at a time. It knows only 8-bit encodings and
// UTF-8, where a Ctrl-Z is always the byte 0x1A; it does not check structure.
Losses findLosses(QIODevice& file, TestReader::Encoding encoding,
                  TestReader::LineEndings lineEndings);
