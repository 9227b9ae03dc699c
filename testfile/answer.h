#pragma once

#include "testerror.h"

#include <QChar>
#include <QString>

#include <limits>
#include <optional>

// One answer as the test file gives it. The score stays the raw character of
// the ending line; taking its value is the caller's step, because an invalid
// score is only an error once the answer is actually stored. Fixed name: the
// form's design names the record Answer; keep it.
struct Answer {
    QString text;
    std::optional<QChar> scoreChar; // none when the ending line is a bare "," or "."
    bool last = false;              // the ending line began with "."
};

// What a test may hold: the counters of a run are signed 16-bit numbers.
inline constexpr int MaxAnswers = 4;
inline constexpr int MaxQuestions = std::numeric_limits<qint16>::max();
inline constexpr int MaxTotalScore = std::numeric_limits<qint16>::max();

// An answer as a question's reading yields it: with its number in its
// question and the lines it stands on.
struct QuestionAnswer {
    Answer answer;
    int number = 0;     // 1 for a question's first; above MaxAnswers in a faulty file
    int endingLine = 0; // the number of its ending line
    // That line's text and the file's path, valid until the reader reads on:
    // the line is quoted only where it is needed, most often for an error.
    QStringView endingText;
    QStringView path;
    // Its ending line, quoted; only until the reader reads on.
    Location ending() const { return quoteLine(path.toString(), endingLine, endingText); }
    // Its question's number and its text's comma line, the answer's own
    // marker after blanks, and the ending line of the answer before it in
    // the question (0 for the first).
    Clues clues;
};

// Takes an answer as a run stores it and returns its score. A fifth answer
// is out of range before its score is looked at; a score must be one decimal
// digit. Throws SubscriptOutOfRange or TypeMismatch, located at the answer's
// ending line.
qint16 takeAnswer(const QuestionAnswer& answer);

// The number of the question after count questions; throws Overflow, located
// where that question starts, when there can be no such number.
int nextQuestionNumber(int count, const Location& questionStart);
