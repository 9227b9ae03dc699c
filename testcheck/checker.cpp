#include "checker.h"

#include "characters.h"
#include "lossscan.h"
#include "plural.h"
#include "questionreader.h"
#include "visibletext.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

// Which part of the test a line belongs to, for naming it in a warning.
struct Part {
    enum class Kind { Title, Intro, QuestionText, Answer };
    int lastLine; // the part's ending line
    Kind kind;
    // Both numbers stay 0 for the title and the introduction; a question's text sets the first, an
    // answer both.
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
    // Each kind returns above; this gives the path after the switch a value.
    return {};
}

// An error's explanation, a sentence of its own in a box, as a finding's
// text after "ошибка: ", which goes on in small letters as the warnings do.
QString asFinding(QString explanation)
{
    if (!explanation.isEmpty())
        explanation[0] = explanation[0].toLower();
    return explanation;
}

// Whether two texts look the same: they differ at most in Latin letters
// that look like the Cyrillic ones in the other, which is compared in place
// without a copy of either.
bool looksSame(QStringView a, QStringView b)
{
    // Indexed by a Latin letter's code; 0 where none looks like it.
    static constexpr auto LookAlikes = [] {
        constexpr std::u16string_view Latin = u"ABCEHKMOPTXYaceopxy";
        constexpr std::u16string_view Cyrillic = u"АВСЕНКМОРТХУасеорху";
        std::array<char16_t, 128> lookAlikes{};
        for (std::size_t i = 0; i < Latin.size(); ++i)
            lookAlikes[Latin[i]] = Cyrillic[i];
        return lookAlikes;
    }();
    const auto look = [](QChar c) {
        return c.unicode() < LookAlikes.size() && LookAlikes[c.unicode()] != 0
                   ? LookAlikes[c.unicode()]
                   : c.unicode();
    };
    return std::ranges::equal(a, b, {}, look, look);
}

// At least one clause is filled in: findLosses keeps a record only when something other than
// blanks follows the Ctrl-Z, on its own line or a later one. With restOfLine false and linesAfter
// 2 the sentence names the two lines alone; with both set, the clauses are joined by «и». Blank
// lines count in linesAfter too.
QString droppedText(const DroppedText& dropped)
{
    QString lost;
    if (dropped.restOfLine)
        lost = QStringLiteral("остаток этой строки");
    if (dropped.linesAfter > 0) {
        if (!lost.isEmpty())
            lost += QStringLiteral(" и ");
        lost += QStringLiteral("ещё ") +
                counted(dropped.linesAfter, u"строка", u"строки", u"строк") +
                QStringLiteral(" после этой");
    }
    return QStringLiteral("в этой строке невидимый знак конца файла (Ctrl-Z): всё после него "
                          "программа не прочитает, а это ") +
           lost + QStringLiteral(". Удалите его, например перепечатав строку.");
}

// A loss found by reading the lines again, worded once the part of the test
// that holds its line is known.
struct PendingLoss {
    int line;
    QString rest;               // what follows the part's name
    bool lostCharacter = false; // a "?" that matters in an 8-bit file only
};

class Checker {
public:
    Checker(const QString& path, const QString& shownName)
        : m_path(path)
    {
        m_report.shownName = shownName;
    }

    CheckReport run();

private:
    // The losses are found on a thread of their own while the structure is
    // read, and named as the parts that hold them go by. The structure's
    // reading keeps behind: each part waits until the losses are found a
    // report's lines past its end, so that the two seldom hold the same long
    // line at once (a one-line test is looked through before it is read).
    void scanLosses();
    void publishLosses(const Losses& soFar, int finalThrough, bool done);
    void takeLossesThrough(int line);
    void finishLosses();
    void useLosses(const Losses& losses);
    void read();
    void checkQuestion(const QuestionText& question, QuestionReader& questions);
    void notePart(const Part& part);
    void warn(int line, const QString& text);
    // The names of blocks the warnings take are made by a call, only for a
    // warning: not for each of the many questions and answers of a test.
    template <typename Name>
    void warnOfAnswerEnding(int line, const Name& textName, const QString& ends);
    template <typename Name>
    void warnOfMisplacedMarker(const Name& blockName);
    void warnOfLongScore(int lineNumber, QStringView line);
    template <typename Name>
    void warnOfSameAnswer(const QString& text, const QList<QString>& before, int line,
                          const Name& answerName);
    void error(const TestError& error);

