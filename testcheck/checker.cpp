#include "checker.h"

#include "testreader.h"

#include <QSet>

namespace {

class Checker {
public:
    explicit Checker(const QString& path)
        : m_path(path)
    {
    }

    CheckReport run();

private:
    void checkQuestion(int number);
    void warn(int line, const QString& text);
    QStringList warnings();
    void error(const TestError& error);
    void noteUnassigned(const QString& text, int line, const QString& where);
    QString summary() const;

    QString m_path;
    TestReader m_reader;
    CheckReport m_report;
    QList<std::pair<int, QString>> m_warnings; // by line
    QString m_title;
    QList<int> m_answerCounts;
    long long m_bestTotal = 0;
};

void Checker::warn(int line, const QString& text)
{
    m_warnings.append({line, QStringLiteral("Предупреждение, строка %1: %2").arg(line).arg(text)});
}

QStringList Checker::warnings()
{
    std::ranges::stable_sort(m_warnings, {}, &std::pair<int, QString>::first);
    QStringList texts;
    for (const auto& [line, text] : m_warnings)
        texts << text;
    return texts;
}

void Checker::error(const TestError& error)
{
    m_report.errors << error.description() << QString();
    m_report.exitStatus = 1;
}

void Checker::noteUnassigned(const QString& text, int line, const QString& where)
{
    if (text.contains(QChar::ReplacementCharacter))
        warn(line, QStringLiteral(
                       "%1 содержит байты, которых нет в кодировке файла (показаны как «\uFFFD»).")
                       .arg(where));
}

CheckReport Checker::run()
{
    try {
        m_reader.open(m_path);
        m_title = m_reader.readTitle();
        noteUnassigned(m_title, 1, QStringLiteral("Название"));
        const QString intro = m_reader.readIntro();
        noteUnassigned(intro, m_reader.location().lineNumber, QStringLiteral("Вступление"));
        int number = 0;
        do {
            checkQuestion(++number);
        } while (!m_reader.atEnd());
    } catch (const TestError& stop) {
        error(stop);
        m_report.errors << QStringLiteral("Проверка остановлена: дальше файл прочитать нельзя.");
        m_report.messages << warnings();
        return m_report;
    }
    m_report.messages << summary() << warnings();
    if (m_bestTotal > MaxTotalScore)
        m_report.messages << QStringLiteral(
                                 "Предупреждение: наибольшая сумма баллов %1 больше %2: "
                                 "у ученика, который её наберёт, программа остановится с "
                                 "ошибкой «Переполнение».")
                                 .arg(m_bestTotal)
                                 .arg(MaxTotalScore);
    return m_report;
}

void Checker::checkQuestion(int number)
{
    const int start = m_reader.location().lineNumber + 1;
    try {
        nextQuestionNumber(number - 1, {m_path, start, {}});
    } catch (const TestError& tooMany) {
        error(tooMany);
    }
    const QString text = m_reader.readQuestionText();
    noteUnassigned(text, m_reader.location().lineNumber,
                   QStringLiteral("Текст вопроса %1").arg(number));

    int answers = 0;
    int bestScore = 0;
    bool anyShown = false;
    bool anyScores = false;
    QSet<QString> shownTexts;
    Answer answer;
    do {
        answer = m_reader.readAnswer();
        ++answers;
        const Location ending = m_reader.location();
        std::optional<qint16> score;
        try {
            score = takeAnswer(answer, answers, ending);
        } catch (const TestError& wrong) {
            if (wrong.kind() == TestError::Kind::SubscriptOutOfRange) {
                if (answers == MaxAnswers + 1) // where a program stops
                    error(wrong);
                continue;
            }
            error(wrong);
        }
        anyScores = anyScores || score.value_or(0) > 0;
        noteUnassigned(answer.text, ending.lineNumber,
                       QStringLiteral("Ответ %1 вопроса %2").arg(answers).arg(number));
        if (answer.text.isEmpty()) {
            warn(ending.lineNumber,
                 QStringLiteral("у ответа %1 вопроса %2 нет текста: его не покажут, "
                                "выбрать его нельзя.")
                     .arg(answers)
                     .arg(number));
            continue;
        }
        anyShown = true;
        bestScore = std::max(bestScore, int(score.value_or(0)));
        if (shownTexts.contains(answer.text))
            warn(ending.lineNumber,
                 QStringLiteral("ответ %1 вопроса %2 повторяет текст другого ответа.")
                     .arg(answers)
                     .arg(number));
        shownTexts.insert(answer.text);
    } while (!answer.last);

    if (!anyShown)
        warn(start, QStringLiteral("у вопроса %1 нет ни одного ответа с текстом: ученик не сможет "
                                   "ответить и продолжить тест.")
                        .arg(number));
    else if (!anyScores)
        warn(start, QStringLiteral("все ответы вопроса %1 стоят 0 баллов.").arg(number));
    m_answerCounts << answers;
    m_bestTotal += bestScore;
}

QString Checker::summary() const
{
    QStringList counts;
    for (int count : m_answerCounts)
        counts << QString::number(count);

    QString encoding;
    switch (m_reader.encoding()) {
    case TestReader::Encoding::Windows1251:
        encoding = QStringLiteral("Windows-1251");
        break;
    case TestReader::Encoding::Utf8:
        encoding = QStringLiteral("UTF-8");
        break;
    case TestReader::Encoding::Utf16Le:
        encoding = QStringLiteral("UTF-16LE");
        break;
    case TestReader::Encoding::Utf16Be:
        encoding = QStringLiteral("UTF-16BE");
        break;
    case TestReader::Encoding::Undecided:
        encoding = QStringLiteral("только латиница и цифры (ASCII)");
        break;
    }

    const TestReader::LineEndingCounts& endings = m_reader.lineEndingCounts();
    QStringList kinds;
    if (endings.crLf > 0)
        kinds << QStringLiteral("CR LF (Windows): %1").arg(endings.crLf);
    if (endings.lf > 0)
        kinds << QStringLiteral("LF (Unix): %1").arg(endings.lf);
    if (endings.cr > 0)
        kinds << QStringLiteral("CR: %1").arg(endings.cr);
    if (kinds.isEmpty())
        kinds << QStringLiteral("нет");

    return QStringLiteral("Тест: %1\n"
                          "Вопросов: %2\n"
                          "Ответов в вопросах: %3\n"
                          "Наибольшая возможная сумма баллов: %4\n"
                          "Кодировка: %5\n"
                          "Концы строк: %6")
        .arg(m_title)
        .arg(m_answerCounts.size())
        .arg(counts.join(QStringLiteral(", ")))
        .arg(m_bestTotal)
        .arg(encoding, kinds.join(QStringLiteral(", ")));
}

} // namespace

CheckReport checkTest(const QString& path)
{
    return Checker(path).run();
}
