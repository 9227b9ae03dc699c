/*
 * Turns a check's report into text split between standard output and standard error. Errors and
 * warnings are first brought to one common form and sorted by line, then each is written as a line
 * with its quotation, between the summary and the closing notes. The output mode decides which
 * parts appear and where errors go. Nothing is written to a stream here: the result is a list of
 * pieces that the caller prints in order. Counts over several reports are gathered separately for
 * the last line.
 */
#include "output.h"

#include "plural.h"
#include "visibletext.h"

#include <algorithm>
#include <limits>

namespace {

using Severity = Finding::Severity;

// Builds "test.txt:12: ошибка: …" with its line break. A line of 0 leaves the number out. Only the
// name is made visible here; the text is taken as it comes, so callers pass text that is ready to
// print.
QString findingLine(const QString& shownName, int line, Severity severity, QStringView text)
{
    QString found = visibleText(shownName);
    if (line > 0)
        found += u':' + QString::number(line);
    found += severity == Severity::Error ? QStringLiteral(": ошибка: ")
                                         : QStringLiteral(": предупреждение: ");
    return found + text.toString() + u'\n';
}

// Joins the error's name and explanation into one sentence pair. The quotation stays unset when
// the error's location carries no line.
Finding errorFinding(const TestError& error)
{
    const Location& where = error.location();
    Finding found{Severity::Error, where.lineNumber,
                  error.name() + QStringLiteral(". ") + error.explanation(), std::nullopt};
    if (where.line) {
        // The location may hold just the start of a long line along with its full length: 300
        // characters held of 5000 means the quotation is marked as an opening, not as the whole
        // line.
        const bool cut = where.lineLength > where.line->size();
        found.quoted = visibleText(*where.line, cut ? TextCut::Opening : TextCut::Whole);
    }
    return found;
}

// A finding's line, then the line it quotes from the file, if any.
QString findingLines(const CheckReport& report, const Finding& finding)
{
    // The quotation is indented and has no file name in front, so it does not read as a finding of
    // its own.
    QString lines = findingLine(report.shownName, finding.line, finding.severity, finding.text);
    if (finding.quoted)
        lines += QStringLiteral("    «") + *finding.quoted + QStringLiteral("»\n");
    return lines;
}

// There is no default case, so a compiler can warn when an encoding is added without a name here.
QString encodingName(TestReader::Encoding encoding)
{
    switch (encoding) {
    case TestReader::Encoding::Windows1251:
        return QStringLiteral("Windows-1251");
    case TestReader::Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case TestReader::Encoding::Utf16Le:
        return QStringLiteral("UTF-16LE");
    case TestReader::Encoding::Utf16Be:
        return QStringLiteral("UTF-16BE");
    case TestReader::Encoding::Undecided:
        return QStringLiteral("не важна (только латинские буквы и цифры)");
    }
    // Reached only by a value outside the cases above.
    return {};
}

// A file with mixed endings lists each kind it has, as "Windows (CR LF) — 10, Linux (LF) — 2". A
// file of one unfinished line has none and gives "нет".
QString lineEndingsText(const TestReader::LineEndingCounts& endings)
{
    QStringList kinds;
    if (endings.crLf > 0)
        kinds << QStringLiteral("Windows (CR LF) — ") + QString::number(endings.crLf);
    if (endings.lf > 0)
        kinds << QStringLiteral("Linux (LF) — ") + QString::number(endings.lf);
    if (endings.cr > 0)
        kinds << QStringLiteral("старый Mac (CR) — ") + QString::number(endings.cr);
    return kinds.isEmpty() ? QStringLiteral("нет") : kinds.join(QStringLiteral(", "));
}

// The answer counts in runs, "4 × 30, 3, 4 × 12", and how many questions
// the runs kept leave out.
QString answerCountsText(const TestSummary& summary)
{
    // Runs of 30, 1 and 12 questions cover 43; if the test has 100, the text ends with "… (и ещё
    // 57 вопросов)".
    QStringList runs;
    for (const AnswerCountRun& run : summary.answerRuns) {
        runs << (run.questions == 1 ? QString::number(run.answers)
                                    : QString::number(run.answers) + QStringLiteral(" × ") +
                                          QString::number(run.questions));
    }
    if (summary.questionsInRuns < summary.questions)
        runs << QStringLiteral("… (и ещё ") +
                    counted(summary.questions - summary.questionsInRuns, u"вопрос", u"вопроса",
                            u"вопросов") +
                    u')';
    return runs.join(QStringLiteral(", "));
}

QString summaryText(const TestSummary& summary)
{
    // The summary may hold only the start of a long title, which is told by comparing its size
    // with the full length.
    const bool cut = summary.titleLength > summary.title.size();
    return QStringLiteral("Тест: ") +
           visibleText(summary.title, cut ? TextCut::Opening : TextCut::Whole) + u'\n' +
           QStringLiteral("Вопросов: ") + QString::number(summary.questions) + u'\n' +
           QStringLiteral("Ответов в вопросах: ") + answerCountsText(summary) + u'\n' +
           QStringLiteral("Наибольшая возможная сумма баллов: ") +
           QString::number(summary.bestTotal) + u'\n' + QStringLiteral("Кодировка: ") +
           encodingName(summary.encoding) + u'\n' + QStringLiteral("Концы строк: ") +
           lineEndingsText(summary.lineEndings) + u'\n';
}

// What the findings printed leave out, if anything.
QString notShownText(const CheckReport& report)
{
    // The counts cover all that was found, the lists only what was kept. A warningCount of 130
    // with 100 warnings in the list leaves 30 to mention.
    const long long errors = report.errorCount - report.errors.size();
    const long long warnings = report.warningCount - report.warnings.size();
    QStringList left;
    if (errors > 0)
        left << counted(errors, u"ошибка", u"ошибки", u"ошибок");
    if (warnings > 0)
        left << counted(warnings, u"предупреждение", u"предупреждения", u"предупреждений");
    // Empty text is dropped by PrintedReport::add, so the caller needs no test of its own.
    if (left.isEmpty())
        return {};
    // arg applies to the last literal alone, not to the joined counts before it.
    return QStringLiteral("Не показано ещё: ") + left.join(QStringLiteral(" и ")) +
           QStringLiteral(" (показаны первые %1 по порядку строк). Исправьте показанные и "
                          "запустите testcheck снова.\n")
               .arg(KeptFindings);
}

} // namespace

