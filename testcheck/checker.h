#pragma once

#include <QString>
#include <QStringList>

// What checking a test file found: the summary and warnings for standard
// output, the errors for standard error, and the exit status.
struct CheckReport {
    QStringList messages;
    QStringList errors;
    int exitStatus = 0; // 0: no error, 1: errors
};

// Reads a test file as the programs do (the same reader, encodings, line
// endings, score taking, four-answer limit and end-of-file rule) and reports
// every error a program would stop at, on the same line. Errors that leave
// the file's structure intact do not stop the check; the others do.
CheckReport checkTest(const QString& path);
