#pragma once

#include "checker.h"

#include <QString>

// How much of a report is printed: everything, or only the one-line
// findings (and, at the end, the counts).
enum class OutputMode { Full, Brief };

// A report as printed: what goes to standard output and to standard error.
struct PrintedReport {
    QString out;
    QString err;
};

// The report in the chosen mode. Every finding is one line that editors and
// CI jump from, "FILE:LINE: ошибка: …" or "FILE:LINE: предупреждение: …"
// (without ":LINE" for the file as a whole). The full mode prints a summary
// of a good file and every error's own report before its line, warnings on
// standard output and errors on standard error; the brief mode prints the
// finding lines alone, all on standard output. Text from the file is printed
// as read, with control characters made visible; nothing is substituted in it.
PrintedReport printReport(const CheckReport& report, OutputMode mode);

// The findings of all files checked, counted for the last line.
struct Totals {
    int files = 0;
    int errors = 0;
    int warnings = 0;

    void add(const CheckReport& report);
    QString line() const;
};