// The order of the calls to add is the order of printing, so moving one moves its text in the
// report.
PrintedReport printReport(const CheckReport& report, OutputMode mode)
{
    PrintedReport printed;
    const bool brief = mode == OutputMode::Brief;
    // In brief mode errors join the warnings on one stream, which keeps them in line order even
    // when the output is redirected.
    const Stream errors = brief ? Stream::Out : Stream::Err;
    // A path that could not be read has no findings to list, so its problem is the whole report,
    // with no file header even in full mode.
    if (report.pathProblem) {
        printed.add(errors, findingLine(report.shownName, 0, Severity::Error, *report.pathProblem));
        return printed;
    }

    if (!brief) {
        printed.add(Stream::Out, QStringLiteral("Файл: ") + visibleText(report.shownName) + u'\n');
        if (report.summary)
            printed.add(Stream::Out, summaryText(*report.summary));
    }
    for (const Finding& finding : findingsOf(report))
        printed.add(finding.severity == Severity::Error ? errors : Stream::Out,
                    findingLines(report, finding));
    // Printed in both modes, so a brief report also tells that it is incomplete.
    printed.add(Stream::Out, notShownText(report));
    // Says that later errors may still be hidden behind this one. The note is left out for an
    // empty file and for a missing block. stoppedBy has to be tested first, as the other
    // conditions read its value.
    if (report.stoppedBy && !brief && *report.stoppedBy != TestError::Cause::EmptyFile &&
        *report.stoppedBy != TestError::Cause::MissingBlock)
        printed.add(errors, QStringLiteral("Проверка остановлена на этой ошибке. Исправьте её и "
                                           "запустите testcheck снова: после исправления могут "
                                           "найтись и другие ошибки.\n"));
    return printed;
}

// Joins text to the last piece when the stream is the same, so out, out, err, out makes three
// pieces. Skipping empty text keeps it from splitting a run in two.
void PrintedReport::add(Stream stream, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!pieces.isEmpty() && pieces.back().first == stream)
        pieces.back().second += text;
    else
        pieces.append({stream, text});
}

// Keeps the order within one stream, but the interleaving with the other stream is lost.
QString PrintedReport::of(Stream stream) const
{
    QString text;
    for (const auto& [to, piece] : pieces) {
        if (to == stream)
            text += piece;
    }
    return text;
}

QList<Finding> findingsOf(const CheckReport& report)
{
    QList<Finding> found;
    for (const TestError& error : report.errors)
        found << errorFinding(error);
    for (const Warning& warning : report.warnings)
        found << Finding{Severity::Warning, warning.line, warning.text, std::nullopt};
    // In line order; a finding about the file as a whole goes last.
    std::ranges::stable_sort(found, {}, [](const Finding& finding) {
        return finding.line > 0 ? finding.line : std::numeric_limits<int>::max();
    });
    return found;
}

// An unreadable path still counts as a file, and its problem as one error, because it is printed
// as one but is not part of errorCount.
void Totals::add(const CheckReport& report)
{
    ++files;
    errors += report.errorCount + (report.pathProblem ? 1 : 0);
    warnings += report.warningCount;
}

QString Totals::line() const
{
    return QStringLiteral("Итого: файлов ") + QString::number(files) + QStringLiteral(", ошибок ") +
           QString::number(errors) + QStringLiteral(", предупреждений ") +
           QString::number(warnings) + QStringLiteral(".\n");
}
