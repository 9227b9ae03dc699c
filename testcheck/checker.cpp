#include "checker.h"

#include "lossscan.h"
#include "plural.h"
#include "questionreader.h"
#include "visibletext.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Which part of the test a line belongs to, for naming it in a warning.
struct Part {
    enum class Kind { Title, Intro, QuestionText, Answer };
    int lastLine; // the part's ending line
    Kind kind;
    int question = 0;
    int answer = 0;
};

QString nameOf(const Part& part)
{
    const QString question = QString::number(part.question);
    switch (part.kind) {
    case Part::Kind::Title:
        return QStringLiteral("название");
    case Part::Kind::Intro:
        return QStringLiteral("вступление");
    case Part::Kind::QuestionText:
        return QStringLiteral("текст вопроса ") + question;
    case Part::Kind::Answer:
        return QStringLiteral("ответ ") + QString::number(part.answer) +
               QStringLiteral(" вопроса ") + question;
    }
    return {};
}

QString droppedText(const DroppedText& dropped)
{
    QString lost;
    if (dropped.restOfLine)
        lost = QStringLiteral("остаток этой строки");
    if (dropped.linesAfter > 0) {
        if (!lost.isEmpty())
            lost += QStringLiteral(" и ");
        lost += QStringLiteral("ещё ") +
                counted(dropped.linesAfter, u"строку", u"строки", u"строк") +
                QStringLiteral(" после этой");
    }
    return QStringLiteral("здесь стоит знак конца файла Ctrl-Z: программы на нём перестают "
                          "читать и не увидят ") +
           lost + QStringLiteral(". Удалите этот знак.");
}

class Checker {
public:
    Checker(const QString& path, const QString& shownName)
        : m_path(path)
    {
        m_report.shownName = shownName;
    }

    CheckReport run();

private:
    void read();
    void checkQuestion(const QuestionText& question, QuestionReader& questions);
    void notePart(Part part) { m_parts << part; }
    void warn(int line, const QString& text) { m_report.warnings << Warning{line, text}; }
    void error(const TestError& error) { m_report.errors << error; }
    void noteSilentLosses();
    QString partAt(int line) const;

    QString m_path;
    TestReader m_reader;
    CheckReport m_report;
    TestSummary m_summary;
    bool m_opened = false;
    bool m_tooManyQuestions = false;
    QList<Part> m_parts; // in file order
};

CheckReport Checker::run()
{
    try {
        read();
        m_report.summary = m_summary;
    } catch (const TestError& stop) {
        // A link to nothing is there, only its file is not.
        if (stop.kind() == TestError::Kind::FileNotFound && !QFileInfo(m_path).isSymLink()) {
            CheckReport absent =
                unreadablePath(m_report.shownName, QStringLiteral("нет такого файла"));
            absent.fileAbsent = true;
            return absent;
        }
        if (stop.kind() == TestError::Kind::FileNotFound ||
            stop.kind() == TestError::Kind::FileUnreadable ||
            stop.kind() == TestError::Kind::FileChanged)
            return unreadablePath(m_report.shownName, stop.explanation());
        error(stop);
        m_report.stopped = true;
    }
    m_reader.close();
    noteSilentLosses();
    std::ranges::stable_sort(m_report.warnings, {}, [](const Warning& w) {
        return w.line > 0 ? w.line : std::numeric_limits<int>::max();
    });
    return m_report;
}

void Checker::read()
{
    m_reader.open(m_path);
    m_opened = true;
    m_summary.title = m_reader.readTitle();
    notePart({1, Part::Kind::Title});
    m_reader.readIntro();
    notePart({m_reader.location().lineNumber, Part::Kind::Intro});
    QuestionReader questions(m_reader);
    while (const std::optional<QuestionText> question = questions.nextQuestion())
        checkQuestion(*question, questions);

    m_summary.encoding = m_reader.encoding();
    m_summary.lineEndings = m_reader.lineEndingCounts();
    if (m_summary.bestTotal > MaxTotalScore)
        warn(0, QStringLiteral("наибольшая сумма баллов ") + QString::number(m_summary.bestTotal) +
                    QStringLiteral(" больше ") + QString::number(MaxTotalScore) +
                    QStringLiteral(": у ученика, который её наберёт, программа остановится с "
                                   "ошибкой «") +
                    TestError::nameOf(TestError::Kind::Overflow) + QStringLiteral("»."));
}

