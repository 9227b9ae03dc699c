#pragma once

#include "testerror.h"
#include "testreader.h"

#include <QList>
#include <QString>

#include <optional>

// A likely mistake that no program stops at.
struct Warning {
    int line = 0; // 0: about the file as a whole
    QString text; // one line, in the checker's words
};

// How many of a kind a report keeps and prints: the first ones, so that a
// report stays a few kilobytes and its memory does not grow with the file.
inline constexpr int KeptFindings = 12;   // errors, and warnings, of one file
inline constexpr int KeptAnswerRuns = 16; // runs of the summary's answer counts

// Questions in a row with the same number of answers.
struct AnswerCountRun {
    int answers = 0;
    long long questions = 0;
};

// What a test holds, for the summary of a file read to its end.
struct TestSummary {
    QString title;             // its opening, QuotedLength characters at most
    qsizetype titleLength = 0; // the whole title's length
    long long questions = 0;
    QList<AnswerCountRun> answerRuns; // in file order, the first KeptAnswerRuns runs
    long long questionsInRuns = 0;    // the questions those runs hold
    long long bestTotal = 0;
    TestReader::Encoding encoding = TestReader::Encoding::Undecided;
    TestReader::LineEndingCounts lineEndings;

    void addQuestion(int answers);
};

// What checking one file found. It holds the findings, not their wording on
// a terminal: the output decides that.
struct CheckReport {
    QString shownName;                         // the file as the command line names it
    std::optional<QString> pathProblem;        // why there is no test file to read
    bool fileAbsent = false;                   // no file of that name, in any case of its letters
    std::optional<TestSummary> summary;        // when the file was read to its end
    QList<TestError> errors;                   // the first KeptFindings, in the order found
    long long errorCount = 0;                  // all of them
    std::optional<TestError::Cause> stoppedBy; // the last error leaves nothing to read past it
    QList<Warning> warnings;    // by line, the first KeptFindings, then those about the file
    long long warningCount = 0; // all of them

    // 0: no error; 1: errors in the test; 2: no test file could be read.
    int exitStatus() const;
};

// Reads the test file at path as the programs do (the same reader,
// encodings, line endings, score taking and limits) and reports every error a
// program would stop at, on the same line, and every silent loss of text.
// Errors that leave the file's structure intact do not stop the check; the
// others do.
CheckReport checkTest(const QString& path, const QString& shownName);

// The report for a path that names no test file that can be read.
CheckReport unreadablePath(const QString& shownName, const QString& problem);