    QString m_path;
    TestReader m_reader;
    CheckReport m_report;
    // Filled during the walk, and copied into the report only if the walk reaches the end of the
    // file.
    TestSummary m_summary;
    // Set at the first question that cannot be counted, so that the error is recorded once and not
    // again for each later question.
    bool m_tooManyQuestions = false;
    void nameLoss(const PendingLoss& loss, const QString& part);

    QList<QString> m_shownTexts; // of the answers a program stores, in the question checked

    QList<PendingLoss> m_losses; // by line
    qsizetype m_nextLoss = 0;    // the first whose part is still to come
    int m_lossesThrough = 0;     // the last line whose losses are all in m_losses
    int m_notedThrough = 0;      // the last line of the parts noted
    // Held back until the walk is over, when the file's encoding decides whether they are
    // reported.
    QList<Warning> m_lostCharacters;
    long long m_lostCharactersNotKept = 0;
    QList<Warning> m_aboutFile;

    std::mutex m_scanMutex; // guards the three below
    std::condition_variable m_scanProgress;
    Losses m_scanned;
    int m_scannedThrough = 0;
    bool m_scanDone = false;
    std::jthread m_scan; // last: it ends before the members it uses
};

CheckReport Checker::run()
{
    m_scan = std::jthread([this] { scanLosses(); });
    takeLossesThrough(0);
    try {
        read();
        m_report.summary = m_summary;
    } catch (const TestError& stop) {
        if (stop.cause() == TestError::Cause::NoFile) {
            CheckReport absent =
                unreadablePath(m_report.shownName, QStringLiteral("нет такого файла."));
            absent.fileAbsent = true;
            return absent;
        }
        if (stop.kind() == TestError::Kind::FileNotFound ||
            stop.kind() == TestError::Kind::FileUnreadable ||
            stop.kind() == TestError::Kind::FileChanged)
            return unreadablePath(m_report.shownName, asFinding(stop.explanation()));
        error(stop);
        m_report.stoppedBy = stop.cause();
    }
    const TestReader::Encoding encoding = m_reader.encoding();
    m_reader.close();
    finishLosses();
    for (; m_nextLoss < m_losses.size(); ++m_nextLoss) // past the parts read
        nameLoss(m_losses[m_nextLoss], QStringLiteral("строка"));
    if (encoding == TestReader::Encoding::Windows1251 ||
        encoding == TestReader::Encoding::Undecided) {
        for (const Warning& lost : std::as_const(m_lostCharacters))
            warn(lost.line, lost.text);
        m_report.warningCount += m_lostCharactersNotKept;
    }
    QList<Warning>& warnings = m_report.warnings;
    std::ranges::stable_sort(warnings, {}, &Warning::line);
    if (warnings.size() > KeptFindings)
        warnings.resize(KeptFindings);
    warnings += m_aboutFile;
    return m_report;
}

void Checker::scanLosses()
{
    Losses losses;
    try {
        losses = findLosses(m_path, KeptFindings, [this](const Losses& soFar, int finalThrough) {
            publishLosses(soFar, finalThrough, false);
        });
    } catch (const TestError&) {
        losses = {}; // reading the test meets and reports what stops it
    }
    publishLosses(losses, std::numeric_limits<int>::max(), true);
}

void Checker::publishLosses(const Losses& soFar, int finalThrough, bool done)
{
    {
        const std::scoped_lock lock(m_scanMutex);
        m_scanned = soFar;
        m_scannedThrough = finalThrough;
        m_scanDone = done;
    }
    m_scanProgress.notify_all();
}

// Waits until the losses of the lines up to line, and of a report's lines
// after it, are all found.
void Checker::takeLossesThrough(int line)
{
    Losses losses;
    {
        std::unique_lock lock(m_scanMutex);
        m_scanProgress.wait(
            lock, [&] { return m_scanDone || m_scannedThrough - LossProgressLines >= line; });
        losses = m_scanned;
        m_lossesThrough = m_scannedThrough;
    }
    useLosses(losses);
}