void Checker::checkQuestion(const QuestionText& question, QuestionReader& questions)
{
    const int number = question.number;
    const int start = question.startLine;
    // A program stops at the first question it cannot count; so does the report.
    if (!m_tooManyQuestions) {
        try {
            nextQuestionNumber(number - 1, {m_path, start, {}});
        } catch (const TestError& tooMany) {
            error(tooMany);
            m_tooManyQuestions = true;
        }
    }
    const QString questionName = QStringLiteral("вопроса ") + QString::number(number);
    notePart({question.endingLine, Part::Kind::QuestionText, number});

    int answers = 0;
    int bestScore = 0;
    bool anyShown = false;
    bool anyScores = false;
    QSet<QString> shownTexts;
    while (const std::optional<QuestionAnswer> read = questions.nextAnswer()) {
        const Answer& answer = read->answer;
        answers = read->number;
        const Location& ending = read->ending;
        notePart({ending.lineNumber, Part::Kind::Answer, number, answers});
        std::optional<qint16> score;
        try {
            score = takeAnswer(*read);
        } catch (const TestError& wrong) {
            if (wrong.kind() == TestError::Kind::SubscriptOutOfRange) {
                if (answers == MaxAnswers + 1) // where a program stops
                    error(wrong);
                continue;
            }
            error(wrong);
        }
        anyScores = anyScores || score.value_or(0) > 0;
        const QString answerName = QString::number(answers) + u' ' + questionName;
        if (answer.text.isEmpty()) {
            warn(ending.lineNumber, QStringLiteral("у ответа ") + answerName +
                                        QStringLiteral(" нет текста: его не покажут, выбрать "
                                                       "его нельзя."));
            continue;
        }
        anyShown = true;
        bestScore = std::max(bestScore, int(score.value_or(0)));
        if (shownTexts.contains(answer.text))
            warn(ending.lineNumber, QStringLiteral("ответ ") + answerName +
                                        QStringLiteral(" повторяет текст другого ответа."));
        shownTexts.insert(answer.text);
    }

    if (!anyShown)
        warn(start, QStringLiteral("у ") + questionName +
                        QStringLiteral(" нет ни одного ответа с текстом: ученик не сможет "
                                       "ответить и продолжить тест."));
    else if (!anyScores)
        warn(start,
             QStringLiteral("все ответы ") + questionName + QStringLiteral(" стоят 0 баллов."));
    m_summary.answerCounts << answers;
    m_summary.bestTotal += bestScore;
}

void Checker::noteSilentLosses()
{
    if (!m_opened)
        return;
    Losses losses;
    try {
        losses = findLosses(m_path, m_reader.encoding());
    } catch (const TestError&) {
        return; // reading the test has already met and reported what stops it
    }
    for (int line : losses.unassignedLines)
        warn(line, partAt(line) +
                       QStringLiteral(" содержит байты, которых нет в кодировке файла (показаны "
                                      "как «\uFFFD»)."));
    for (const LostCharacter& lost : losses.questionMarks)
        warn(lost.line,
             partAt(lost.line) + QStringLiteral(": «") + visibleText(lost.word) +
                 QStringLiteral("» — знак «?» там, где, скорее всего, стоял другой знак. Так "
                                "сохраняется в Windows-1251 знак, которого в этой кодировке "
                                "нет (например, «₃» в «CH₃OH»). Впишите пропавший знак заново "
                                "и сохраните файл в UTF-8."));
    if (losses.dropped)
        warn(losses.dropped->line, droppedText(*losses.dropped));
}

// The part of the test that holds line, or "строка" for a line past the
// parts read.
QString Checker::partAt(int line) const
{
    const auto part = std::ranges::lower_bound(m_parts, line, {}, &Part::lastLine);
    return part == m_parts.end() ? QStringLiteral("строка") : nameOf(*part);
}

} // namespace

int CheckReport::exitStatus() const
{
    if (pathProblem)
        return 2;
    return errors.isEmpty() ? 0 : 1;
}

CheckReport checkTest(const QString& path, const QString& shownName)
{
    return Checker(path, shownName).run();
}

CheckReport unreadablePath(const QString& shownName, const QString& problem)
{
    CheckReport report;
    report.shownName = shownName;
    report.pathProblem = problem;
    return report;
}
