#pragma once

#include "checker.h"

#include <QList>
#include <QString>

#include <optional>

// How much of a report is printed: everything, or only the findings (and,
// at the end, the counts).
enum class OutputMode { Full, Brief };

enum class Stream { Out, Err };

// A report as printed: its pieces in the order they are printed, each to
// standard output or standard error.
struct PrintedReport {
    QList<std::pair<Stream, QString>> pieces;

    void add(Stream stream, const QString& text);
    // All that goes to one stream.
    QString out() const { return of(Stream::Out); }
    QString err() const { return of(Stream::Err); }
    QString of(Stream stream) const;
};

// The report in the chosen mode. Every finding is printed once, as one line
// that editors and CI jump from, "FILE:LINE: ошибка: …" or
// "FILE:LINE: предупреждение: …" (without ":LINE" for the file as a whole);
// an error is followed by the line it quotes, indented. The full mode prints
// a summary of a file read to its end, then the findings in line order:
// warnings on standard output and errors on standard error; the brief mode
// prints the findings alone, all on standard output. Text from the file is printed as
// read, made visible as visibleText does; nothing is substituted in it.
PrintedReport printReport(const CheckReport& report, OutputMode mode);

// One finding in the report's words.
struct Finding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    int line = 0; // 0: about the file as a whole
    QString text;
    std::optional<QString> quoted; // the line an error quotes, made visible
};

// The report's findings in file order, those about the file as a whole last.
QList<Finding> findingsOf(const CheckReport& report);

// The findings of all files checked, counted for the last line.
struct Totals {
    int files = 0;
    long long errors = 0;
    long long warnings = 0;

    void add(const CheckReport& report);
    QString line() const;
};