// Takes the last of the losses, and what is known of the file as a whole
// only at its end: the warnings about it come before all others.
void Checker::finishLosses()
{
    Losses losses;
    {
        std::unique_lock lock(m_scanMutex);
        m_scanProgress.wait(lock, [&] { return m_scanDone; });
        losses = m_scanned;
        m_lossesThrough = m_scannedThrough;
    }
    useLosses(losses);
    // Those not kept are counted all the same.
    m_report.warningCount += losses.unassignedCount - losses.unassignedLines.size() +
                             losses.replacementCount - losses.replacementLines.size() +
                             losses.mixedWordCount - losses.mixedWords.size();
    m_lostCharactersNotKept = losses.questionMarkCount - losses.questionMarks.size();
    if (losses.dropped) {
        ++m_report.warningCount;
        m_report.warnings.prepend(Warning{losses.dropped->line, droppedText(*losses.dropped)});
    }
    if (losses.looksKoi8r) {
        ++m_report.warningCount;
        m_aboutFile.prepend(Warning{0, QStringLiteral("похоже, файл сохранён в KOI8-R: программа "
                                                      "покажет вместо русских букв непонятные "
                                                      "символы. Сохраните его в UTF-8.")});
    }
}

// The losses kept so far, by line, those of the parts noted already named.
void Checker::useLosses(const Losses& losses)
{
    m_losses.clear();
    for (int line : std::as_const(losses.unassignedLines))
        m_losses << PendingLoss{line, QStringLiteral(": здесь есть испорченные знаки — байты, "
                                                     "которых нет в кодировке файла: ученик "
                                                     "увидит «\uFFFD». Перепечатайте это "
                                                     "место.")};
    for (int line : std::as_const(losses.replacementLines))
        m_losses << PendingLoss{line, QStringLiteral(": здесь стоит знак замены «\uFFFD»: его "
                                                     "оставила программа, которая раньше "
                                                     "сохранила файл, не сумев записать "
                                                     "какой-то знак. Ученик увидит «\uFFFD». "
                                                     "Перепечатайте это место.")};
    for (const LostCharacter& lost : std::as_const(losses.questionMarks))
        m_losses << PendingLoss{
            lost.line,
            QStringLiteral(": «") + visibleText(lost.word) +
                QStringLiteral("» — знак «?» там, где, скорее всего, стоял другой знак. Так "
                               "сохраняется в Windows-1251 знак, которого в этой кодировке "
                               "нет (например, «₃» в «CH₃OH»). Впишите пропавший знак заново "
                               "и сохраните файл в UTF-8."),
            true};
    for (const LostCharacter& mixed : std::as_const(losses.mixedWords))
        m_losses << PendingLoss{
            mixed.line, QStringLiteral(": в слове «") + visibleText(mixed.word) +
                            QStringLiteral("» латинские и русские буквы вперемешку: на вид их не "
                                           "отличить, но экранный диктор прочтёт слово неверно. "
                                           "Перепечатайте его в одной раскладке.")};
    std::ranges::stable_sort(m_losses, {}, &PendingLoss::line);
    m_nextLoss = std::ranges::upper_bound(m_losses, m_notedThrough, {}, &PendingLoss::line) -
                 m_losses.begin();
}

