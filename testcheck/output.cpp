#include "output.h"

#include "visibletext.h"

#include <algorithm>
#include <limits>

namespace {

enum class Severity { Error, Warning };

QString findingLine(const QString& shownName, int line, Severity severity, QStringView text)
{
    QString found = visibleText(shownName);
    if (line > 0)
        found += u':' + QString::number(line);
    found += severity == Severity::Error ? QStringLiteral(": ошибка: ")
                                         : QStringLiteral(": предупреждение: ");
    return found + text.toString() + u'\n';
}

// An error's finding line, then the line it quotes from the file, if any.
QString errorLines(const CheckReport& report, const TestError& error)
{
    const Location& where = error.location();
    QString lines = findingLine(report.shownName, where.lineNumber, Severity::Error,
                                error.name() + QStringLiteral(". ") + error.explanation());
    if (where.line) {
        const bool cut = where.lineLength > where.line->size();
        lines += QStringLiteral("    «") +
                 visibleText(*where.line, cut ? TextCut::Opening : TextCut::Whole) +
                 QStringLiteral("»\n");
    }
    return lines;
}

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
        return QStringLiteral("только латиница и цифры (ASCII)");
    }
    return {};
}

QString lineEndingsText(const TestReader::LineEndingCounts& endings)
{
    QStringList kinds;
    if (endings.crLf > 0)
        kinds << QStringLiteral("CR LF (Windows): ") + QString::number(endings.crLf);
    if (endings.lf > 0)
        kinds << QStringLiteral("LF (Unix): ") + QString::number(endings.lf);
    if (endings.cr > 0)
        kinds << QStringLiteral("CR: ") + QString::number(endings.cr);
    return kinds.isEmpty() ? QStringLiteral("нет") : kinds.join(QStringLiteral(", "));
}

QString summaryText(const TestSummary& summary)
{
    QStringList counts;
    for (int count : summary.answerCounts)
        counts << QString::number(count);
    return QStringLiteral("Тест: ") + visibleText(summary.title) + u'\n' +
           QStringLiteral("Вопросов: ") + QString::number(summary.answerCounts.size()) + u'\n' +
           QStringLiteral("Ответов в вопросах: ") + counts.join(QStringLiteral(", ")) + u'\n' +
           QStringLiteral("Наибольшая возможная сумма баллов: ") +
           QString::number(summary.bestTotal) + u'\n' + QStringLiteral("Кодировка: ") +
           encodingName(summary.encoding) + u'\n' + QStringLiteral("Концы строк: ") +
           lineEndingsText(summary.lineEndings) + u'\n';
}

} // namespace

PrintedReport printReport(const CheckReport& report, OutputMode mode)
{
    PrintedReport printed;
    if (report.pathProblem) {
        QString& stream = mode == OutputMode::Brief ? printed.out : printed.err;
        stream += findingLine(report.shownName, 0, Severity::Error, *report.pathProblem);
        return printed;
    }

    if (mode == OutputMode::Brief) {
        // One list in file order; a finding about the file as a whole goes last.
        QList<std::pair<int, QString>> lines;
        for (const TestError& error : report.errors)
            lines.append({error.location().lineNumber, errorLines(report, error)});
        for (const Warning& warning : report.warnings)
            lines.append({warning.line, findingLine(report.shownName, warning.line,
                                                    Severity::Warning, warning.text)});
        std::ranges::stable_sort(lines, {}, [](const std::pair<int, QString>& found) {
            return found.first > 0 ? found.first : std::numeric_limits<int>::max();
        });
        for (const auto& [line, text] : lines)
            printed.out += text;
        return printed;
    }

    printed.out += QStringLiteral("Файл: ") + visibleText(report.shownName) + u'\n';
    if (report.summary)
        printed.out += summaryText(*report.summary);
    for (const Warning& warning : report.warnings)
        printed.out += findingLine(report.shownName, warning.line, Severity::Warning, warning.text);
    for (const TestError& error : report.errors)
        printed.err += errorLines(report, error);
    if (report.stopped)
        printed.err += QStringLiteral("Проверка остановлена на этой ошибке. Исправьте её и "
                                      "запустите testcheck снова: дальше могут быть другие "
                                      "ошибки.\n");
    return printed;
}

void Totals::add(const CheckReport& report)
{
    ++files;
    errors += int(report.errors.size()) + (report.pathProblem ? 1 : 0);
    warnings += int(report.warnings.size());
}

QString Totals::line() const
{
    return QStringLiteral("Итого: файлов ") + QString::number(files) + QStringLiteral(", ошибок ") +
           QString::number(errors) + QStringLiteral(", предупреждений ") +
           QString::number(warnings) + QStringLiteral(".\n");
}
