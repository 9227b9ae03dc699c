#pragma once

#include "testreader.h"

#include <QList>
#include <QString>

#include <functional>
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
    long long unassignedCount = 0;
    QList<int> replacementLines; // lines of a UTF-8 or UTF-16 file holding a U+FFFD of its own
    long long replacementCount = 0;
    QList<LostCharacter> questionMarks;
    long long questionMarkCount = 0;
    QList<LostCharacter> mixedWords; // words of Latin and Cyrillic letters mixed
    long long mixedWordCount = 0;
    std::optional<DroppedText> dropped; // only when something other than blanks is dropped
    bool looksKoi8r = false;            // Windows-1251 whose letters read as Russian in KOI8-R
};

// Reads a test file's lines once more, as the reader splits and decodes
// them but reading on past a Ctrl-Z, for what reading loses without a word:
// bytes the file's encoding lacks (shown as U+FFFD), a U+FFFD that the file
// holds itself (an earlier lossy save left it), a "?" between two letters
// or digits or right after a chemical formula (what saving in Windows-1251
// makes of a character the code page lacks; it matters only where the
// reader took the file for Windows-1251 or plain ASCII) but for one that
// ends a sentence or its block, words that mix Latin and Cyrillic letters
// (a screen reader misreads them), a KOI8-R file, and text after a
// Ctrl-Z. Of each kind it keeps the lines of the first kept and counts the
// rest. It holds one line at a time and does not check structure. Throws
// what opening or reading the file throws.
//
// Every few thousand lines it tells progress what it has found so far, for
// a reader of the structure on another thread: the kept losses of the lines
// up to finalThrough are all found and stay as they are (the counts, the
// text after a Ctrl-Z and the KOI8-R verdict are known only at the end).
using LossProgress = std::function<void(const Losses& soFar, int finalThrough)>;
inline constexpr int LossProgressLines = 4096; // lines between two reports
Losses findLosses(const QString& path, qsizetype kept, const LossProgress& progress = {});

// The first word, a run of letters, that mixes Latin and Cyrillic ones; its
// first 48 characters at most.
std::optional<QString> mixedWordIn(QStringView text);