void Checker::read()
{
    m_reader.open(m_path);
    const Location title = quoteLine(m_path, 1, m_reader.readTitle());
    m_summary.title = *title.line;
    m_summary.titleLength = title.lineLength;
    notePart({1, Part::Kind::Title});
    m_reader.readIntro();
    notePart({m_reader.lineNumber(), Part::Kind::Intro});
    const auto introName = [] { return QStringLiteral("вступления"); };
    warnOfAnswerEnding(m_reader.answerEndingInText(), introName, QStringLiteral("вступление"));
    warnOfMisplacedMarker(introName);
    QuestionReader questions(m_reader);
    while (const std::optional<QuestionText> question = questions.nextQuestion())
        checkQuestion(*question, questions);

    m_summary.encoding = m_reader.encoding();
    m_summary.lineEndings = m_reader.lineEndingCounts();
    if (m_summary.bestTotal > MaxTotalScore)
        warn(0, QStringLiteral("наибольшая сумма баллов ") + QString::number(m_summary.bestTotal) +
                    QStringLiteral(" больше ") + QString::number(MaxTotalScore) +
                    QStringLiteral(": у ученика, набравшего больше ") +
                    QString::number(MaxTotalScore) +
                    QStringLiteral(" баллов, программа остановится с ошибкой «") +
                    TestError::nameOf(TestError::Kind::Overflow) +
                    QStringLiteral("». Уменьшите баллы."));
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
    const auto questionName = [number] {
        return QStringLiteral("вопроса ") + QString::number(number);
    };
    const auto textName = [&] { return QStringLiteral("текста ") + questionName(); };
    notePart({question.endingLine, Part::Kind::QuestionText, number});
    warnOfAnswerEnding(question.answerEndingInText, textName,
                       number == 1 ? QStringLiteral("текст вопроса (или вступление)")
                                   : QStringLiteral("текст вопроса"));
    warnOfMisplacedMarker(textName);

    int answers = 0;
    int bestScore = 0;
    bool anyShown = false;
    bool anyScores = false;
    bool badScore = false; // then its zeros say nothing
    QList<QString>& shownTexts = m_shownTexts;
    shownTexts.clear();
    while (std::optional<QuestionAnswer> read = questions.nextAnswer()) {
        Answer& answer = read->answer;
        answers = read->number;
        const int ending = read->endingLine;
        const auto answerName = [&] { return QString::number(answers) + u' ' + questionName(); };
        notePart({ending, Part::Kind::Answer, number, answers});
        warnOfMisplacedMarker([&] { return QStringLiteral("ответа ") + answerName(); });
        std::optional<qint16> score;
        try {
            score = takeAnswer(*read);
        } catch (const TestError& wrong) {
            if (wrong.cause() == TestError::Cause::FifthAnswer) {
                if (answers == MaxAnswers + 1) // where a program stops
                    error(wrong);
                continue;
            }
            error(wrong);
            badScore = true;
        }
        anyScores = anyScores || score.value_or(0) > 0;
        warnOfLongScore(ending, read->endingText);
        if (answer.text.isEmpty()) {
            warn(ending,
                 QStringLiteral("у ответа ") + answerName() +
                     QStringLiteral(" нет текста: его не покажут, выбрать его нельзя") +
                     (score.value_or(0) > 0 ? QStringLiteral(", и его балл никто не получит.")
                                            : QStringLiteral(".")));
            shownTexts << QString(); // keeps the answers' numbers
            continue;
        }
        anyShown = true;
        bestScore = std::max(bestScore, int(score.value_or(0)));
        if (isBlankText(answer.text))
            warn(ending, QStringLiteral("у ответа ") + answerName() +
                             QStringLiteral(" текст — одни пробелы: ученик увидит "
                                            "вариант ответа без текста."));
        warnOfSameAnswer(answer.text, shownTexts, ending, answerName);
        shownTexts << std::move(answer.text);
    }

    if (!anyShown)
        warn(start, QStringLiteral("у ") + questionName() +
                        QStringLiteral(" нет ни одного ответа с текстом: ученик не сможет "
                                       "ответить и продолжить тест."));
    else if (!anyScores && !badScore)
        warn(start,
             QStringLiteral("все ответы ") + questionName() + QStringLiteral(" стоят 0 баллов."));
    m_summary.addQuestion(answers);
    m_summary.bestTotal += bestScore;
}

// A score of two digits or more gives its first digit only.
void Checker::warnOfLongScore(int lineNumber, QStringView line)
{
    qsizetype end = 1;
    while (end < line.size() && end < 9 && isScoreDigit(line[end]))
        ++end;
    if (end < 3)
        return;
    warn(lineNumber, QStringLiteral("балл — одна цифра: «") + line.first(end).toString() +
                         QStringLiteral("» даст ") +
                         counted(line[1].digitValue(), u"балл", u"балла", u"баллов") +
                         QStringLiteral(", остальные цифры программа не читает."));
}

// An answer the same as one before it, or one that looks the same: it
// differs only in Latin letters that look like Cyrillic ones.
template <typename Name>
void Checker::warnOfSameAnswer(const QString& text, const QList<QString>& before, int line,
                               const Name& answerName)
{
    if (const qsizetype same = before.indexOf(text); same >= 0) {
        warn(line, QStringLiteral("ответ ") + answerName() +
                       QStringLiteral(" совпадает с ответом ") + QString::number(same + 1) + u'.');
        return;
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!before[i].isEmpty() && looksSame(before[i], text)) {
            warn(line, QStringLiteral("ответ ") + answerName() +
                           QStringLiteral(" на вид совпадает с ответом ") + QString::number(i + 1) +
                           QStringLiteral(": они различаются только похожими латинскими и "
                                          "русскими буквами (как «K» и «К»), и экранный диктор "
                                          "прочтёт их по-разному."));
            return;
        }
    }
}

// Names the losses in part's lines.
void Checker::notePart(const Part& part)
{
    if (part.lastLine > m_lossesThrough - LossProgressLines)
        takeLossesThrough(part.lastLine);
    m_notedThrough = std::max(m_notedThrough, part.lastLine);
    for (; m_nextLoss < m_losses.size() && m_losses[m_nextLoss].line <= part.lastLine; ++m_nextLoss)
        nameLoss(m_losses[m_nextLoss], nameOf(part));
}

// A doubtful "?" is set aside, because the encoding may not be settled yet; other losses are
// warnings at once.
void Checker::nameLoss(const PendingLoss& loss, const QString& part)
{
    if (loss.lostCharacter)
        m_lostCharacters << Warning{loss.line, part + loss.rest};
    else
        warn(loss.line, part + loss.rest);
}

// Keeps the first warnings by line; they come nearly in line order.
void Checker::warn(int line, const QString& text)
{
    // Counts each warning, also those that are cut later, so the report can tell the full number.
    ++m_report.warningCount;
    if (line == 0) {
        m_aboutFile << Warning{line, text};
        return;
    }
    QList<Warning>& warnings = m_report.warnings;
    warnings << Warning{line, text};
    // Sorting waits until the 25th warning and then cuts to 12, so memory stays bounded without a
    // sort on each call. A warning cut here has 12 ahead of it already, so it could not return to
    // the final list.
    if (warnings.size() > 2 * KeptFindings) {
        std::ranges::stable_sort(warnings, {}, &Warning::line);
        warnings.resize(KeptFindings);
    }
}

// A text that holds a line like an answer's ending has most likely taken in
// answers: the dot line that should end it (what ends) is missing above
// that line.
template <typename Name>
void Checker::warnOfAnswerEnding(int line, const Name& textName, const QString& ends)
{
    if (line > 0)
        warn(line, QStringLiteral("строка похожа на конец ответа («,» и цифра), но стоит внутри ") +
                       textName() +
                       QStringLiteral(": похоже, выше пропущена строка с точкой, которой "
                                      "кончается ") +
                       ends + u'.');
}

// A marker after blanks makes its line a text line of the block read last.
template <typename Name>
void Checker::warnOfMisplacedMarker(const Name& blockName)
{
    const SlipLine& line = m_reader.misplacedMarker();
    if (line)
        warn(line.number, QStringLiteral("строка начинается с пробела или табуляции, а за ними — "
                                         "знак конца блока: программа читает её как часть ") +
                              blockName() +
                              QStringLiteral(". Знак «.» или «,» должен стоять в строке "
                                             "первым: удалите пробелы перед ним."));
}

void Checker::error(const TestError& error)
{
    // Raises the count in any case: the 13th error is counted but not kept.
    if (m_report.errorCount++ < KeptFindings)
        m_report.errors << error;
}

} // namespace

// Groups equal neighbours: answer counts 4, 4, 5 give the runs {4, 2} and {5, 1}.
void TestSummary::addQuestion(int answers)
{
    ++questions;
    // Once a question has been left out, later ones must not join the last run, as they no longer
    // follow it directly. If the runs kept hold 20 questions and question 21 found no room,
    // question 22 gives 20 + 1 < 22 and stops here, even if its count equals the last run's.
    if (questionsInRuns + 1 < questions)
        return; // a question before this one is in no run kept
    if (!answerRuns.isEmpty() && answerRuns.back().answers == answers)
        ++answerRuns.back().questions;
    else if (answerRuns.size() < KeptAnswerRuns)
        answerRuns << AnswerCountRun{answers, 1};
    else
        return;
    ++questionsInRuns;
}

int CheckReport::exitStatus() const
{
    // Tested first: such a report has an errorCount of 0 and would otherwise pass for a test
    // without errors.
    if (pathProblem)
        return 2;
    return errorCount == 0 ? 0 : 1;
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
